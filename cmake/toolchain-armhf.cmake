# Cross-building for Debian's armhf with its cross compiler (g++-arm-linux-gnueabihf) against the
# armhf libraries installed beside the host's (dpkg --add-architecture armhf; libgmp-dev:armhf,
# libmpfi-dev:armhf, libgtest-dev:armhf): make cross-test ARCH=armhf, run under qemu-arm.
set(cross_processor arm)
set(cross_triple arm-linux-gnueabihf)
set(cross_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)

# g++ notes at every std::vector of structs that GCC 7.1 changed how ARM passes them;
# nothing here is linked with code built before that.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
