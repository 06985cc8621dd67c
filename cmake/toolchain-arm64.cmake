# Cross-building for Debian's arm64 with its cross compiler (g++-aarch64-linux-gnu) against the
# arm64 libraries installed beside the host's (dpkg --add-architecture arm64; libgmp-dev:arm64,
# libmpfi-dev:arm64, libgtest-dev:arm64): make cross-test ARCH=arm64, run under qemu-aarch64.
set(cross_processor aarch64)
set(cross_triple aarch64-linux-gnu)
set(cross_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
