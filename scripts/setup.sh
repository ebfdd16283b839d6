#!/usr/bin/env bash
# Installs the Debian packages Crashfire builds, runs and tests with, when any is missing.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libglm-dev libbullet-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libstb-dev libspdlog-dev libcli11-dev
  libcpp-httplib-dev libdbus-1-dev dbus-daemon fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2 xvfb xauth python3
)
# Callers may ask for more (the sanitizer and fuzz builds need clang and its runtime).
# shellcheck disable=SC2206
PACKAGES+=(${EXTRA_PACKAGES:-})

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Crashfire needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# shellcheck disable=SC2086
$line
