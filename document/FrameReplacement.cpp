#include "document/FrameReplacement.h"

#include <algorithm>
#include <new>
#include <sstream>
#include <utility>

#include "shp/Errors.h"

TFrameReplacement::TFrameReplacement(const std::string& fileName, std::size_t documentFrames,
                                     int count, int width, int height, const TDecodedImage& decoded,
                                     const TMakeBlank& makeBlank, const TTailOf& tailOf)
    : width_(width), height_(height), count_(std::max(count, 0)) {
  const std::size_t frames = count > 0 ? static_cast<std::size_t>(count) : 0;
  // A decoded canvas is used only if it has the frame size; anything else would break the rule
  // that every frame of a document has the same size, so such a frame is left blank.
  const int columns = std::max(width, 0);
  const int rows = std::max(height, 0);
  try {
    next_.resize(frames);
    for (std::size_t i = documentFrames; i < frames; ++i)
      next_[i] = std::make_unique<T_SHP_Canvas>();
    pixels_.reserve(frames);
    for (std::size_t i = 0; i < frames; ++i) {
      T_SHP_Canvas* image = decoded(static_cast<int>(i));
      if (image != nullptr && image->Width() == columns && image->Height() == rows) {
        // A swap leaves the reader an empty but sound canvas.
        pixels_.emplace_back();
        std::swap(pixels_.back(), *image);
      } else {
        pixels_.push_back(makeBlank(width, height));
        if (tailOf) pixels_.back().SetHeaderTail(tailOf(static_cast<int>(i)));
      }
    }
  } catch (const std::bad_alloc&) {
    std::ostringstream message;
    message << "Cannot open \"" << fileName << "\": there is not enough memory for its " << count
            << " frames of " << width << " x " << height << " pixels.";
    throw EOutOfMemoryGuard(message.str());
  }
}

void TFrameReplacement::ApplyTo(TFrameList& frames) noexcept {
  const std::size_t kept = std::min(frames.size(), next_.size());
  for (std::size_t i = 0; i < kept; ++i) next_[i] = std::move(frames[i]);
  // The canvases beyond the new count stay in the old list and are released with it.
  frames.swap(next_);
  for (std::size_t i = 0; i < frames.size(); ++i) std::swap(*frames[i], pixels_[i]);
}
