/*
 * Stops a load whose frames could not be sized.
 */
#include "document/FrameSize.h"

#include "shp/Errors.h"

void CheckFrameSize(const std::string& fileName, int count, int width, int height) {
  if (count <= 0) return;
  // 0 x -5 passes, having no columns; 1 x -5 throws.
  if (width < 0 || (height < 0 && width > 0)) {
    throw ERangeError("Cannot open \"" + fileName + "\": its frames are " + std::to_string(width) +
                      " x " + std::to_string(height) +
                      " pixels, and a frame cannot have a negative size.");
  }
}
