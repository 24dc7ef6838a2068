# The part of a cross build for Linux that every toolchain file shares. The
# toolchain file sets CMAKE_SYSTEM_PROCESSOR, LIMITY_CROSS_TRIPLE (the GNU
# triple of Debian's cross compilers for its machine, the prefix of their
# names) and, for a machine that the build machine cannot run,
# LIMITY_CROSS_QEMU (the name of qemu's user-mode emulator for it), then
# includes this file. CI tells a build whose programs run through qemu by
# LIMITY_QEMU in its cache.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${LIMITY_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LIMITY_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${LIMITY_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests, and the limity they run, go through the emulator.
if(LIMITY_CROSS_QEMU)
  find_program(LIMITY_QEMU NAMES ${LIMITY_CROSS_QEMU}-static ${LIMITY_CROSS_QEMU} NO_CMAKE_FIND_ROOT_PATH)
  if(LIMITY_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LIMITY_QEMU})
  endif()
endif()
