#pragma once
// Writing a sprite as the game's own files are mostly stored: every frame cropped to its content
// box, as Save As crops it, and stored in whichever of raw and run-length data is smaller (raw
// when both are the same size). The editor's Save As always stores raw frames; this is what
// shp-tool offers with --compress.
//
// Run-length lines are as short as the reader's grammar allows: a line is its 2-byte length, one
// byte per non-transparent pixel, two bytes (zero, count) per run of up to 255 transparent pixels,
// and nothing for the transparent pixels that end a row, which the reader leaves at 0 anyway.
// Every frame reads back to exactly the pixels it was written from.
#include <cstdint>
#include <string>
#include <vector>

#include "shp/ImageEncoding.h"
#include "shp/ShpWriter.h"

// The frames of document encoded as above, in frame order; frames without content get an empty
// box and no data.
std::vector<TEncodedImage> EncodeFramesCompressed(const TShpDocumentView& document);

// The whole file in memory. Throws ERangeError, saying why, for a document the format cannot hold
// (more than 32767 frames, a frame size outside 16 bits, more than 2^31 - 1 bytes).
std::vector<uint8_t> BuildCompressedShpBytes(const TShpDocumentView& document);

// Writes the file to path through ReplaceFileSafely, with the same refusals and the same
// guarantees as SaveShpFile: nothing is touched for a document that cannot be stored, and a failed
// write leaves the file that was there before untouched.
void SaveCompressedShpFile(const std::string& path, const TShpDocumentView& document);
