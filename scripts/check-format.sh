#!/usr/bin/env bash
# Checks that the C++ follows .clang-format and the web page's JavaScript web/.prettierrc;
# names the files that do not and how to format them. Needs clang-format and the web page's
# npm packages (scripts/install-deps.sh installs both).
set -euo pipefail
cd "$(dirname "$0")/.."

# The tracked C++ files; outside a git checkout, every one outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t cxx < <(git ls-files '*.h' '*.cpp')
else
    mapfile -t cxx < <(find . \( -path './build*' -o -path './web/node_modules' \) -prune -o \
        -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)
fi
unformatted=()
for f in "${cxx[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
status=0
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "These C++ files do not follow .clang-format ($(clang-format --version)):"
    printf '  %s\n' "${unformatted[@]}"
    echo "Format them with: clang-format -i ${unformatted[*]}"
    status=1
fi

if ! (cd web && npm run --silent format:check); then
    echo "The web page's JavaScript above does not follow web/.prettierrc."
    echo "Format it with: (cd web && npm run format)"
    status=1
fi
exit $status
