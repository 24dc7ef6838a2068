# Cross-builds limity for IBM Z Linux (s390x, big-endian) with Debian's
# g++-s390x-linux-gnu and runs its tests under qemu's user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)

set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(LIMITY_QEMU NAMES qemu-s390x-static qemu-s390x NO_CMAKE_FIND_ROOT_PATH)
if(LIMITY_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LIMITY_QEMU})
endif()
