#!/bin/bash
# No two parts of src/platform/ include each other, however far round
# (scripts/include-graph.sh), and the script finds a circle where there is
# one: small trees of its own, each with or without one.
#
# Usage: bash include_graph_test.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/../lib/opening.sh" "$@"
graph="$SOURCE_DIR/scripts/include-graph.sh"

if ! bash "$graph" "$SOURCE_DIR/src" platform >"$WORK/graph.txt" 2>"$WORK/graph.err"; then
  fail "src/platform/ has a circle of includes:"
  cat "$WORK/graph.err"
fi
grep -qx 'platform/settings_file -> platform/key_bindings' "$WORK/graph.txt" ||
  fail "the graph does not show settings_file over key_bindings: $(head -3 "$WORK/graph.txt")"

# Each case: a name, the files as "PATH:INCLUDED,INCLUDED", what the script
# ends with, and the parts its message names.
cases=(
  "a part and its own header|platform/a.cpp:platform/a.h platform/a.h:|0|"
  "a line of three|platform/a.cpp:platform/b.h platform/b.h:platform/c.h platform/c.h:|0|"
  "a source including another's header, that header including the first's|platform/k.cpp:platform/s.h platform/s.h:platform/k.h platform/k.h:|1|platform/k platform/s"
  "a circle of three headers|platform/a.h:platform/b.h platform/b.h:platform/c.h platform/c.h:platform/a.h|1|platform/a platform/b platform/c"
  "a circle outside the folder drawn is not its own|platform/a.h:game/b.h game/b.h:platform/a.h|0|"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r what files code names <<<"$c"
  n=$((n + 1))
  tree="$WORK/tree$n"
  mkdir -p "$tree"
  for f in $files; do
    path=${f%%:*}
    mkdir -p "$tree/$(dirname "$path")"
    : >"$tree/$path"
    IFS=',' read -ra included <<<"${f#*:}"
    for i in "${included[@]}"; do echo "#include \"$i\"" >>"$tree/$path"; done
  done
  bash "$graph" "$tree" platform >"$WORK/out$n" 2>"$WORK/err$n"
  got=$?
  [ "$got" = "$code" ] || fail "$what: ended with $got, not $code: $(cat "$WORK/err$n")"
  for part in $names; do
    grep -qx "  $part" "$WORK/err$n" || fail "$what: the message does not name $part: $(cat "$WORK/err$n")"
  done
done
bash "$graph" "$WORK/none" platform >/dev/null 2>&1
[ $? = 64 ] || fail "a folder that is not there did not end with 64"
finish
