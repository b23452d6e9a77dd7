#!/usr/bin/env bash
# Builds the .deb from the build folder and puts it through the checks Debian and the desktops
# apply to a package, as a distribution would:
#   debian_checks.sh BUILD_DIR
# - lintian: no error and no warning (what is overridden carries its reason in the package);
# - appstreamcli validate (offline) on the AppStream metadata, desktop-file-validate on the
#   desktop entry, both as installed by the package;
# - man --warnings on both manual pages as installed: groff says nothing, and shp-tool's page
#   holds a section for every command 'shp-tool --help' lists.
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/shp-debian-checks.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  echo "FAILED: cpack could not build the package" >&2
  exit 1
}
deb=$(find "$work" -maxdepth 1 -name 'shp-editor_*.deb')
[ -n "$deb" ] || { echo "FAILED: cpack made no shp-editor_*.deb" >&2; exit 1; }
echo "package: $(basename "$deb")"

# Tags of every level are shown, so that what lintian merely remarks on is seen too; only errors
# and warnings fail (and lintian's own failure to run).
status=0
lintian --fail-on error,warning --display-level '>=pedantic' --tag-display-limit 0 "$deb" \
  >"$work/lintian.txt" 2>&1 || status=$?
cat "$work/lintian.txt"
[ "$status" -eq 0 ] || fail "lintian fails the package (status $status)"

root="$work/root"
dpkg-deb -x "$deb" "$root"
share="$root/usr/share"

metainfo=$(find "$share/metainfo" -name '*.metainfo.xml' 2>/dev/null)
if [ -z "$metainfo" ]; then
  fail "no AppStream metadata in usr/share/metainfo"
else
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate refuses $metainfo"
  grep -qF '<launchable type="desktop-id">shp-editor.desktop</launchable>' "$metainfo" ||
    fail "the AppStream metadata does not name the desktop entry"
  [ -f "$share/applications/shp-editor.desktop" ] || fail "the desktop entry is not packaged"
fi
desktop-file-validate "$share/applications/shp-editor.desktop" ||
  fail "desktop-file-validate refuses the desktop entry"

for program in shp-editor shp-tool; do
  page="$share/man/man1/$program.1.gz"
  if [ ! -f "$page" ]; then
    fail "the manual page $program(1) is not packaged"
    continue
  fi
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/$program.txt" \
    2>"$work/$program.warnings" || fail "man cannot show $program(1)"
  if [ -s "$work/$program.warnings" ]; then
    cat "$work/$program.warnings" >&2
    fail "man --warnings complains about $program(1)"
  fi
done
if [ -f "$work/shp-tool.txt" ]; then
  commands=$("$root/usr/bin/shp-tool" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF > 1 { print $1 }')
  [ -n "$commands" ] || fail "shp-tool --help lists no commands"
  for command in $commands; do
    grep -qE "^   shp-tool $command\$" "$work/shp-tool.txt" ||
      fail "shp-tool(1) has no section for the command \"$command\""
  done
fi

for file in copyright changelog.gz; do
  [ -f "$share/doc/shp-editor/$file" ] || fail "usr/share/doc/shp-editor/$file is not packaged"
done
grep -qx 'License: Expat' "$share/doc/shp-editor/copyright" 2>/dev/null ||
  fail "the copyright file does not give the MIT (Expat) licence"

[ "$failures" -eq 0 ] || exit 1
echo "lintian, appstreamcli, desktop-file-validate and man accept the package"
