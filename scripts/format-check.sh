#!/usr/bin/env bash
# Fails when a C++ line changed on this branch is not laid out as .clang-format says (clang-format-14).
# Only changed lines count, so older code is laid out again only where someone touches it.
#   scripts/format-check.sh [BASE]   changes since BASE (default: where this branch left main; on main
#                                    itself, or without a main branch, the last commit), committed or not
# It prints the layout clang-format wants for each such line;
# `git diff -M -U0 BASE | clang-format-diff-14 -p1 -i` applies it.
set -euo pipefail
cd "$(dirname "$0")/.."
tool=clang-format-14
if ! command -v "clang-format-diff-14" >/dev/null || ! command -v "$tool" >/dev/null; then
    echo "format: $tool not found (scripts/install-deps.sh installs clang-format-14)" >&2
    exit 1
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "format: not a git checkout, no changed lines to check"
    exit 0
fi
base=${1:-}
if [ -z "$base" ]; then
    if git rev-parse -q --verify main >/dev/null && [ "$(git merge-base HEAD main)" != "$(git rev-parse HEAD)" ]; then
        base=$(git merge-base HEAD main)
    else
        base=HEAD~1
    fi
fi
# A shallow clone may not hold the commit before: then there is nothing to compare with.
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
    echo "format: $base is not in this clone, no changed lines to check"
    exit 0
fi
# Renames are followed (-M), so a moved file counts only the lines that changed in it.
out=$(git diff -M -U0 --no-color "$base" -- '*.h' '*.hpp' '*.cpp' '*.inl' |
    clang-format-diff-14 -p1 -binary "$(command -v "$tool")")
case "$out" in
"")
    echo "format: the C++ lines changed since $(git rev-parse --short "$base") are laid out as .clang-format says"
    ;;
*)
    echo "$out"
    echo "format: these lines changed since $(git rev-parse --short "$base") are not laid out as .clang-format says" \
        "(git diff -M -U0 $(git rev-parse --short "$base") | clang-format-diff-14 -p1 -i lays them out)" >&2
    exit 1
    ;;
esac
