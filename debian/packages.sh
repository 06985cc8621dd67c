#!/usr/bin/env bash
# make package: the three Debian packages (ratapprox, libratapprox1, libratapprox-dev) into
# OUT, from a copy of the source tree under it, so that dpkg-buildpackage writes nothing
# into the tree itself nor beside it.
#   debian/packages.sh OUT [ARCH] [JOBS]   ARCH: the host's by default, or arm64 / armhf,
#                                           cross-built (make cross-test's compilers)
# MAINTAINER ("Name <address>") names who made the packages in their control and
# changelog. By default it is the one Debian's own tools take, DEBFULLNAME and DEBEMAIL,
# else git's user.name and user.email: an address of whoever builds them, never one made
# up for the project, which has none.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$1 arch=${2:-} jobs=${3:-2}

maintainer=${MAINTAINER:-}
if [ -z "$maintainer" ] && [ -n "${DEBEMAIL:-}" ]; then
  maintainer="${DEBFULLNAME:-$(git config user.name 2>/dev/null || true)} <$DEBEMAIL>"
fi
if [ -z "$maintainer" ]; then
  name=$(git config user.name 2>/dev/null || true)
  email=$(git config user.email 2>/dev/null || true)
  [ -z "$name" ] || [ -z "$email" ] || maintainer="$name <$email>"
fi
if [ -z "$maintainer" ]; then
  echo "ratapprox: make package needs a maintainer: MAINTAINER='Name <address>'" \
       "(or DEBEMAIL, or git's user.name and user.email)" >&2
  exit 2
fi

# The version is the project's (CMakeLists.txt).
version=$(sed -n 's/^project(ratapprox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
src="$out/src${arch:+-$arch}"
rm -rf "$src"
mkdir -p "$src"
tar -c --exclude=./.git --exclude='./build*' . | tar -x -C "$src"
for f in control changelog; do
  sed -e "s|@MAINTAINER@|$maintainer|" -e "s|@VERSION@|$version|" \
      -e "s|@DATE@|$(date -R)|" "debian/$f.in" >"$src/debian/$f"
  rm "$src/debian/$f.in"
done

opts=(-b -uc -us)
buildopts="parallel=$jobs"
if [ -n "$arch" ]; then  # the cross build's dependencies are .ci/deps cross's
  opts+=(--host-arch "$arch" -d)
  buildopts+=" nocheck"
  triple=$(dpkg-architecture -a"$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  export CC=$triple-gcc CXX=$triple-g++
fi
(cd "$src" && DEB_BUILD_OPTIONS="$buildopts" dpkg-buildpackage "${opts[@]}")
