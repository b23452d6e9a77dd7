#pragma once
// Sprites made in code for the benchmarks: files shaped like real ones (a figure on a transparent
// margin, every other frame run-length encoded) and frames filled with one index.
#include <cstdint>
#include <string>
#include <vector>

#include "shp/Canvas.h"
#include "tests/support/TempDir.h"

// The bytes of an SHP (TS) file of `frames` frames of width x height. Each frame holds a disc of
// varied indices with transparent stripes through it, so raw frames are cropped a little and
// run-length frames hold runs of both kinds. Even frames are stored raw, odd ones run-length.
std::vector<uint8_t> BenchSpriteBytes(int frames, int width, int height);

// The pixels frame i of BenchSpriteBytes decodes to.
T_SHP_Canvas BenchSpriteFrame(int frame, int width, int height);

// Bytes that `frames` canvases of width x height hold.
uint64_t CanvasBytes(int frames, int width, int height);

// A square frame of side x side holding `index` everywhere.
T_SHP_Canvas FrameOfOneIndex(int side, uint8_t index);

// The benchmarks' files live in a temporary folder removed with its contents, as the tests' do.
using TBenchFolder = TTempDir;

// The size of a file in bytes. Throws std::runtime_error.
int64_t FileBytes(const std::string& path);

// The whole of a file, read the plain way: open, one read, close. Throws std::runtime_error.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// The least a safe save of `bytes` to `target` costs the file system: a new file `temporary`,
// written, flushed to the disk, renamed over the target, then `folder` flushed. The baseline of
// the save benchmarks.
void ReplaceWithPlainWrite(const std::vector<uint8_t>& bytes, const std::string& temporary,
                           const std::string& target, const std::string& folder);
