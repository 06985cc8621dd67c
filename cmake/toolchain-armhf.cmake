# Cross-building for Debian's armhf with its cross compiler (g++-arm-linux-gnueabihf) against the
# armhf libraries installed beside the host's (dpkg --add-architecture armhf; libgmp-dev:armhf,
# libmpfi-dev:armhf, libgtest-dev:armhf): make cross-test ARCH=armhf. The programs built run
# under qemu-user's qemu-arm, which finds armhf's loader and libraries where multiarch puts them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)

# Multiarch puts the target's libraries in /usr/lib/<triple>, its configuration headers
# in /usr/include/<triple>, where the cross compiler and CMake (by the library
# architecture) look first; pkg-config is told to read the target's .pc files alone.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)

# g++ notes at every std::vector of structs that GCC 7.1 changed how ARM passes them;
# nothing here is linked with code built before that.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
