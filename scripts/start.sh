#!/usr/bin/env bash
# Installs what is needed, builds, and starts Kestrova on the example project with the
# repository's own installation tree.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh >/dev/null

export KESTROVA_DIR="$PWD/installation"
exec build/src/batch/kestrova-batch --print "${1:-examples/demo/demo.kpr}"
