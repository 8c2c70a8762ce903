#!/usr/bin/env bash
# Builds ZELT (release) and runs it with the arguments given; with none, on the bundled sample.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" build
build="$root/build/release"
mkdir -p "$build"
# The build talks only when it fails, so the program's own output stays clean.
if ! { cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELT_TESTS=OFF &&
       cmake --build "$build" --target zelt; } >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  exit 1
fi
if [ $# -eq 0 ]; then
  set -- "$root/data/sample.dbf"
fi
exec "$build/zelt" "$@"
