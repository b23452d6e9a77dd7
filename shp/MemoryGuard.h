#pragma once
// A file can claim far more frames than it holds: 32767 images of 32767 x 32767 pixels in a few
// bytes. Before canvases are made for a file, what they need is compared with the machine's
// physical memory, so a hostile file is refused with a message instead of exhausting memory.
#include <cstdint>
#include <string>

// Physical memory of the machine in bytes (0 when it cannot be told).
uint64_t PhysicalMemoryBytes();

// Bytes that frameCount canvases of width x height need (0 for non-positive sizes).
uint64_t CanvasBytesNeeded(int64_t frameCount, int64_t width, int64_t height);

// Throws EOutOfMemoryGuard, naming the file, the frame count, the canvas size and the memory
// needed, when the canvases cannot fit in the machine's physical memory.
void CheckCanvasesFit(const std::string& fileName, int64_t frameCount, int64_t width, int64_t height);
