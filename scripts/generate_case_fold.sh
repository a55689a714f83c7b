#!/usr/bin/env bash
# Regenerates text/case_fold_data.cpp from the installed ICU (libicu-dev), from the repository root:
#   bash scripts/generate_case_fold.sh
# The core links no ICU; the folding table is compiled in, and tests/text_icu checks it against ICU.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 "$root/scripts/generate_case_fold.cpp" $(pkg-config --cflags --libs icu-uc) -o "$work/generate"
"$work/generate" > "$work/case_fold_data.cpp"
mv "$work/case_fold_data.cpp" "$root/text/case_fold_data.cpp"
echo "text/case_fold_data.cpp written"
