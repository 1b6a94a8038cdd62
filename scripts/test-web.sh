#!/usr/bin/env bash
# The browser build's tests: builds dist/web/ (scripts/build-web.sh) and, in the same build
# folder, the unit suites that need no window for node (tests/web/NodeSuites.cmake), runs those
# suites with node, then the end-to-end test in headless Chromium (tests/web/e2e.mjs), whose screenshots go
# to out/web/.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS="${JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs
stage() { echo "== test-web [$(( SECONDS / 60 ))m$(( SECONDS % 60 ))s] $*"; }

SUITES="base_tests world_tests core_tests ui_tests settings_tests engine_tests boot_tests"
stage "the browser game and the unit suites for node"
KESTRUNE_WEB_TESTS=ON KESTRUNE_WEB_TARGETS="$SUITES" bash scripts/build-web.sh >/dev/null

stage "the unit suites under node"
(cd "${WEB_BUILD_DIR:-build-web}" && ctest -j "$JOBS" --output-on-failure --timeout 900 -R '^node\.')

stage "end to end in headless Chromium"
(cd tests/web && npm ci --no-audit --no-fund --silent)
node tests/web/e2e.mjs dist/web
stage "done"
