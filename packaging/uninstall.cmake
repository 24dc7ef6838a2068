# cmake -D PREFIX=... -D FILES=... -D FOLDERS=... -P packaging/uninstall.cmake,
# which the target `uninstall` runs: removes from the install PREFIX (below
# $ENV{DESTDIR}, as an install puts it) the FILES, relative paths of what an
# install of limity puts into folders it shares with other programs, and
# the FOLDERS, relative paths of limity's own folders, whole, whatever later
# installs put there. It asks no install_manifest.txt, which every install
# replaces with what it alone wrote. What is already gone is passed over.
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
    message(STATUS "Removing: ${root}/${folder}/")
    file(REMOVE_RECURSE "${root}/${folder}")
  endif()
endforeach()
