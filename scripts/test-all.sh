#!/usr/bin/env bash
# Sets up what a fresh Debian machine lacks, builds both programs and runs every
# test: the unit and end-to-end tests of the Release builds, the benchmark
# fingerprint of both programs, the same tests under AddressSanitizer with
# UndefinedBehaviorSanitizer and the threaded ones under ThreadSanitizer, the
# node counts of every build compared, and a bounded run of each fuzzer.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${MARLQUIN_FUZZ_SECONDS:-60}

# Debian packages the build needs, each with a file that shows whether it is there.
declare -A needed=(
  [cmake]=/usr/bin/cmake
  [googletest]=/usr/src/googletest/googletest/src/gtest-all.cc
  [clang]=/usr/bin/clang++
  [libclang-rt-dev]=/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a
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

passed=0
stage() { echo; echo "=== $*"; }
stage_done() { passed=$((passed + 1)); }

build() {  # build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DMARLQUIN_WERROR=ON "$@" > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
  cmake --build "$dir" -j "$jobs"
}

# Node total of a fixed set of searches: each benchmark position to a fixed
# depth after a new game, every search awaited before the next command.
search_fingerprint() {  # search_fingerprint ENGINE DEPTH
  local total=0 last=0 line fen
  coproc ENGINE { "$1"; }
  while read -r fen; do
    printf 'ucinewgame\nposition fen %s\ngo depth %s\n' "$fen" "$2" >&"${ENGINE[1]}"
    while read -r line <&"${ENGINE[0]}"; do
      case $line in
        "info nodes "*) last=$(echo "$line" | cut -d' ' -f3) ;;
        bestmove*) total=$((total + last)); break ;;
      esac
    done
  done < <(sed -n 's/^    "\(.*\)",$/\1/p' "$root/src/common/Identity.cpp" | grep '/')
  echo quit >&"${ENGINE[1]}"
  wait "$ENGINE_PID" 2>/dev/null || true
  echo "$total"
}

release="$root/build-test"
stage "Release build of marlquin and marlquin32, unit and end-to-end tests"
mkdir -p "$release"
build "$release" -DCMAKE_BUILD_TYPE=Release -DMARLQUIN_BUILD32=ON
ctest --test-dir "$release" -j "$jobs" --timeout 900 --output-on-failure
stage_done

stage "Benchmark fingerprint of both programs against the README"
recorded=$(grep -oE 'Bench: [0-9]+' "$root/README.md" | head -n 1 | grep -oE '[0-9]+')
for program in marlquin marlquin32; do "$release/$program" bench > "$release/$program.bench" & done
wait
for program in marlquin marlquin32; do
  total=$(sed -n 's/^Total nodes: *//p' "$release/$program.bench")
  echo "$program bench: $total (recorded: $recorded)"
  [ "$total" = "$recorded" ] || { echo "$program: bench total $total differs from the README's $recorded"; exit 1; }
done
stage_done

sanitized="$root/build-asan"
stage "AddressSanitizer + UndefinedBehaviorSanitizer: every unit and end-to-end test"
mkdir -p "$sanitized"
build "$sanitized" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLQUIN_SANITIZE=address -DMARLQUIN_BUILD32=OFF -DMARLQUIN_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$sanitized" -j "$jobs" --timeout 1800 --output-on-failure
stage_done

threaded="$root/build-tsan"
# The malformed-command table is single-threaded input handling (and asks for a 4 GB table), so it is left to
# the other builds.
stage "ThreadSanitizer: the threaded search and protocol tests"
mkdir -p "$threaded"
build "$threaded" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARLQUIN_SANITIZE=thread -DMARLQUIN_BUILD32=OFF -DMARLQUIN_BENCHMARKS=OFF
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir "$threaded" -j "$jobs" --timeout 1800 --output-on-failure -R 'marlquin\.|unit64\.(Engine|Search)' \
    -E 'HostileInput\.MalformedCommands'
stage_done

stage "The same node counts from every build"
reference=$(search_fingerprint "$release/marlquin" 9)
for program in "$release/marlquin32" "$sanitized/marlquin" "$threaded/marlquin"; do
  counted=$(search_fingerprint "$program" 9)
  echo "$program: $counted (marlquin: $reference)"
  [ "$counted" = "$reference" ] || { echo "node counts differ between builds"; exit 1; }
done
stage_done

fuzzing="$root/build-fuzz"
stage "Fuzzing the FEN reader, the move-list reader and the command loop for ${fuzz_seconds}s each"
mkdir -p "$fuzzing"
build "$fuzzing" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DMARLQUIN_FUZZ=ON \
  -DMARLQUIN_BUILD32=OFF -DMARLQUIN_TESTS=OFF -DMARLQUIN_BENCHMARKS=OFF
fuzz_pids=()
for target in FenFuzzer:fen MoveListFuzzer:moves CommandFuzzer:commands; do
  name=${target%%:*}
  corpus=${target##*:}
  work="$fuzzing/corpus-$corpus"
  rm -rf "$work" && cp -r "$root/tests/fuzz/corpus/$corpus" "$work"
  ( cd "$fuzzing" && ASAN_OPTIONS=detect_leaks=0 "./tests/fuzz/$name" -max_total_time="$fuzz_seconds" -timeout=20 \
      -rss_limit_mb=4096 -print_final_stats=1 "$work" > "$fuzzing/$name.log" 2>&1 ) &
  fuzz_pids+=("$!:$name")
done
for entry in "${fuzz_pids[@]}"; do
  if ! wait "${entry%%:*}"; then
    echo "${entry##*:} failed:"; tail -n 60 "$fuzzing/${entry##*:}.log"; exit 1
  fi
  echo "${entry##*:}: $(grep -E 'stat::number_of_executed_units' "$fuzzing/${entry##*:}.log" | head -n 1)"
done
stage_done

echo
echo "stages: $passed passed, 0 failed"
