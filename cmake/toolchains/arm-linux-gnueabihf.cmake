# Cross build for 32-bit ARM Linux with hardware floating point (the phones' armeabi-v7a) with
# Debian's cross compiler and the :armhf development packages; programs run under qemu-arm.
set(ZV_CROSS_TRIPLE arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(ZV_CROSS_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
