#!/usr/bin/env bash
# Installs what is needed, builds, and starts the Kestrova window on the example project with the
# repository's own installation tree and, where the real tools are missing, the stand-in tools.
# Without a file named, the window opens a copy of the demo example in a temporary folder, so that
# saving and generating never change the repository; the log pane says where the copy is.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh >/dev/null

export KESTROVA_DIR="$PWD/installation"
source scripts/stand-in-env.sh
if [ $# -eq 0 ]; then
  copy=$(mktemp -d "${TMPDIR:-/tmp}/kestrova-demo.XXXXXX")
  cp -r examples/demo/. "$copy/"
  echo "Opening a copy of the demo example: $copy/demo.kpr"
  set -- "$copy/demo.kpr"
fi
exec build/src/gui/kestrova "$1"
