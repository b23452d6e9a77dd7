#!/usr/bin/env bash
# Fails, naming the file and line, when a core folder includes a header of a folder its library
# does not declare as a dependency. The build alone cannot tell: every library has the project's
# root as its include path, so any header of the project is found.
#   scripts/check_includes.sh ROOT FOLDER=ALLOWED,ALLOWED... ...
# Each rule names a folder under ROOT and the folders its files may include from (its own is
# always allowed). Includes in angle brackets (the standard library, Qt, libpng) are not checked.
set -euo pipefail
root=$1
shift
status=0
for rule in "$@"; do
  folder=${rule%%=*}
  allowed=",${rule#*=},${folder},"
  [ -d "$root/$folder" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    included=$(printf '%s' "$rest" | sed -n 's/^[0-9]*:[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p')
    top=${included%%/*}
    # A name without a folder is a header beside the including file.
    [ "$top" = "$included" ] && continue
    case "$allowed" in
      *",$top,"*) ;;
      *)
        echo "${file#"$root"/}:$line: includes \"$included\", but $folder/ may use only ${allowed:1:-1}" >&2
        status=1
        ;;
    esac
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' "$root/$folder" || true)
done
[ $status -eq 0 ] && echo "every core folder includes only what its library declares"
exit $status
