#!/usr/bin/env bash
# Takes the README's pictures in a real window on a virtual X server, on a copy of the demo example
# (a hardware block, and a slave processor running a further function):
#   main-window.png  the main window with the diagram;
#   console-run.png  after Tools › Co-simulate: the run in the console dock, and the profile of
#                    every function's calls on its box.
# Usage: scripts/screenshot.sh [FOLDER]   (docs/ unless given)
set -euo pipefail
folder=${1:-}
if [ -n "$folder" ]; then
  mkdir -p "$folder"
  folder=$(cd "$folder" && pwd)  # named from where the script was started
fi
cd "$(dirname "$0")/.."
folder=${folder:-docs}

scripts/install-deps.sh
missing=()
for package in xvfb xauth imagemagick xfonts-base xdotool; do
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

# A copy of the example, so that the pictures never depend on what was generated in the tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r examples/demo "$work/demo"
export KESTROVA_DIR="$PWD/installation"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -euo pipefail
  build/src/gui/kestrova "$1/demo/demo.kpr" &
  app=$!
  trap "kill $app 2>/dev/null || true" EXIT
  sleep 4
  import -window root "$2/main-window.png"
  # Tools › Co-simulate, from the keyboard: the window has the focus, there being no other.
  window=$(xdotool search --name "demo.kpr" | head -1)
  xdotool windowfocus --sync "$window" key --window "$window" alt+t
  sleep 1
  xdotool key m
  sleep 8
  import -window root "$2/console-run.png"
' _ "$work" "$folder"
echo "wrote $folder/main-window.png and $folder/console-run.png"
