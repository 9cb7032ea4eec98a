#!/usr/bin/env bash
# Sets up what a fresh Debian machine lacks, builds both programs and runs every test.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

# Debian packages the build needs, each with a file that shows whether it is there.
declare -A needed=(
  [googletest]=/usr/src/googletest/googletest/src/gtest-all.cc
  [cmake]=/usr/bin/cmake
)

missing=()
for package in "${!needed[@]}"; do
  if [ ! -e "${needed[$package]}" ]; then missing+=("$package"); fi
done
# The 32-bit program needs a working -m32 toolchain, whatever the gcc version.
if ! echo 'int main(){}' | g++ -m32 -x c++ - -o /tmp/marlquin-m32-probe 2>/dev/null; then
  missing+=(g++-multilib)
fi
rm -f /tmp/marlquin-m32-probe

if [ ${#missing[@]} -gt 0 ]; then
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages: ${missing[*]}"
    echo "Run: sudo apt-get install ${missing[*]}"
    exit 1
  fi
fi

build="$root/build-test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMARLQUIN_WERROR=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -j "$jobs" --timeout 600 --output-on-failure
