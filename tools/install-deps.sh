#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running KDSP Editor need.
# Idempotent: packages already present are skipped, and nothing runs when all are there.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libgl-dev
  qt6-websockets-dev
  libhidapi-dev libudev-dev
  libcli11-dev nlohmann-json3-dev help2man
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation
)
# The phone page's browser test (skipped without them): headless chromium and Node.js.
if [[ "${KDSP_WITH_BROWSER:-0}" == 1 ]]; then
  packages+=(chromium nodejs)
fi
# Asked for by the scripts that need more (tools/fuzz.sh: clang and its fuzzing runtime).
if [[ -n "${KDSP_EXTRA_PACKAGES:-}" ]]; then
  read -r -a extra <<<"$KDSP_EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi
# Only needed to look at the editor without a display (screenshots, manual runs).
if [[ "${KDSP_WITH_XVFB:-0}" == 1 ]]; then
  packages+=(xvfb xauth x11-apps imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "install-deps: installing ${missing[*]}" >&2
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
