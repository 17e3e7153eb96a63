#!/bin/sh
# Removes what `cmake --install` put under the prefix this script lies in: every file of the
# record beside it, then the record and this script, then each folder an install made there,
# once it is empty. Folders that were there before, and files that others put in them, stay.
set -eu
here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
manifest=$here/install-manifest.txt
if [ ! -f "$manifest" ]; then
  echo "uninstall.sh: $manifest is missing: nothing removed" >&2
  exit 1
fi
up=$(sed -n 's/^prefix //p' "$manifest")
prefix=$(CDPATH='' cd -- "$here/${up:-../..}" && pwd)
folders=$(sed -n 's/^folder //p' "$manifest")

removed=0
while IFS= read -r line; do
  case $line in
    "file "*)
      path=$prefix/${line#file }
      if [ -e "$path" ] || [ -L "$path" ]; then
        rm -f -- "$path"
        removed=$((removed + 1))
      fi
      ;;
  esac
done <"$manifest"
rm -f -- "$manifest" "$here/uninstall.sh"

emptied=0
old_ifs=$IFS
IFS='
'
for folder in $folders; do
  path=$prefix/$folder
  [ "$folder" = . ] && path=$prefix
  if [ -d "$path" ] && rmdir -- "$path" 2>/dev/null; then emptied=$((emptied + 1)); fi
done
IFS=$old_ifs
echo "Removed $removed files and $emptied folders from $prefix"
