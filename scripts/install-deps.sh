#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the program need.
# Idempotent: packages already present are skipped, and apt is not touched at all when
# nothing is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins
  qt6-serialport-dev libqt6opengl6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-liberation2 fonts-dejavu-core
  libgif-dev libsodium-dev libcups2-dev cups cups-daemon cups-client cups-bsd
  xvfb xdotool x11-xserver-utils xclip imagemagick poppler-utils hp2xx socat locales-all
  libwmf-bin emf2svg inkscape librecad
  xdg-utils shared-mime-info desktop-file-utils
  linuxcnc-uspace
  clang lld libclang-rt-14-dev
  libpolyclipping-dev
  python3-ezdxf
  potrace libpotrace-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
