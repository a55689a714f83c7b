#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what the project's clang-format makes of it. The version
# is pinned: another clang-format lays out some constructs differently and would report drift that is not there.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
command -v "$formatter" >/dev/null || { echo "check-format: $formatter is not installed (scripts/setup.sh)" >&2; exit 1; }
git ls-files -z '*.cpp' '*.h' | xargs -0 "$formatter" --dry-run --Werror
echo "check-format: every C++ file is formatted"
