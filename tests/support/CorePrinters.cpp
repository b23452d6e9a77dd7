#include "tests/support/CorePrinters.h"

#include <algorithm>

#include "tests/support/ShpFixture.h"

void PrintTo(const TRect& rect, std::ostream* os) {
  *os << "(" << rect.Left << ", " << rect.Top << ")-(" << rect.Right << ", " << rect.Bottom << ")";
}

void PrintTo(const T_SHP_Canvas& canvas, std::ostream* os) {
  // Enough to see a small fixture whole and where a large frame goes wrong near its corner,
  // without pages of output for a 2048 x 2048 frame.
  constexpr int kShown = 48;
  *os << canvas.Width() << " x " << canvas.Height();
  if (!canvas.HasPixels()) return;
  const int width = std::min(canvas.Width(), kShown);
  const int height = std::min(canvas.Height(), kShown);
  T_SHP_Canvas corner(width, height);
  for (int x = 0; x < width; ++x) std::copy_n(canvas[x], height, corner[x]);
  if (width < canvas.Width() || height < canvas.Height())
    *os << ", its top left " << width << " x " << height << ":";
  *os << "\n" << CanvasText(corner);
}
