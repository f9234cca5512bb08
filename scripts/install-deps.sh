#!/usr/bin/env bash
# Installs the Debian packages the build, tests and benchmarks need.
# Quick no-op when everything is already installed.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  libopencv-dev libopencv-contrib-dev
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  librapidxml-dev
  libgtest-dev
)
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg -s "$package" >/dev/null 2>&1; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
