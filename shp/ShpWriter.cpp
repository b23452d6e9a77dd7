/*
 * Saving runs in two phases. Planning crops each frame to its content box, refuses what the format
 * cannot hold and fixes every offset and the total length; emission then streams the headers and
 * the pixels in the same order, so each offset matches the position its data lands at. SaveShpFile
 * finishes planning before it starts to replace the file, and BuildShpBytes sends the same stream
 * into memory. The layout is the only state the two phases share, so it must come from the
 * document being emitted.
 */
#include "shp/ShpWriter.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "base/Quoted.h"
#include "shp/ByteTranspose.h"
#include "shp/Errors.h"
#include "shp/SafeReplace.h"
#include "shp/ShpLayout.h"

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// Negative values pass, because only the loss of bits matters here: 32767 fits, while 32768 would
// read back as -32768.
bool Fits16(int32_t value) {
  return value >= std::numeric_limits<int16_t>::min() &&
         value <= std::numeric_limits<int16_t>::max();
}

}  // namespace

void CheckShpStorable(std::size_t frameCount, int32_t width, int32_t height) {
  // The fields are 16 bits wide: larger values would be written cut down and read back as a
  // different sprite, so such a document is refused rather than stored wrongly.
  if (frameCount > static_cast<std::size_t>(kShpFieldLimit)) {
    std::ostringstream why;
    why << "the sprite has " << frameCount << " frames; an SHP (TS) file holds at most "
        << kShpFieldLimit << ".";
    throw ERangeError(why.str());
  }
  if (!Fits16(width) || !Fits16(height)) {
    std::ostringstream why;
    why << "its frames are " << width << " x " << height
        << " pixels; an SHP (TS) file holds frames of at most " << kShpFieldLimit << " x "
        << kShpFieldLimit << ".";
    throw ERangeError(why.str());
  }
}

// The limit itself is accepted: 2147483647 bytes pass and one more is refused.
void CheckShpFileSize(uint64_t size) {
  if (size > kShpMaxFileSize) {
    std::ostringstream why;
    why << "the file would be " << size << " bytes long, and an SHP (TS) file cannot address more "
        << "than " << kShpMaxFileSize << " bytes.";
    throw ERangeError(why.str());
  }
}

std::vector<TRect> ContentBoxes(const TShpDocumentView& document) {
  std::vector<TRect> boxes;
  boxes.reserve(document.Frames.size());
  for (const T_SHP_Canvas* frame : document.Frames)
    boxes.push_back(frame ? ContentBounds(*frame, document.Width, document.Height) : TRect{});
  return boxes;
}

std::vector<TImageHeaderTail> HeaderTails(const TShpDocumentView& document) {
  std::vector<TImageHeaderTail> tails;
  tails.reserve(document.Frames.size());
  for (const T_SHP_Canvas* frame : document.Frames)
    tails.push_back(frame ? frame->HeaderTail() : TImageHeaderTail{});
  return tails;
}

// Returns the new error instead of throwing it, so the caller writes the throw and the type stays
// ERangeError.
ERangeError CannotSave(const std::string& path, const ERangeError& refusal) {
  return ERangeError("Cannot save " + Quoted(path) + ": " + refusal.what());
}

