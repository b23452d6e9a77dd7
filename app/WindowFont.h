#pragma once
// The window's font, chosen rather than left to the system. The window was designed around a
// narrow 8-point sans serif that Linux does not have, and what a system substitutes for it is
// usually DejaVu Sans, so much wider that the 33-pixel swatch labels cut "shadow" to "shado".
// Liberation Sans Narrow (Debian's fonts-liberation, installed by set-up) at 11 pixels, the height
// of 8 points on a 96-dpi screen, gives every designed text room in its designed size. A size in
// pixels, not points, keeps it so on every screen, whatever its dots per inch.
#include <QFont>

inline QFont WindowFont() {
  QFont font(QStringLiteral("Liberation Sans Narrow"));
  font.setPixelSize(11);
  return font;
}
