#pragma once
// What reading a PNG as a frame costs in memory, checked before anything is made for it: a file of
// a few hundred bytes can claim 32767 x 32767 pixels, and is refused with a message when its frame
// and the buffers of its read cannot fit in the memory available, instead of exhausting it.
#include <cstdint>
#include <string>

#include "png/PngImage.h"

// Bytes a read of a width x height PNG needs at once: the frame's canvas (a byte a pixel), one
// decoded row of four bytes a pixel, libpng's two rows of up to eight bytes a pixel (the row read
// and the one before it, which the row filters refer to), and libpng's own working memory.
uint64_t PngReadBytesNeeded(uint32_t width, uint32_t height);

// Throws EPngError naming the file, its size and the memory it would need when a read of the PNG
// whose header is `header` cannot fit in the memory available now.
void CheckPngReadFits(const std::string& fileName, const TPngHeader& header);
