#!/usr/bin/env bash
# The windowing layer's arrows point down. For every layer: no file of it includes through a
# relative path (which would get round the include roots), no include names a layer that is not
# below it, and its library uses no symbol of the windowing layer that is defined neither in it
# nor in a layer below it.
#   check_layers.sh TV_SOURCE_DIR LAYER=ARCHIVE=BELOW,BELOW... ...   (BELOW: the direct ones)
set -euo pipefail
src=$1; shift
declare -A archive direct
order=()
for entry in "$@"; do
  IFS='=' read -r layer file below <<<"$entry"
  archive[$layer]=$file; direct[$layer]=$below; order+=("$layer")
done

# The layers below one, directly or not.
below() {
  local todo=(${direct[$1]//,/ }) seen=" " l
  while ((${#todo[@]})); do
    l=${todo[0]}; todo=("${todo[@]:1}")
    [[ $seen == *" $l "* ]] && continue
    seen+="$l "; todo+=(${direct[$l]//,/ })
  done
  echo "$seen"
}

tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
defined() { nm -C --defined-only "${archive[$1]}" | sed -n 's/^[0-9a-f]* [TWVBDR] //p'; }
faults=0
for layer in "${order[@]}"; do
  allowed="$(below "$layer")$layer "
  while IFS=: read -r file line text; do
    echo "$file:$line: $text  (a relative include)"; faults=$((faults + 1))
  done < <(grep -Hn '#include "\.\./\|#include "\./' "$src/$layer"/* || true)
  while IFS=: read -r file line text; do
    target=$(sed 's/.*"tv\/\([a-z_]*\)\/.*/\1/' <<<"$text")
    if [[ $allowed != *" $target "* ]]; then
      echo "$file:$line: $text  ($layer may include only:$allowed)"; faults=$((faults + 1))
    fi
  done < <(grep -Hn '#include "tv/' "$src/$layer"/* || true)
  : > "$tmp/ok"
  for l in $allowed; do defined "$l" >> "$tmp/ok"; done
  sort -u "$tmp/ok" -o "$tmp/ok"
  nm -C --undefined-only "${archive[$layer]}" | sed -n 's/^ *U \(tv::.*\)/\1/p' | sort -u > "$tmp/used"
  while read -r symbol; do
    echo "wren_tv_$layer uses $symbol, defined in no layer below it"; faults=$((faults + 1))
  done < <(comm -23 "$tmp/used" "$tmp/ok")
done
echo "${#order[@]} layers checked, $faults faults"
((faults == 0))
