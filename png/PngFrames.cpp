/*
 * Writes a sprite's frames as numbered PNG files and reads PNG files back as frames. Writing makes
 * the folder, then encodes and replaces one file at a time, so a failure leaves the files already
 * written in place. Reading goes over the list twice: ReadPngFrames checks the sizes in the
 * headers, then ReadFramesOfSize decodes the pixels with one shared matcher and checks each size
 * again, since a file can change in between.
 */
#include "png/PngFrames.h"

#include <cstdio>
#include <filesystem>

#include "base/Quoted.h"
#include "png/PngImage.h"
#include "shp/Errors.h"
#include "shp/SafeReplace.h"

namespace fs = std::filesystem;

namespace {

void MakeFolder(const std::string& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // A folder that already exists is no error; the second test catches a path that exists as
  // something else.
  if (error || !fs::is_directory(folder))
    throw EInOutError("Cannot write into " + Quoted(folder) + ": " +
                      (error ? error.message() : std::string("it is not a folder")) + ".");
}

std::string SizeText(int64_t width, int64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::string FramePngName(int index) {
  char name[32];
  // Four digits are a minimum: 12 gives frame_0012.png and 10000 gives frame_10000.png.
  std::snprintf(name, sizeof name, "frame_%04d.png", index);
  return name;
}

std::vector<std::string> FramePngPaths(const std::string& folder, int frameCount) {
  std::vector<std::string> paths;
  for (int i = 0; i < frameCount; ++i)
    paths.push_back((fs::path(folder) / FramePngName(i)).string());
  return paths;
}

void WriteFramePngs(const std::string& folder, const TShpDocumentView& sprite,
                    const std::array<TColor, 256>& colours) {
  MakeFolder(folder);
  const std::vector<std::string> targets =
      FramePngPaths(folder, static_cast<int>(sprite.Frames.size()));
  for (std::size_t i = 0; i < targets.size(); ++i) {
    std::vector<uint8_t> png;
    try {
      // The encoder is given no file name, so the handler below adds the target to its message.
      png = EncodeIndexedPng(*sprite.Frames[i], colours);
    } catch (const EPngError& failure) {
      throw EPngError("Cannot make " + Quoted(targets[i]) + ": " + failure.what() + ".");
    }
    ReplaceFileSafely(targets[i],
                      [&png](const TByteSink& write) { write(png.data(), png.size()); });
  }
}

std::vector<T_SHP_Canvas> ReadPngFrames(const std::vector<std::string>& files, int width,
                                        int height, const std::array<TColor, 256>& colours,
                                        TColourOptions options) {
  // The headers first: a file that cannot become a frame is refused before any pixel is read.
  for (const std::string& file : files) {
    const TPngHeader header = ReadPngHeader(file);
    // Clamping before the cast keeps a negative size from turning into a huge unsigned one, such
    // as -1 into 4294967295.
    if (header.Width != static_cast<uint32_t>(std::max(width, 0)) ||
        header.Height != static_cast<uint32_t>(std::max(height, 0)))
      throw EPngError(Quoted(file) + " is " + SizeText(header.Width, header.Height) +
                      " pixels, but the sprite's frames are " + SizeText(width, height) +
                      " pixels.");
  }
  TColourMatcher matcher(colours, options);
  return ReadFramesOfSize(files, width, height, &matcher);
}

std::vector<T_SHP_Canvas> ReadFramesOfSize(const std::vector<std::string>& files, int width,
                                           int height, TColourMatcher* matcher) {
  std::vector<T_SHP_Canvas> frames;
  frames.reserve(files.size());
  for (const std::string& file : files) {
    frames.push_back(ReadPngAsFrame(file, matcher));
    // A throw here discards the frames read so far along with the local vector, so the caller
    // never gets a partial list.
    if (frames.back().Width() != width || frames.back().Height() != height)
      throw EPngError(Quoted(file) + " changed while it was being read.");
  }
  return frames;
}
