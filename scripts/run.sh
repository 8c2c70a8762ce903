#!/usr/bin/env bash
# Builds ZELT (release) and runs it with the arguments given; with none, on the bundled sample.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" build
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELT_TESTS=OFF >/dev/null
cmake --build "$build" --target zelt >/dev/null
if [ $# -eq 0 ]; then
  set -- "$root/data/sample.dbf"
fi
exec "$build/zelt" "$@"
