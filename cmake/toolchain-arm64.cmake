# Cross-building for Debian's arm64 with its cross compiler (g++-aarch64-linux-gnu) against the
# arm64 libraries installed beside the host's (dpkg --add-architecture arm64; libgmp-dev:arm64,
# libmpfi-dev:arm64, libgtest-dev:arm64): make cross-test ARCH=arm64. The programs built run
# under qemu-user's qemu-aarch64, which finds arm64's loader and libraries where multiarch puts them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)

# Multiarch puts the target's libraries in /usr/lib/<triple>, its configuration headers
# in /usr/include/<triple>, where the cross compiler and CMake (by the library
# architecture) look first; pkg-config is told to read the target's .pc files alone.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
