// Loading a sprite for shp-tool with the editor's own rules, so that the tool refuses exactly the
// files the editor refuses, with the same words.
#include <string>

#include "shp/Errors.h"
#include "tools/shp_tool.h"

TLoadedSprite::TLoadedSprite(const std::string& fileName) {
  reader_.LoadFromFile(fileName);
  count_ = reader_.ImageCount();
  width_ = reader_.Width();
  height_ = reader_.Height();
  // With no columns the height sizes nothing, so only a negative width, or a negative height
  // under a positive width, leaves frames that cannot be made.
  if (count_ > 0 && (width_ < 0 || (height_ < 0 && width_ > 0))) {
    throw ERangeError("Cannot open \"" + fileName + "\": its frames are " + std::to_string(width_) +
                      " x " + std::to_string(height_) +
                      " pixels, and a frame cannot have a negative size.");
  }
  for (int i = 0; i < count_; ++i) {
    if (!reader_.IsValid(i)) {
      blank_.Reset(width_, height_);
      break;
    }
  }
}

const T_SHP_Canvas& TLoadedSprite::Frame(int index) const {
  return reader_.IsValid(index) ? reader_.Image(index) : blank_;
}
