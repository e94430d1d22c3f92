#!/usr/bin/env bash
# Installs the Debian 12 packages the build and tests need, when missing.
# Run as root (or through sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgmp-dev libmpfr-dev libpcre2-dev libicu-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmimalloc-dev
  librsvg2-dev libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra
  libimgui-dev libglfw3-dev libgl-dev libx11-dev libgl1-mesa-dri libstb-dev
  libxml2-dev libxml2-utils imagemagick xvfb xdotool x11-utils xclip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
