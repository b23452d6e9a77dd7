#pragma once
// Replacing a document's frames with those of a newly read file, all or nothing. Everything that
// can fail (memory for new canvas objects and for the blank frames of images that did not decode)
// happens while the replacement is made; putting it in place cannot fail. A load that runs out of
// memory therefore leaves the open document exactly as it was.
//
// Pixels are never copied: a decoded canvas is moved out of the reader and its storage swapped
// into the document's canvas object, so a load needs the file plus one set of canvases. The
// document's canvas objects themselves are kept (an open reference to a frame stays good), and
// those beyond a smaller new count are released.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shp/Canvas.h"

using TFrameList = std::vector<std::unique_ptr<T_SHP_Canvas>>;

class TFrameReplacement {
 public:
  // The decoded canvas of image i, or nullptr when the image is not valid. The replacement takes
  // the canvas's pixels and leaves it empty (0 x 0).
  using TDecodedImage = std::function<T_SHP_Canvas*(int index)>;
  // Makes the blank (all 0) canvas of an image that did not decode. Tests replace it to run out of
  // memory on purpose.
  using TMakeBlank = std::function<T_SHP_Canvas(int width, int height)>;

  static T_SHP_Canvas MakeBlank(int width, int height) { return T_SHP_Canvas(width, height); }
  // The header tail of image i, for a frame left blank; a decoded canvas carries its own.
  using TTailOf = std::function<TImageHeaderTail(int index)>;

  // Prepares count frames of width x height for a document that holds documentFrames canvases.
  // Throws EOutOfMemoryGuard, naming the file, when memory runs out; nothing else is touched then.
  // A blank frame gets its image's header tail from tailOf, when it is given.
  TFrameReplacement(const std::string& fileName, std::size_t documentFrames, int count, int width,
                    int height, const TDecodedImage& decoded,
                    const TMakeBlank& makeBlank = &TFrameReplacement::MakeBlank,
                    const TTailOf& tailOf = nullptr);

  // Puts the new frames in place. frames must still hold the documentFrames canvases it held when
  // the replacement was made. The old pixels end up in this object and go with it.
  void ApplyTo(TFrameList& frames) noexcept;

  // The new document's frame size and count, as the replacement was asked for them (a negative
  // size is kept as it was given; its frames have no pixels).
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return count_; }

  // How many of the frames are blank because the file's image could not be decoded (or was cut
  // off): saving them writes blank frames in place of pictures the file still holds.
  int Undecoded() const { return undecoded_; }
  void NoteUndecoded(int count) { undecoded_ = count; }

 private:
  int width_ = 0;
  int height_ = 0;
  int count_ = 0;
  int undecoded_ = 0;
  // The document's frame list to be: empty where the document's own canvas object is kept.
  TFrameList next_;
  // The pixels of each new frame, swapped into its canvas object.
  std::vector<T_SHP_Canvas> pixels_;
};
