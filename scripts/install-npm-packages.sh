#!/usr/bin/env bash
# Installs the web page's npm packages exactly as web/package-lock.json pins them, when they
# are missing or the lock file changed since.
set -euo pipefail
cd "$(dirname "$0")/../web"
stamp=node_modules/.vovazed-package-lock.json
if [ -f "$stamp" ] && cmp -s package-lock.json "$stamp"; then
    exit 0
fi
npm ci --no-audit --no-fund
cp package-lock.json "$stamp"
