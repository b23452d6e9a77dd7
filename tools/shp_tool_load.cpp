// Loading a sprite for shp-tool with the editor's own rules, so that the tool refuses exactly the
// files the editor refuses, with the same words.
#include <string>

#include "document/FrameSize.h"
#include "tools/shp_tool.h"

TLoadedSprite::TLoadedSprite(const std::string& fileName) {
  reader_.LoadFromFile(fileName);
  count_ = reader_.ImageCount();
  width_ = reader_.Width();
  height_ = reader_.Height();
  CheckFrameSize(fileName, count_, width_, height_);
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
