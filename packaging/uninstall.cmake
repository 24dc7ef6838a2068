# cmake -D PREFIX=... -D FILES=... -D FOLDERS=... -P packaging/uninstall.cmake,
# which the target `uninstall` runs: removes from the install PREFIX (below
# $ENV{DESTDIR}, as an install puts it) the FILES, relative paths of every
# file that an install of limity may put, then each of the FOLDERS, relative
# paths of limity's own folders, innermost first, where it is then empty: a
# file that anyone else put there stays, and so does its folder. It asks no
# install_manifest.txt, which every install replaces with what it alone
# wrote. What is already gone is passed over.
cmake_minimum_required(VERSION 3.21)
set(root "$ENV{DESTDIR}${PREFIX}")
foreach(file IN LISTS FILES)
  if(EXISTS "${root}/${file}" OR IS_SYMLINK "${root}/${file}")
    message(STATUS "Removing: ${root}/${file}")
    file(REMOVE "${root}/${file}")
  endif()
endforeach()
foreach(folder IN LISTS FOLDERS)
  if(IS_DIRECTORY "${root}/${folder}" AND NOT IS_SYMLINK "${root}/${folder}")
    file(GLOB left LIST_DIRECTORIES true "${root}/${folder}/*" "${root}/${folder}/.*")
    if(left)
      message(STATUS "Keeping: ${root}/${folder}/, which holds what limity did not install")
    else()
      message(STATUS "Removing: ${root}/${folder}/")
      file(REMOVE_RECURSE "${root}/${folder}")
    endif()
  endif()
endforeach()
