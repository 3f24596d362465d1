#!/usr/bin/env bash
# The include graph of a folder of the source, a file and its header taken
# as one (key_bindings.cpp and key_bindings.h are "platform/key_bindings"),
# and whether it has a circle: two parts that include each other, however
# far round, can be neither read nor tested one without the other.
#
#   scripts/include-graph.sh [--dot] [SRC [FOLDER]]
#
# SRC is the folder the includes are written from (the tree's src/), FOLDER
# the part of it drawn (platform). Prints the graph, "A -> B" a line, or as
# Graphviz with --dot; then ends with 0, or names the parts of a circle on
# standard error and ends with 1. Only includes within FOLDER are drawn.
set -euo pipefail
dot=no
if [ "${1:-}" = "--dot" ]; then
  dot=yes
  shift
fi
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}
folder=${2:-platform}
[ -d "$src/$folder" ] || { echo "include-graph: no folder $src/$folder" >&2; exit 64; }

# "PART INCLUDED" a line, each once.
edges=$(
  cd "$src"
  find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort | while read -r file; do
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while read -r included; do
      case "$included" in "$folder"/*) ;; *) continue ;; esac
      [ "${included%.*}" = "${file%.*}" ] || echo "${file%.*} ${included%.*}"
    done
  done | LC_ALL=C sort -u
)

if [ "$dot" = yes ]; then
  echo "digraph includes {"
  [ -z "$edges" ] || while read -r from to; do echo "  \"$from\" -> \"$to\";"; done <<<"$edges"
  echo "}"
else
  [ -z "$edges" ] || while read -r from to; do echo "$from -> $to"; done <<<"$edges"
fi

# tsort orders the parts and names those of a circle when it cannot.
loop=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null || true)
if [ -n "$loop" ]; then
  echo "include-graph: a circle of includes in $folder:" >&2
  printf '%s\n' "$loop" | sed -n 's/^tsort: \([^-].*\)$/  \1/p' | grep -v 'input contains a loop' >&2
  exit 1
fi
