# Cross-builds limity for IBM Z Linux (s390x, big-endian) with Debian's
# g++-s390x-linux-gnu and runs its tests under qemu's user-mode emulator.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(LIMITY_CROSS_TRIPLE s390x-linux-gnu)
set(LIMITY_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
