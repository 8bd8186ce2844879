# Cross build for 64-bit ARM Linux (the phones' arm64-v8a) with Debian's cross compiler and the
# :arm64 development packages; programs built here run under qemu-aarch64. The tools that make
# Resources/ run through the emulator too, so the resources are the ones this machine makes.
set(ZV_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZV_CROSS_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
