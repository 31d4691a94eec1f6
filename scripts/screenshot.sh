#!/usr/bin/env bash
# Takes the README's picture of the main window: the demo example (a hardware block, and a slave
# processor running a further function) in a real window on a virtual X server.
# Usage: scripts/screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/main-window.png}

scripts/install-deps.sh
missing=()
for package in xvfb xauth imagemagick xfonts-base; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
scripts/build.sh >/dev/null

# A copy of the example, so that the picture never depends on what was generated in the tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r examples/demo "$work/demo"
export KESTROVA_DIR="$PWD/installation"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  build/src/gui/kestrova "$1/demo/demo.kpr" &
  app=$!
  sleep 4
  import -window root "$2"
  kill "$app"
' _ "$work" "$output"
echo "wrote $output"
