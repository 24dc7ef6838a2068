# Cross-builds limity for 32-bit x86 Linux with Debian's g++-i686-linux-gnu.
# An x86-64 kernel runs its programs as they are: the tests need no emulator.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(LIMITY_CROSS_TRIPLE i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
