#!/usr/bin/env bash
# "cmake --install" puts the programs, and nothing else, into the prefix's
# bin/, and the installed programs answer "uci".
# Usage: install-into-prefix.sh BUILD_DIR PREFIX PROGRAM...
set -euo pipefail
build=$1
prefix=$2
shift 2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null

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
