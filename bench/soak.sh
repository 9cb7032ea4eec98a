#!/usr/bin/env bash
# Soak run outside CI: many fast games of both programs against Glaurung, Toga II
# and themselves through the match referee, which checks every move with an
# independent move generator. Illegal moves, time losses, crashes, stalls and
# stray bestmoves must all be 0; the summaries land in the output folder.
#
#   bench/soak.sh [GAMES_PER_MATCH] [TIME_CONTROL] [OUTPUT_FOLDER]
#   e.g. bench/soak.sh 1000 1000+10 /tmp/marlquin-soak
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
games=${1:-1000}
time_control=${2:-1000+10}
out=${3:-/tmp/marlquin-soak}
concurrency=${SOAK_CONCURRENCY:-$(( $(nproc) / 2 ))}
referee="$root/../shared/tools/referee/run.sh"
build="$root/build"

for engine in glaurung toga2; do
  [ -x "/usr/games/$engine" ] || { echo "Missing /usr/games/$engine: apt-get install $engine"; exit 1; }
done
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMARLQUIN_TESTS=OFF -DMARLQUIN_BENCHMARKS=OFF > /dev/null
cmake --build "$build" -j "$(nproc)" --target marlquin marlquin32 > /dev/null
mkdir -p "$out"

match() {  # match NAME ENGINE_A NAME_A ENGINE_B NAME_B OPTIONS_B
  echo "=== $1: $games games at $time_control"
  "$referee" match --engine-a "$2" --name-a "$3" --option-a Hash=16 --engine-b "$4" --name-b "$5" --option-b "$6" \
    --games "$games" --tc "$time_control" --concurrency "$concurrency" \
    --pgn "$out/$1.pgn" --json "$out/$1.json" | tee "$out/$1.log" | tail -n 25
}

for program in marlquin marlquin32; do
  match "$program-glaurung" "$build/$program" "$program" /usr/games/glaurung glaurung "Threads=1,OwnBook=false,Hash=16"
  match "$program-toga2" "$build/$program" "$program" /usr/games/toga2 toga2 "Threads=1,OwnBook=false,Hash=16"
done
match marlquin-self "$build/marlquin" marlquin "$build/marlquin32" marlquin32 "Hash=16"
echo "Failures of every match are listed in $out/*.pgn.failures.jsonl (absent when there were none)."
