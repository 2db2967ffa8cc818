#!/usr/bin/env bash
# Installs the Debian packages Kestrova needs to build, run and test; does nothing when all are there.
# With --fuzz, also clang and its libFuzzer, for the fuzz build (-DKESTROVA_FUZZ=ON).
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
    libqt6opengl6-dev libgl-dev libxkbcommon-dev
    qcoro-qt6-dev libvterm-dev libicu-dev libssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    ninja-build python3 zsh unzip fonts-dejavu-core
)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
