#!/usr/bin/env bash
# Installs what is missing, builds the editor when needed and starts it.
# Arguments are passed on, e.g. tools/run-editor.sh --simulate
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "kdsp-edit: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run it inside a desktop session, or on a virtual display: KDSP_WITH_XVFB=1 tools/install-deps.sh && xvfb-run -a $0 $*" >&2
  exit 1
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kdsp-edit
exec build/editor/kdsp-edit "$@"
