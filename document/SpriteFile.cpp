/*
 * Turns a sprite file or its bytes into frames, and frames back into either. Both ways of loading
 * meet in MakeFrames, which empties a filled reader of its canvases; SpriteOf then moves the
 * result into a standalone sprite. Saving goes through WriterViewOf, whose view only points at the
 * canvases, so the frame list must outlive it.
 */
#include "document/SpriteFile.h"

#include "document/FrameSize.h"

namespace {

// Everything of a load after the reader: the frame-size rule, then the frames, each decoded
// canvas moved out of the reader and a blank one for every image that did not decode.
TFrameReplacement MakeFrames(TSHP_TS& reader, const std::string& fileName,
                             std::size_t framesInPlace) {
  const int count = reader.ImageCount();
  const int width = reader.Width();
  const int height = reader.Height();
  // Comes first because the replacement matches canvases against a negative size as if it were 0
  // instead of refusing it.
  CheckFrameSize(fileName, count, width, height);
  // The callbacks run only inside this constructor, so the result stays good after the reader is
  // gone.
  TFrameReplacement frames(
      fileName, framesInPlace, count, width, height,
      [&reader](int i) -> T_SHP_Canvas* { return reader.IsValid(i) ? &reader.Image(i) : nullptr; },
      &TFrameReplacement::MakeBlank, [&reader](int i) { return reader.HeaderTailOf(i); });
  frames.NoteUndecoded(reader.UndecodedCount());
  return frames;
}

TSprite SpriteOf(TFrameReplacement&& frames) {
  TSprite sprite;
  sprite.Width = frames.Width();
  sprite.Height = frames.Height();
  sprite.Undecoded = frames.Undecoded();
  // The sprite's list is empty here, so the replacement must be made for 0 canvases in place; made
  // for 2, its first two entries would stay null and be dereferenced.
  frames.ApplyTo(sprite.Frames);
  return sprite;
}

}  // namespace

TFrameReplacement LoadSpriteFile(const std::string& fileName, std::size_t framesInPlace) {
  TSHP_TS reader;
  reader.LoadFromFile(fileName);
  return MakeFrames(reader, fileName, framesInPlace);
}

TSprite LoadSprite(const std::string& fileName) { return SpriteOf(LoadSpriteFile(fileName, 0)); }

TSprite LoadSprite(const std::vector<uint8_t>& bytes, const std::string& nameForMessages) {
  TSHP_TS reader;
  reader.LoadFromBytes(bytes, nameForMessages);
  return SpriteOf(MakeFrames(reader, nameForMessages, 0));
}

TShpDocumentView WriterViewOf(int32_t width, int32_t height, const TFrameList& frames) {
  TShpDocumentView view;
  view.Width = width;
  view.Height = height;
  view.Frames.reserve(frames.size());
  for (const auto& frame : frames) view.Frames.push_back(frame.get());
  return view;
}

TShpDocumentView WriterViewOf(const TSprite& sprite) {
  return WriterViewOf(sprite.Width, sprite.Height, sprite.Frames);
}

void SaveSprite(const std::string& path, int32_t width, int32_t height, const TFrameList& frames) {
  SaveShpFile(path, WriterViewOf(width, height, frames));
}

void SaveSprite(const std::string& path, const TSprite& sprite) {
  SaveSprite(path, sprite.Width, sprite.Height, sprite.Frames);
}

std::vector<uint8_t> SpriteBytes(const TSprite& sprite) {
  return BuildShpBytes(WriterViewOf(sprite));
}
