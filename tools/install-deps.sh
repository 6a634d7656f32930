#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing r5520 need.
# Only missing packages are installed; apt-get runs directly as root, through sudo otherwise.
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  qt6-translations-l10n # Qt's own texts (standard buttons, file and print dialogs) in the program's languages
  libgtest-dev libgmock-dev
  fonts-dejavu-core
  adwaita-icon-theme # the main window's pictures, looked up by their freedesktop names
  locales
  poppler-utils # pdfinfo and pdftotext: the tests read back the PDFs they print
)

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, so the tests prove numbers never go through the
# process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
