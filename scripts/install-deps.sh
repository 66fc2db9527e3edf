#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libgl-dev xdg-utils fonts-dejavu-core fonts-dejavu-extra
  dbus-daemon
  clang-16 libclang-rt-16-dev python3 clang-format git
  libdtl-dev desktop-file-utils appstream lintian groff man-db bash-completion
  dpkg-dev fakeroot file patch
  xvfb openbox xdotool x11-utils x11-apps wmctrl
  strace passwd
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q "${missing[@]}"
fi
