#pragma once
// The one way between a sprite file and a document. The editor, shp-tool and the fuzz targets load
// and save through here and nowhere else, so what the tool says about a file is what the editor
// does with it.
//
// Load, in this order: the reader reads the file and decodes every image (it refuses a file it
// cannot read, one shorter than its header, a negative image count, and frames that could never
// fit in the memory available); a file with images whose frames cannot be sized is refused; every
// image that did not decode becomes a blank frame (and is counted, so that callers can warn before
// such a document is saved over its file); every frame keeps its image header's tail; the frames
// are made in full before anything of the document is touched. A load that fails, whatever the
// reason, therefore changes nothing, and its failure names the file.
//
// Save: the writer's view of the document, every frame cropped to its content and stored raw,
// through the safe replace.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/FrameReplacement.h"
#include "shp/SHP_TS.h"
#include "shp/ShpWriter.h"

// A document of its own, for programs without a window: the shared frame size (the file's, as it
// was given) and one canvas per frame.
struct TSprite {
  int32_t Width = 0;
  int32_t Height = 0;
  TFrameList Frames;
  // Images of the file that could not be decoded and are blank frames here.
  int Undecoded = 0;

  int32_t FrameCount() const { return static_cast<int32_t>(Frames.size()); }
};

// Loads fileName for a document that holds framesInPlace canvases now. The result holds the new
// frames, ready to be put in place with ApplyTo; the document's own canvas objects are kept there
// (a reference to one stays good) and those beyond the new count are released. Throws EInOutError,
// EFormatError, ERangeError or EOutOfMemoryGuard, each naming the file; nothing is changed then.
TFrameReplacement LoadSpriteFile(const std::string& fileName, std::size_t framesInPlace);

// The whole load into a document of its own; bytes already in memory are named nameForMessages in
// failures.
TSprite LoadSprite(const std::string& fileName);
TSprite LoadSprite(const std::vector<uint8_t>& bytes, const std::string& nameForMessages);

// The writer's view of a document of frames of width x height: the frames in order.
TShpDocumentView WriterViewOf(int32_t width, int32_t height, const TFrameList& frames);
TShpDocumentView WriterViewOf(const TSprite& sprite);

// Writes the document to path. A document the format cannot hold is refused (ERangeError) before
// anything is touched, and a failed write leaves the file that was there before as it was
// (EInOutError); both name the file.
void SaveSprite(const std::string& path, int32_t width, int32_t height, const TFrameList& frames);
void SaveSprite(const std::string& path, const TSprite& sprite);

// The bytes a save writes, in memory.
std::vector<uint8_t> SpriteBytes(const TSprite& sprite);
