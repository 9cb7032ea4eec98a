#!/usr/bin/env bash
# "cmake --install" puts the programs, and nothing else, into the prefix's
# bin/, and the installed programs answer "uci". A tree in which only marlquin
# was built, as the README's first command builds it, installs marlquin alone.
# Usage: install-into-prefix.sh SOURCE_DIR BUILD_DIR WORK_DIR COMPILER PROGRAM...
set -euo pipefail
source_dir=$1
build=$2
work=$3
compiler=$4
shift 4
rm -rf "$work"
mkdir -p "$work"

expect_installed() {  # expect_installed BUILD_DIR PREFIX PROGRAM...
  local tree=$1 prefix=$2
  shift 2
  cmake --install "$tree" --prefix "$prefix" > "$prefix.log" 2>&1 || { echo "FAIL: install of $tree"; cat "$prefix.log"; exit 1; }
  local expected installed answer
  expected=$(for program in "$@"; do echo "bin/$program"; done | sort)
  installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
  if [ "$installed" != "$expected" ]; then
    echo "FAIL: installed files differ"; echo "expected: $expected"; echo "installed: $installed"; exit 1
  fi
  for program in "$@"; do
    answer=$(printf 'uci\nquit\n' | "$prefix/bin/$program")
    if ! grep -qx 'uciok' <<< "$answer"; then echo "FAIL: $prefix/bin/$program did not answer uci"; echo "$answer"; exit 1; fi
    echo "$prefix/bin/$program answers uci"
  done
}

expect_installed "$build" "$work/prefix" "$@"

partial="$work/marlquin-only"
cmake -S "$source_dir" -B "$partial" -DCMAKE_CXX_COMPILER="$compiler" -DMARLQUIN_TESTS=OFF -DMARLQUIN_BENCHMARKS=OFF \
  > "$partial.log" 2>&1 || { cat "$partial.log"; exit 1; }
cmake --build "$partial" --target marlquin -j "$(nproc)" >> "$partial.log" 2>&1 || { cat "$partial.log"; exit 1; }
expect_installed "$partial" "$work/marlquin-only-prefix" marlquin
