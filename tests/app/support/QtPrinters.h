#pragma once
// How a failing comparison in the window tests shows Qt's geometry and colours: a rectangle by
// its place and size, a colour by its components, instead of a dump of their bytes. The build
// puts this header in front of every window test file, so each type prints the same way in all
// of them.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <ostream>

// "(x, y)"
inline void PrintTo(const QPoint& point, std::ostream* os) {
  *os << "(" << point.x() << ", " << point.y() << ")";
}

// "width x height"
inline void PrintTo(const QSize& size, std::ostream* os) {
  *os << size.width() << " x " << size.height();
}

// "(left, top) width x height", as the window's layout gives places and sizes.
inline void PrintTo(const QRect& rect, std::ostream* os) {
  *os << "(" << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}

// "rgb(r, g, b)", with the alpha when the colour is not opaque.
inline void PrintTo(const QColor& colour, std::ostream* os) {
  *os << "rgb(" << colour.red() << ", " << colour.green() << ", " << colour.blue();
  if (colour.alpha() != 255) *os << ", alpha " << colour.alpha();
  *os << ")";
}