// For boxes of 10 x 5, empty and 4 x 4, the headers take 8 + 3 * 24 = 80 bytes, the offsets are
// 80, 130 and 130, and the file is 146 bytes long. The boxes come by value because empty ones are
// reset before they move into the layout.
TShpLayout PlanShpLayout(int32_t width, int32_t height, std::vector<TRect> boxes,
                         const std::vector<TImageHeaderTail>& tails) {
  CheckShpStorable(boxes.size(), width, height);
  if (!tails.empty() && tails.size() != boxes.size())
    throw std::logic_error("a header tail is needed for every frame");
  const std::size_t n = boxes.size();
  uint64_t size = ShpImageHeaderAt(n);
  // Widening before the multiplication keeps the sum exact: two boxes of 32767 x 32767 still fit
  // under the limit, three are refused.
  for (const TRect& box : boxes) size += static_cast<uint64_t>(box.Width()) * box.Height();
  CheckShpFileSize(size);

  TShpLayout layout;
  layout.FileSize = size;
  layout.Headers.assign(ShpImageHeaderAt(n), 0);
  WriteShpHeader(layout.Headers.data(), width, height, static_cast<int32_t>(n));
  uint64_t next = ShpImageHeaderAt(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Frames without content are written as no image, wherever their empty box lay.
    if (boxes[i].IsEmpty()) boxes[i] = {};
    const TSHPImageFields fields =
        TSHPImageFields::ForBox(boxes[i], kShpCompressionRaw, static_cast<int64_t>(next));
    WriteShpImageHeader(layout.Headers.data() + ShpImageHeaderAt(i),
                        tails.empty() ? fields : fields.WithTail(tails[i]));
    // Advances by just what EmitShpBytes sends for this frame. An empty box adds nothing, so its
    // header shares its offset with the next frame.
    next += static_cast<uint64_t>(boxes[i].Width()) * boxes[i].Height();
  }
  layout.Boxes = std::move(boxes);
  return layout;
}

TShpLayout PlanShpLayout(const TShpDocumentView& document) {
  return PlanShpLayout(document.Width, document.Height, ContentBoxes(document),
                       HeaderTails(document));
}

void EmitShpBytes(const TShpLayout& layout, const TShpDocumentView& document,
                  const TByteSink& sink) {
  // Only the number of frames is compared. A box that does not fit its canvas shows up later, when
  // the headers and perhaps earlier frames have already gone to the sink.
  if (layout.Boxes.size() != document.Frames.size())
    throw std::logic_error("the file layout was planned for another document");
  sink(layout.Headers.data(), layout.Headers.size());

  // The canvas keeps columns contiguous while the file wants rows, so a band of whole rows is
  // turned from columns into rows in the buffer and sent at once.
  std::vector<uint8_t> band;
  for (std::size_t i = 0; i < layout.Boxes.size(); ++i) {
    const TRect& box = layout.Boxes[i];
    // This skip comes before the null check because a null frame is legal as long as its box is
    // empty.
    if (box.IsEmpty()) continue;
    const T_SHP_Canvas* frame = document.Frames[i];
    if (!frame || !frame->Holds(box))
      throw std::logic_error("a frame's box lies outside its canvas");
    const auto cx = static_cast<std::size_t>(box.Width());
    // A box 300 wide gets bands of 3495 rows; the lower bound of 1 keeps the loop advancing should
    // a row be longer than a chunk.
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, kChunkBytes / cx));
    for (int top = box.Top; top < box.Bottom; top += bandRows) {
      const int rows = std::min(bandRows, box.Bottom - top);
      band.resize(cx * static_cast<std::size_t>(rows));
      // The source starts at row top of column box.Left, with columns frame->Height() bytes apart;
      // the target rows are cx bytes apart, so the crop leaves no gaps.
      TransposeBytes((*frame)[box.Left] + top, frame->Height(), band.data(),
                     static_cast<std::ptrdiff_t>(cx), box.Width(), rows);
      // The next band overwrites this buffer, so a sink must use or copy the bytes before it
      // returns.
      sink(band.data(), band.size());
    }
  }
}

std::vector<uint8_t> BuildShpBytes(const TShpDocumentView& document) {
  const TShpLayout layout = PlanShpLayout(document);
  std::vector<uint8_t> bytes;
  // The planned length is exact, so the inserts below never have to move the bytes.
  bytes.reserve(layout.FileSize);
  EmitShpBytes(layout, document, [&bytes](const uint8_t* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
  });
  return bytes;
}

void SaveShpFile(const std::string& path, const TShpDocumentView& document) {
  TShpLayout layout;
  // Only planning is inside the try: errors from writing already name the path and must not be
  // reworded.
  try {
    layout = PlanShpLayout(document);
  } catch (const ERangeError& refusal) {
    throw CannotSave(path, refusal);
  }
  ReplaceFileSafely(path, [&](const TByteSink& write) { EmitShpBytes(layout, document, write); });
}
