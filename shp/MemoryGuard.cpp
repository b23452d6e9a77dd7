#include "shp/MemoryGuard.h"

#include <unistd.h>

#include <sstream>

#include "shp/Errors.h"

uint64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

uint64_t CanvasBytesNeeded(int64_t frameCount, int64_t width, int64_t height) {
  if (frameCount <= 0 || width <= 0 || height <= 0) return 0;
  // At most 32767^3, which fits 64 bits with room to spare.
  return static_cast<uint64_t>(frameCount) * static_cast<uint64_t>(width) *
         static_cast<uint64_t>(height);
}

void CheckCanvasesFit(const std::string& fileName, int64_t frameCount, int64_t width, int64_t height) {
  const uint64_t needed = CanvasBytesNeeded(frameCount, width, height);
  const uint64_t available = PhysicalMemoryBytes();
  if (available == 0 || needed <= available) return;
  std::ostringstream message;
  message << "Cannot open \"" << fileName << "\": its " << frameCount << " frames of " << width
          << " x " << height << " pixels would need " << needed / (1024 * 1024)
          << " MiB of memory, more than this machine's " << available / (1024 * 1024) << " MiB.";
  throw EOutOfMemoryGuard(message.str());
}
