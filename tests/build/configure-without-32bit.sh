#!/usr/bin/env bash
# A plain configure with a compiler that cannot build 32-bit programs must
# succeed without marlquin32 and say so once; asking for marlquin32 must fail
# at configure time with the same reason.
# Usage: configure-without-32bit.sh SOURCE_DIR WORK_DIR COMPILER
set -euo pipefail
source_dir=$1
work=$2
compiler=$3
rm -rf "$work"
mkdir -p "$work"

# A compiler as it is on a machine without the 32-bit libraries.
wrapper="$work/c++-without-m32"
cat > "$wrapper" <<WRAPPER
#!/bin/sh
for argument in "\$@"; do
  if [ "\$argument" = "-m32" ]; then
    echo "fatal error: bits/c++config.h: No such file or directory" >&2
    exit 1
  fi
done
exec "$compiler" "\$@"
WRAPPER
chmod +x "$wrapper"

configure() {  # configure DIR [options...]
  local dir=$1
  shift
  cmake -S "$source_dir" -B "$dir" -DCMAKE_CXX_COMPILER="$wrapper" -DMARLQUIN_TESTS=OFF -DMARLQUIN_BENCHMARKS=OFF "$@" \
    > "$dir.log" 2>&1
}

fail() { echo "FAIL: $*"; echo "--- $log"; cat "$log"; exit 1; }

log="$work/plain.log"
configure "$work/plain" || fail "a plain configure failed"
[ "$(grep -c 'marlquin32 is skipped' "$log")" = 1 ] || fail "the skip is not reported exactly once"
grep -q 'g++-multilib' "$log" || fail "the report does not name the package"
cmake --build "$work/plain" --target help > "$work/targets.txt"
grep -q ' marlquin$' "$work/targets.txt" || fail "no marlquin target"
if grep -q 'marlquin32' "$work/targets.txt"; then fail "a marlquin32 target is configured"; fi

log="$work/forced.log"
if configure "$work/forced" -DMARLQUIN_BUILD32=ON; then fail "MARLQUIN_BUILD32=ON configured without a 32-bit compiler"; fi
grep -q 'g++-multilib' "$log" || fail "the configure error does not name the package"
echo "configure without a 32-bit compiler: marlquin32 skipped, and refused when asked for"
