#!/usr/bin/env bash
# Builds the web preset and serves the host game page on 127.0.0.1 with the headers it
# needs (cross-origin isolation, for the engine's thread; WebAssembly's MIME type).
# Usage: scripts/web.sh [PORT]   (default 8080; 0 picks a free one)
set -euo pipefail
cd "$(dirname "$0")/.."

port="${1:-8080}"
bash scripts/install-deps.sh web
cmake --preset web >/dev/null
cmake --build --preset web -j 6
exec python3 web/serve.py build/web/site --port "${port}"
