#!/usr/bin/env bash
# Checks that every C++ source of the project keeps to .clang-format, and lists the files that
# do not, with the command that formats them. Run by ctest (the "format" test) and by hand.
# The style is clang-format 14's (Debian 12); another version formats some constructs apart.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed (Debian package clang-format, version 14)." >&2
  exit 1
fi
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$version" != 14 ]; then
  echo "clang-format $version found; the house style is clang-format 14's." >&2
  exit 1
fi
mapfile -d '' files < <(find Sources Tests Benchmarks \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
# One clang-format for all the files (one a file takes minutes on a loaded machine); each file that
# differs is named in its warnings.
if ! report=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run 2>&1); then
  echo "$report" >&2
  echo "clang-format could not check the files." >&2
  exit 1
fi
mapfile -t drifted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
if [ "${#drifted[@]}" != 0 ]; then
  echo "These files differ from .clang-format (${#drifted[@]} of ${#files[@]}):"
  printf '  %s\n' "${drifted[@]}"
  echo "Format them with: clang-format -i ${drifted[*]}"
  exit 1
fi
echo "All ${#files[@]} C++ files keep to .clang-format."
