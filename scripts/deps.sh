#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the game and its tests need, only when one is missing.
set -euo pipefail
pkgs=(build-essential cmake pkg-config libsdl2-dev libstb-dev libcurl4-openssl-dev libpugixml-dev
      nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth sox tiled python3)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}" >&2
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
