#pragma once
// Writing a sprite as an SHP (TS) file. Every frame is cropped to its content box and stored raw:
//   file header    Reserved 0, Width, Height, NumImages (low 16 bits each)
//   image headers  one per frame in frame order: X, Y, CX, CY of the content box, Compression 0,
//                  the frame's header tail (bytes 12 to 19, 0s for a frame not read from a file),
//                  Offset (frames without content: 0, 0, 0, 0 and no data)
//   pixel data     each frame's box row by row, back to back from offset 8 + 24 * frames
// The same bytes are written whatever the file is called.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shp/Canvas.h"
#include "shp/ContentBounds.h"
#include "shp/Errors.h"
#include "shp/SafeReplace.h"
#include "shp/ShpLayout.h"

// The document as the writer sees it: the shared frame size and the frames in order. A frame
// pointer may be null; such a frame is written as one without content.
struct TShpDocumentView {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<const T_SHP_Canvas*> Frames;
};

// The refusals of every SHP (TS) writer, each an ERangeError saying why. The fields are 16 bits
// wide: more than kShpFieldLimit frames, or a frame size outside 16 bits, would be read back as a
// different sprite.
void CheckShpStorable(std::size_t frameCount, int32_t width, int32_t height);
// A file longer than kShpMaxFileSize bytes, which its offsets cannot address.
void CheckShpFileSize(uint64_t size);

// A refusal reworded to name the file the document was to be saved as.
ERangeError CannotSave(const std::string& path, const ERangeError& refusal);

// The content box of every frame in order; a null frame gets the empty box {}.
std::vector<TRect> ContentBoxes(const TShpDocumentView& document);

// The header tail of every frame in order; a null frame gets 0s.
std::vector<TImageHeaderTail> HeaderTails(const TShpDocumentView& document);

// Everything about the file that is known before a pixel is written: its header and image-header
// bytes, the box of each frame and the file's length.
struct TShpLayout {
  std::vector<uint8_t> Headers;  // the 8-byte file header and the 24-byte image headers
  std::vector<TRect> Boxes;
  uint64_t FileSize = 0;
};

// Lays out a file for frames of the given boxes and header tails (none given: 0s for every
// frame). Throws ERangeError, saying why, for a document the format cannot hold: more than
// kShpFieldLimit frames, a frame size outside 16 bits, or data that would pass kShpMaxFileSize
// bytes. Sizes are counted in 64 bits, so nothing wraps.
TShpLayout PlanShpLayout(int32_t width, int32_t height, std::vector<TRect> boxes,
                         const std::vector<TImageHeaderTail>& tails = {});

// The layout of a document: the content box of every frame, then PlanShpLayout.
TShpLayout PlanShpLayout(const TShpDocumentView& document);

// Hands the file's bytes to sink: the headers in one piece, then the pixel data in chunks of
// about a mebibyte. The layout must have been planned for this document.
void EmitShpBytes(const TShpLayout& layout, const TShpDocumentView& document,
                  const TByteSink& sink);

// The whole file in memory.
std::vector<uint8_t> BuildShpBytes(const TShpDocumentView& document);

// Writes the document to path through ReplaceFileSafely: a document that cannot be stored is
// refused (ERangeError naming the file) before anything is touched, and a failed write leaves
// the file that was there before untouched (EInOutError naming the file and the reason).
void SaveShpFile(const std::string& path, const TShpDocumentView& document);
