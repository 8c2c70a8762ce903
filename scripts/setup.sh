#!/usr/bin/env bash
# Installs what building and testing ZELT needs on a Debian machine, only what is missing.
# Usage: scripts/setup.sh [build|test]
set -euo pipefail
want=(cmake ninja-build g++ libgtest-dev libbenchmark-dev)
if [ "${1:-build}" = test ]; then
  want+=(tmux python3 python3-dbf python3-dbfread gdal-bin locales sqlite3 libxml2-utils)
fi
missing=()
for pkg in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
