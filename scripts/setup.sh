#!/usr/bin/env bash
# Makes sure the tools that building (and with "test", testing) ZELT needs are there. What is
# missing is installed with apt where apt exists and may be used (as root or with sudo that
# asks no password); otherwise the missing tools are named and the script goes on, so the
# build itself reports what is really absent.
# Usage: scripts/setup.sh [build|test]
set -euo pipefail

# tool check (a command, or a test) and the Debian package that brings it
need=(
  "command -v cmake|cmake"
  "command -v ninja|ninja-build"
  "command -v c++|g++"
  "test -e /usr/include/gtest/gtest.h -o -e /usr/local/include/gtest/gtest.h|libgtest-dev"
  "test -e /usr/include/benchmark/benchmark.h -o -e /usr/local/include/benchmark/benchmark.h|libbenchmark-dev"
)
if [ "${1:-build}" = test ]; then
  need+=(
    "command -v tmux|tmux"
    "test -x /usr/bin/python3|python3"
    "/usr/bin/python3 -c 'import dbf'|python3-dbf"
    "/usr/bin/python3 -c 'import dbfread'|python3-dbfread"
    "command -v ogrinfo|gdal-bin"
    "locale -a 2>/dev/null | grep -qi '^C.utf-\\?8\$'|locales"
  )
fi

missing=()
for entry in "${need[@]}"; do
  check=${entry%|*}
  package=${entry##*|}
  eval "$check" >/dev/null 2>&1 || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
can_install=false
if command -v apt-get >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    can_install=true
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo="sudo -n"
    can_install=true
  fi
fi
if ! $can_install; then
  echo "Missing (install them to build and test ZELT): ${missing[*]}" >&2
  exit 0
fi
echo "Installing: ${missing[*]}" >&2
if ! { $sudo apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >&2; then
  echo "Could not install: ${missing[*]}; going on without them" >&2
fi
exit 0
