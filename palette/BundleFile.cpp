#include "palette/BundleFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shp/Errors.h"

static_assert(sizeof(off_t) >= 8, "bundle offsets beyond 2 GiB need a 64-bit off_t");

namespace {
class TReadOnlyFile {
 public:
  explicit TReadOnlyFile(const std::string& name)
      : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~TReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;
  int Handle() const { return fd_; }

 private:
  int fd_;
};

std::string Quoted(const std::string& fileName) { return "\"" + fileName + "\""; }

[[noreturn]] void Fail(const std::string& fileName, int32_t position, const std::string& why) {
  // The configuration counts palettes from 1; say both, so the faulty entry is easy to find.
  throw EInOutError("Cannot read the palette at position " + std::to_string(position) +
                    " (palette number " + std::to_string(int64_t{position} + 1) +
                    ") from the palette bundle file " + Quoted(fileName) + ": " + why);
}
}  // namespace

TPaletteBytes ReadBundlePalette(const std::string& fileName, int32_t position) {
  TReadOnlyFile file(fileName);
  if (file.Handle() < 0) {
    const int reason = errno;
    throw EInOutError("Cannot open the palette bundle file " + Quoted(fileName) + ": " +
                      std::strerror(reason));
  }
  if (position < 0)
    Fail(fileName, position,
         "a position cannot be negative (palette numbers in the configuration start at 1)");

  struct stat info {};
  if (::fstat(file.Handle(), &info) != 0) Fail(fileName, position, std::strerror(errno));
  if (S_ISDIR(info.st_mode)) Fail(fileName, position, std::strerror(EISDIR));

  const int64_t offset = BundleOffset(position);
  TPaletteBytes bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(file.Handle(), bytes.data() + got, bytes.size() - got,
                              static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(fileName, position, std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got < bytes.size()) {
    std::string why = "the file ends before that palette";
    if (S_ISREG(info.st_mode))
      why += " (it holds " + std::to_string(info.st_size) + " bytes; the palette needs bytes " +
             std::to_string(offset) + " to " +
             std::to_string(offset + static_cast<int64_t>(kPaletteBytes) - 1) + ")";
    Fail(fileName, position, why);
  }
  return bytes;
}
