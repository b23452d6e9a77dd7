#pragma once
// The same cells as the core's rectangle (its edges) and as Qt's (its corner and size).
#include <QRect>

#include "base/Rect.h"

inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
inline TRect ToTRect(const QRect& r) {
  return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}
