#!/usr/bin/env bash
# .ci/deps on a machine that lacks CMake, as root, against a recording apt-get: it names
# what it installs and why before it runs apt-get, and with RATAPPROX_NO_INSTALL=1 it
# prints the command alone and installs nothing.
set -euo pipefail
deps=$1
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
# a PATH of its own: no cmake, root, and an apt-get that only records
for tool in bash cat g++ make pkg-config python3; do
  if p=$(command -v "$tool"); then ln -s "$p" "$bin/$tool"; fi
done
printf '#!/bin/sh\necho 0\n' >"$bin/id"
printf '#!/bin/sh\necho "apt-get $*" >>"%s/calls"\n' "$bin" >"$bin/apt-get"
chmod +x "$bin/id" "$bin/apt-get"
fail=0
got=$(PATH=$bin bash "$deps" build 2>&1)
want="ratapprox: installing with apt-get: cmake (to configure the build); RATAPPROX_NO_INSTALL=1 turns this off"
[ "$got" = "$want" ] || { echo "told: $got"; fail=1; }
[ "$(cat "$bin/calls")" = "apt-get update
apt-get install -y --no-install-recommends cmake" ] || { echo "ran: $(cat "$bin/calls")"; fail=1; }
rm -f "$bin/calls"
got=$(RATAPPROX_NO_INSTALL=1 PATH=$bin bash "$deps" build 2>&1)
want="ratapprox: missing cmake (to configure the build): apt-get install cmake"
[ "$got" = "$want" ] || { echo "with RATAPPROX_NO_INSTALL=1 told: $got"; fail=1; }
[ ! -e "$bin/calls" ] || { echo "with RATAPPROX_NO_INSTALL=1 ran: $(cat "$bin/calls")"; fail=1; }
exit $fail
