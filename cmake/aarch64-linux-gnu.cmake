# Cross-builds limity for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu
# and runs its tests under qemu's user-mode emulator.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LIMITY_CROSS_TRIPLE aarch64-linux-gnu)
set(LIMITY_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
