# The body of the cross toolchains (toolchain-arm64.cmake, toolchain-armhf.cmake): each
# sets cross_processor, cross_triple and cross_qemu, then includes this. The programs
# built run under qemu-user, which finds the target's loader and libraries where
# multiarch puts them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})
set(CMAKE_LIBRARY_ARCHITECTURE ${cross_triple})
set(CMAKE_C_COMPILER ${cross_triple}-gcc)
set(CMAKE_CXX_COMPILER ${cross_triple}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_qemu})

# Multiarch puts the target's libraries in /usr/lib/<triple>, its configuration headers
# in /usr/include/<triple>, where the cross compiler and CMake (by the library
# architecture) look first; pkg-config is told to read the target's .pc files alone.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${cross_triple}/pkgconfig:/usr/share/pkgconfig)
