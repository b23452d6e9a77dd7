/*
 * Fetches one palette straight from its place in the file, without reading those before it. The
 * open is checked first, then the position, then the kind of file; only after that is the offset
 * computed and read in a loop until the palette is full or the file ends. Failures after opening
 * go through Fail, which adds the position to the message.
 */
#include "palette/BundleFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/FileDescriptor.h"
#include "base/PlainFile.h"
#include "base/Quoted.h"
#include "shp/Errors.h"

static_assert(sizeof(off_t) >= 8, "bundle offsets beyond 2 GiB need a 64-bit off_t");

namespace {
[[noreturn]] void Fail(const std::string& fileName, int32_t position, const std::string& why) {
  // The configuration counts palettes from 1; say both, so the faulty entry is easy to find.
  throw EInOutError("Cannot read the palette at position " + std::to_string(position) +
                    " (palette number " + std::to_string(int64_t{position} + 1) +
                    ") from the palette bundle file " + Quoted(fileName) + ": " + why);
}
}  // namespace

TPaletteBytes ReadBundlePalette(const std::string& fileName, int32_t position) {
  const TFileDescriptor file = TFileDescriptor::OpenForReading(fileName);
  if (!file.IsOpen()) {
    // errno is saved first because building the message could overwrite it.
    const int reason = errno;
    throw EInOutError("Cannot open the palette bundle file " + Quoted(fileName) + ": " +
                      std::strerror(reason));
  }
  if (position < 0)
    Fail(fileName, position,
         "a position cannot be negative (palette numbers in the configuration start at 1)");

  struct stat info {};
  if (const std::string problem = PlainFileProblem(file.Get(), info); !problem.empty())
    Fail(fileName, position, problem);

  const int64_t offset = BundleOffset(position);
  TPaletteBytes bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    // pread may return fewer bytes than asked for, so the next pass continues at offset + got.
    const ssize_t n = ::pread(file.Get(), bytes.data() + got, bytes.size() - got,
                              static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(fileName, position, std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // The palette at position 2 needs bytes 1536 to 2303; a 2000-byte file yields 464 of them and
  // fails here.
  if (got < bytes.size()) {
    Fail(fileName, position,
         "the file ends before that palette (it holds " + std::to_string(info.st_size) +
             " bytes; the palette needs bytes " + std::to_string(offset) + " to " +
             std::to_string(offset + static_cast<int64_t>(kPaletteBytes) - 1) + ")");
  }
  return bytes;
}
