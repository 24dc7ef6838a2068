# How the programs of the build link, chosen once for the whole build, so that
# the test programs link as the limity they test:
# - Windows (mingw-w64): everything but Windows' own DLLs linked in, so that
#   limity.exe runs anywhere alone; no time stamp in its header, so that every
#   build gives the same bytes.
# - LIMITY_PORTABLE: no shared library at all, the C library included, so that
#   it runs on any Linux of its machine, however old: a static PIE, which
#   loads at a random address as a dynamically linked program does, where the
#   toolchain can make one, else a plain static program. Fine here, as limity
#   uses no name service and loads nothing at run time.
# - LIMITY_STATIC_RUNTIME: the C++ runtime linked in, for a release that
#   carries its own (the plain tarball); limity then starts without loading it.
# - Otherwise the system's C++ runtime, as a distribution wants it.
# Only programs are linked so; libraries, the preloaded close among them, are
# not.
set(executable $<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>)
if(MINGW)
  add_link_options("$<${executable}:-static;-Wl,--no-insert-timestamp>")
elseif(LIMITY_PORTABLE)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fPIE)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  check_cxx_source_compiles("int main() { return 0; }" LIMITY_STATIC_PIE)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(LIMITY_STATIC_PIE)
    add_compile_options(-fPIE)
    add_link_options("$<${executable}:-static-pie>")
  else()
    message(STATUS "This toolchain makes no static PIE: limity is linked as a plain static program")
    add_link_options("$<${executable}:-static>")
  endif()
elseif(LIMITY_STATIC_RUNTIME AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT MSVC AND NOT LIMITY_SANITIZE)
  add_link_options("$<${executable}:-static-libstdc++;-static-libgcc>")
endif()
unset(executable)
