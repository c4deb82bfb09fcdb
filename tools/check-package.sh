#!/usr/bin/env bash
# Builds the Debian package from build/ and checks it as a Debian maintainer would: lintian
# (no errors or warnings but the initial-upload one), the desktop entry, the MIME file, and
# that every file the package promises is in it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
need=(lintian desktop-file-utils libxml2-utils)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "check-package: installing ${missing[*]}" >&2
  sudo_cmd=(); [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

desktop-file-validate packaging/kdsp-edit.desktop
xmllint --noout packaging/mime/kdsp-editor.xml

cmake --build "$build" >/dev/null
rm -f "$build"/kdsp-editor_*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1)
deb=$(ls "$build"/kdsp-editor_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in usr/bin/kdsp usr/bin/kdsp-edit usr/share/man/man1/kdsp.1.gz usr/share/man/man1/kdsp-edit.1.gz \
         usr/share/doc/kdsp-editor/copyright usr/share/doc/kdsp-editor/changelog.Debian.gz \
         usr/share/applications/kdsp-edit.desktop usr/share/mime/packages/kdsp-editor.xml \
         usr/share/icons/hicolor/scalable/apps/kdsp-edit.svg \
         usr/share/icons/hicolor/48x48/apps/kdsp-edit.png usr/lib/udev/rules.d/70-kdsp-editor.rules \
         usr/share/bash-completion/completions/kdsp usr/share/zsh/vendor-completions/_kdsp; do
  grep -q " \./$f\$" <<<"$contents" || { echo "check-package: $f missing from $deb" >&2; exit 1; }
done
# initial-upload-closes-no-bugs only concerns uploads to Debian's archive.
report=$(lintian --suppress-tags initial-upload-closes-no-bugs "$deb" 2>&1 | grep -v 'running with root privileges' || true)
if grep -qE '^(E|W):' <<<"$report"; then
  echo "$report" >&2
  echo "check-package: lintian found errors or warnings in $deb" >&2
  exit 1
fi
echo "check-package: $deb passes lintian and desktop-file-validate"
