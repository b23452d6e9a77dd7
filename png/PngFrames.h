#pragma once
// Frames to and from PNG files, the same for the editor and shp-tool: every frame of a sprite
// written to a folder as frame_0000.png, frame_0001.png, ..., and PNG files read in as frames of
// a sprite's size.
#include <array>
#include <string>
#include <vector>

#include "palette/Colour.h"
#include "palette/ColourMatcher.h"
#include "shp/Canvas.h"
#include "shp/ShpWriter.h"

// The name of frame `index`'s image in an exported folder: frame_0000.png, frame_0001.png, ...
std::string FramePngName(int index);

// Where each frame of a sprite of `frameCount` frames goes in `folder`.
std::vector<std::string> FramePngPaths(const std::string& folder, int frameCount);

// Writes every frame of the sprite into `folder` (made if need be) as an 8-bit indexed PNG of
// the full canvas whose pixel values are the frame's indices, coloured with `colours`, index 0
// transparent. Each file is replaced only once its new bytes are complete. The frames must hold
// pixels. Throws EInOutError or EPngError naming the folder or file that failed.
void WriteFramePngs(const std::string& folder, const TShpDocumentView& sprite,
                    const std::array<TColor, 256>& colours);

// Reads the PNGs, in order, as frames of width x height: indexed images keep their indices;
// truecolour and greyscale ones take the colours of `colours` (see TColourMatcher), one matcher
// for them all. All or nothing: every header is checked before any pixel is read, and a file that
// cannot be read, is not a PNG or has another size is refused with EPngError naming it.
std::vector<T_SHP_Canvas> ReadPngFrames(const std::vector<std::string>& files, int width,
                                        int height, const std::array<TColor, 256>& colours,
                                        TColourOptions options = {});

// Reads the PNGs, in order, as frames, each through ReadPngAsFrame with `matcher` (null: indexed
// images only). For callers that have checked every header against width x height already; a file
// that comes out another size changed since, and is refused with EPngError naming it.
std::vector<T_SHP_Canvas> ReadFramesOfSize(const std::vector<std::string>& files, int width,
                                           int height, TColourMatcher* matcher);
