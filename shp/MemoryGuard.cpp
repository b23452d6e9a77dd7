/*
 * Weighs the bytes a file's canvases would take, at one byte per pixel, against the memory the
 * system reports, and throws when they exceed it. A zero on either side lets the file through: no
 * need fits anywhere, and an unknown supply refuses nothing.
 */
#include "shp/MemoryGuard.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shp/Errors.h"

uint64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

uint64_t AvailableMemoryBytes() {
  // "MemAvailable:   24276092 kB", one of the lines of /proc/meminfo.
  std::ifstream meminfo("/proc/meminfo");
  const std::string key = "MemAvailable:";
  for (std::string line; std::getline(meminfo, line);) {
    // A line shorter than the key compares unequal, so substr below stays in range.
    if (line.compare(0, key.size(), key) != 0) continue;
    std::istringstream value(line.substr(key.size()));
    uint64_t kib = 0;
    // 24276092 kB becomes 24858718208 bytes. A value that does not parse lets the loop run on,
    // ending in the physical memory.
    if (value >> kib) return kib * 1024;
  }
  return PhysicalMemoryBytes();
}

uint64_t CanvasBytesNeeded(int64_t frameCount, int64_t width, int64_t height) {
  // Negatives must go before the casts, which would turn them into huge unsigned sizes.
  if (frameCount <= 0 || width <= 0 || height <= 0) return 0;
  // At most 32767^3, which fits 64 bits with room to spare.
  return static_cast<uint64_t>(frameCount) * static_cast<uint64_t>(width) *
         static_cast<uint64_t>(height);
}

void CheckCanvasesFit(const std::string& fileName, int64_t frameCount, int64_t width,
                      int64_t height) {
  const uint64_t needed = CanvasBytesNeeded(frameCount, width, height);
  const uint64_t available = AvailableMemoryBytes();
  if (available == 0 || needed <= available) return;
  std::ostringstream message;
  message << "Cannot open \"" << fileName << "\": its " << frameCount << " frames of " << width
          << " x " << height << " pixels would need " << needed / (1024 * 1024)
          << " MiB of memory, more than the " << available / (1024 * 1024)
          << " MiB this machine has available.";
  throw EOutOfMemoryGuard(message.str());
}
