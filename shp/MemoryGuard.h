#pragma once
// A file can claim far more frames than it holds: 32767 images of 32767 x 32767 pixels in a few
// bytes. Before canvases are made for a file, what they need is compared with the memory the
// machine has available, so a hostile file is refused with a message instead of exhausting memory.
// Physical memory alone is not a safe bound: a file claiming nearly all of it would be accepted,
// and the system would end the editor part way through making blank frames.
#include <cstdint>
#include <string>

// Physical memory of the machine in bytes (0 when it cannot be told).
uint64_t PhysicalMemoryBytes();

// Memory that can be had now without pushing other memory out, in bytes: the system's own
// estimate (MemAvailable), else the physical memory, else 0 when neither can be told.
uint64_t AvailableMemoryBytes();

// Bytes that frameCount canvases of width x height need (0 for non-positive sizes).
uint64_t CanvasBytesNeeded(int64_t frameCount, int64_t width, int64_t height);

// Throws EOutOfMemoryGuard, naming the file, the frame count, the canvas size and the memory
// needed, when the canvases cannot fit in the memory available.
void CheckCanvasesFit(const std::string& fileName, int64_t frameCount, int64_t width,
                      int64_t height);
