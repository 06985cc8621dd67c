#!/usr/bin/env bash
# make web: the page build-web/index.html, the program's own reading, choosing and report
# compiled to WebAssembly with Debian's emscripten and written into the page's script,
# so that the page works opened as a file, with no fetch. GMP, MPFR and MPFI for
# WebAssembly are built from Debian's source packages of them (apt-get source, after a
# deb-src entry matching the machine's Debian sources is added where none is), once: they
# are kept in $RATAPPROX_WEB_CACHE (build-web/deps by default) and built again only when
# that folder is removed. Nothing is fetched from anywhere but Debian's archive.
#   web/build.sh          the page, building what is missing
#   web/build.sh deps     only the libraries
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${WEB_BUILD:-build-web}
cache=${RATAPPROX_WEB_CACHE:-$out/deps}
jobs=${JOBS:-$(nproc)}
mkdir -p "$out" "$cache"
out=$(cd "$out" && pwd)
cache=$(cd "$cache" && pwd)
prefix=$cache/prefix

# Debian's emscripten runs its JavaScript tools with node, which finds the packaged
# modules (acorn) under /usr/share/nodejs only when it is Debian's own node.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

asroot() {
  if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null; then
    echo "web/build.sh: needs, as root: $*" >&2
    exit 2
  fi
  DEBIAN_FRONTEND=noninteractive "$@"
}

