#pragma once
// Drawing the frame view's cells a band of rows at a time, through one small image kept from paint
// to paint. A paint of a large view through one image of its own size allocated that image every
// time and sent every pixel through main memory twice (rendered into it, then read back to be
// drawn), which made its cost swing with whatever else the machine was doing; a band stays in the
// processor's cache between being rendered and being drawn.
#include <QImage>

#include "view/FrameRender.h"

class QPainter;

class TBandPainter {
 public:
  // Renders `cells` of `source`, each zoom x zoom view pixels, and draws them with cell
  // (Left, Top) at view position (Left * zoom, Top * zoom), with the pixel grid over them when
  // `grid` is set. False, with nothing drawn, when no image could be had for a band.
  bool Draw(QPainter& painter, const TRenderSource& source, const TRect& cells, int zoom,
            bool grid = false);

 private:
  QImage band_;
  TRenderScratch scratch_;
};
