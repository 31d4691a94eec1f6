#!/usr/bin/env bash
# Installs what is needed, builds, and starts the Kestrova window on the example project with the
# repository's own installation tree and, where the real tools are missing, the stand-in tools.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh >/dev/null

export KESTROVA_DIR="$PWD/installation"
source scripts/stand-in-env.sh
exec build/src/gui/kestrova "${1:-examples/demo/demo.kpr}"