tools() {
  local need=()
  command -v em++ >/dev/null || need+=(emscripten)
  command -v dpkg-source >/dev/null || need+=(dpkg-dev)  # apt-get source unpacks with it
  command -v cmake >/dev/null || need+=(cmake)
  command -v make >/dev/null || need+=(make)
  command -v cc >/dev/null || need+=(gcc)                # GMP's generators run on the build machine
  command -v m4 >/dev/null || need+=(m4)                 # GMP's configure
  command -v python3 >/dev/null || need+=(python3)
  if [ ${#need[@]} -gt 0 ]; then
    asroot apt-get update
    asroot apt-get install -y --no-install-recommends "${need[@]}"
  fi
}

# The source packages' indexes: where apt knows none, a deb-src twin of every deb entry
# of the machine's own lists, the same archives and suites, then apt-get update.
srclists() {
  apt-cache showsrc gmp >/dev/null 2>&1 && return 0
  local f list=/etc/apt/sources.list.d/ratapprox-src
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$list.sources" ] || continue
      sed -n '/^Types:/{/\bdeb\b/!d;s/.*/Types: deb-src/};p' "$f"
      echo
    done
  } >"$cache/src.sources"
  : >"$cache/src.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && [ "$f" != "$list.list" ] || continue
    sed -n 's/^deb\s/deb-src /p' "$f" >>"$cache/src.list"
  done
  [ -s "$cache/src.list" ] && asroot cp "$cache/src.list" "$list.list"
  grep -q '^Types:' "$cache/src.sources" && asroot cp "$cache/src.sources" "$list.sources"
  asroot apt-get update
}

# GMP (its C++ class interface too) in generic C, with no assembly, which has no
# WebAssembly form; MPFR and MPFI on it. Static archives only, for the one module. Where
# the archive serves no MPFI source (this one's mirror lacks it), or it does not build,
# web/mpfi stands in: the part of MPFI's interface the library calls, on MPFR, which
# web/CMakeLists.txt builds with the module. $prefix/.built marks a finished build.
deps() {
  [ -f "$prefix/.built" ] && return 0
  tools
  srclists
  local src=$cache/src started=$SECONDS
  rm -rf "$src" "$prefix"
  mkdir -p "$src"
  (cd "$src" && apt-get source gmp mpfr4)
  local common=(--host=none --prefix="$prefix" --disable-shared --enable-static)
  export CFLAGS="-O2" CXXFLAGS="-O2"
  # Debian's source of GMP leaves out its manual, and its build regenerates the build
  # files without it (autoreconf); the generated ones are edited to the same effect.
  (cd "$src"/gmp-*/ &&
    sed -i 's/ doc\/Makefile / /; /"doc\/Makefile")/d' configure &&
    sed -i 's/^\(SUBDIRS = .*\) doc$/\1/' Makefile.in &&
    emconfigure ./configure "${common[@]}" --disable-assembly --enable-cxx &&
    emmake make -j "$jobs" && emmake make install)
  (cd "$src"/mpfr4-*/ &&
    emconfigure ./configure "${common[@]}" --with-gmp="$prefix" --disable-thread-safe &&
    emmake make -j "$jobs" && emmake make install)
  if (cd "$src" && apt-get source mpfi) && (cd "$src"/mpfi-*/ &&
      emconfigure ./configure "${common[@]}" --with-gmp="$prefix" --with-mpfr="$prefix" &&
      emmake make -j "$jobs" && emmake make install); then
    echo "web/build.sh: MPFI built from its source package"
  else
    rm -f "$prefix"/lib/libmpfi.* "$prefix"/include/mpfi*.h
    echo "web/build.sh: no MPFI from its source package here; web/mpfi stands in"
  fi
  touch "$prefix/.built"
  echo "web/build.sh: GMP, MPFR and MPFI for WebAssembly built in $((SECONDS - started)) s"
}

deps
[ "${1:-}" = deps ] && exit 0

# The module: the top-level build's libraries and web/glue.cpp, configured by web/CMakeLists.txt
# for emscripten, finding GMP, MPFR and MPFI in the prefix alone.
engine() {
  tools
  local started=$SECONDS
  local mpfi=()
  [ -f "$prefix/lib/libmpfi.a" ] ||
    mpfi=(-DRATAPPROX_MPFI_LIBRARY=mpfi_shim -DRATAPPROX_MPFI_INCLUDE_DIR="$root/web/mpfi")
  PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH= \
    emcmake cmake -S web -B "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DRATAPPROX_PORTABLE_EXTENDED=ON -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DRATAPPROX_WEB_PREFIX="$prefix" "${mpfi[@]}" >"$out/cmake.log" ||
    { cat "$out/cmake.log"; exit 1; }
  cmake --build "$out/cmake" -j "$jobs" --target engine engine_node
  echo "web/build.sh: the module built in $((SECONDS - started)) s"
}

engine

# The page: web/index.html with the module's JavaScript, web/call.js and the module's
# bytes (base64) in place of its three placeholders, each in a script element of type
# text/plain, which the page reads and hands to its worker. No text may end its element
# early.
page() {
  python3 - web/index.html "$out/cmake/ratapprox.js" web/call.js "$out/cmake/ratapprox.wasm" \
    "$out/index.html" <<'PY'
import base64, sys
page, js, call, wasm, dest = sys.argv[1:]
html = open(page, encoding='utf-8').read()
code = open(js, encoding='utf-8').read()
glue = open(call, encoding='utf-8').read()
for text in code, glue:
    if '</script' in text.lower() or '<!--' in text:
        sys.exit('web/build.sh: a script would end its element in the page early')
data = base64.b64encode(open(wasm, 'rb').read()).decode('ascii')
for mark, text in (('<!--ENGINE-JS-->', code), ('<!--ENGINE-CALL-->', glue),
                   ('<!--ENGINE-WASM-->', data)):
    if html.count(mark) != 1:
        sys.exit('web/build.sh: web/index.html lacks ' + mark)
    html = html.replace(mark, text)
open(dest, 'w', encoding='utf-8').write(html)
PY
  cp "$out/cmake/ratapprox.wasm" "$out/ratapprox.wasm"
  # the module as a program (web/cli.js), for the checks in tests/ that run one
  printf '#!/bin/sh\nRATAPPROX_NODE_MODULE=%s exec node %s "$@"\n' \
    "$out/cmake/ratapprox-node.js" "$root/web/cli.js" >"$out/ratapprox-wasm"
  chmod +x "$out/ratapprox-wasm"
  echo "web/build.sh: $out/index.html ($(stat -c %s "$out/index.html") bytes)," \
       "the module $out/ratapprox.wasm ($(stat -c %s "$out/ratapprox.wasm") bytes)"
}

page
