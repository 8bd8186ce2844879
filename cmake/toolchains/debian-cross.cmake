# What the Debian cross toolchain files share: the cross compilers of crossbuild-essential-<arch>,
# the multiarch libraries below /usr/lib/<triple>, and qemu-user as the emulator. qemu gets no
# -L: the guest's loader is libc6:<arch>'s own (/lib/ld-linux-*), and mixing in the cross
# package's loader from /usr/<triple> makes every pthread_create spin.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ZV_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZV_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ZV_CROSS_TRIPLE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZV_CROSS_EMULATOR})
# Headers and libraries of the target only; programs (javac, the code generators) of the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# Debian has no <triple>-pkg-config wrapper for every release: point pkg-config at the target's
# .pc files (arch-independent ones in /usr/share/pkgconfig).
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ZV_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
