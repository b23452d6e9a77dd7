#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses what was installed, as a user would:
#   install_test.sh BUILD_DIR PROBE_PLUGIN_DIR
# - every installed file is where the editor and the desktop look for it;
# - the installed shp-tool describes the installed sample sprite;
# - the installed editor, started through bin/ on Qt's offscreen platform, shows its first open
#   dialog in its own folder with the installed palettes in the selector (so it found its INI
#   file through the link). A style plugin reports the dialog and ends the editor there.
set -euo pipefail
build=$1
probe=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/shp-install-test.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  cat "$prefix.log" >&2
  rm -f "$prefix.log"
  fail "cmake --install"
}
rm -f "$prefix.log"

program="$prefix/lib/shp-editor"
for file in bin/shp-tool lib/shp-editor/shp-editor lib/shp-editor/shp-editor.ini \
  lib/shp-editor/palettes.pal lib/shp-editor/demo.shp share/applications/shp-editor.desktop \
  share/icons/hicolor/scalable/apps/shp-editor.svg share/mime/packages/shp-editor.xml \
  share/metainfo/invalid.developers.shp_editor.metainfo.xml share/man/man1/shp-editor.1.gz \
  share/man/man1/shp-tool.1.gz share/doc/shp-editor/copyright share/doc/shp-editor/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -L "$prefix/bin/shp-editor" ] || fail "bin/shp-editor is not a link"
[ "$(readlink -f "$prefix/bin/shp-editor")" = "$(readlink -f "$program/shp-editor")" ] ||
  fail "bin/shp-editor leads to $(readlink -f "$prefix/bin/shp-editor")"
[ -x "$prefix/bin/shp-tool" ] && [ -x "$program/shp-editor" ] || fail "programs not executable"

desktop="$prefix/share/applications/shp-editor.desktop"
for line in "Exec=shp-editor %f" "Icon=shp-editor" "Categories=Graphics;2DGraphics;" \
  "MimeType=image/x-shp-ts;"; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks \"$line\""
done
grep -qF '<glob pattern="*.shp"/>' "$prefix/share/mime/packages/shp-editor.xml" ||
  fail "the MIME entry does not claim *.shp"
if command -v update-mime-database >/dev/null; then
  # Quiet: it only remarks that a temporary prefix is not among the folders searched for MIME data.
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database refused the entry"
  grep -qF "image/x-shp-ts:*.shp" "$prefix/share/mime/globs" || fail "*.shp not in the MIME globs"
fi

info=$("$prefix/bin/shp-tool" info "$program/demo.shp") || fail "shp-tool info failed"
echo "$info" | head -1
case "$info" in
  *"SHP (TS) sprite of 64 x 48 pixels, 8 images (8 valid"*) ;;
  *) fail "shp-tool info says: $info" ;;
esac

status=0
report=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
  QT_PLUGIN_PATH="$probe" QT_STYLE_OVERRIDE=shp-first-dialog-probe \
  timeout 60 "$prefix/bin/shp-editor" 2>"$prefix/editor.err") || status=$?
if [ "$status" -ne 0 ]; then
  cat "$prefix/editor.err" >&2
  fail "the editor ended with status $status before its first dialog"
fi
echo "$report"
expected="first dialog: Open SHP file
folder: $(cd "$program" && pwd -P)
palettes: 3, enabled, current \"Rainbow\""
[ "$report" = "$expected" ] || fail "expected:
$expected"
echo "installed and started from $prefix"
