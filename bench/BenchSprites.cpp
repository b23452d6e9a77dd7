/*
 * Makes predictable sprite frames, assembles them into SHP files in memory, and reads, sizes and
 * replaces files with plain system calls as a baseline. A frame's pixels depend only on its number
 * and size, so repeated runs work on the same input. File failures raise std::runtime_error,
 * except when flushing the folder after a replacement.
 */
#include "bench/BenchSprites.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "shp/ContentBounds.h"
#include "shp/ImageEncoding.h"

T_SHP_Canvas BenchSpriteFrame(int frame, int width, int height) {
  T_SHP_Canvas canvas(width, height);
  // A disc touching nearly every edge, so the content box is most of the canvas, as for a
  // figure drawn to fill its frame.
  const int64_t cx = width / 2, cy = height / 2;
  // For 64 x 64 the radius is 30 around (32, 32), so the disc spans 2 to 62 on both axes.
  const int64_t radius = std::min(width, height) * 15 / 32;
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const int64_t dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy > radius * radius) continue;
      // Stripes of transparency a few pixels wide give the run-length lines transparent runs.
      if ((x + y + frame) % 16 < 3) continue;
      // Values run from 2 to 251, so a painted pixel is never the transparent index 0 or the
      // shadow index 1.
      canvas[x][y] = static_cast<uint8_t>(2 + (x * 7 + y * 3 + frame * 5) % 250);
    }
  }
  return canvas;
}

std::vector<uint8_t> BenchSpriteBytes(int frames, int width, int height) {
  std::vector<TEncodedImage> images;
  images.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const T_SHP_Canvas canvas = BenchSpriteFrame(i, width, height);
    TEncodedImage image;
    image.Box = ContentBounds(canvas, width, height);
    // Alternating by frame number puts both encodings into one file; a single frame is stored raw.
    if (i % 2 == 0) {
      image.Data = EncodeRaw(canvas, image.Box);
    } else {
      image.Compression = kShpCompressionRunLength;
      image.Data = EncodeRunLength(canvas, image.Box);
    }
    images.push_back(std::move(image));
  }
  return AssembleShpFile(width, height, images);
}

uint64_t CanvasBytes(int frames, int width, int height) {
  // Widened before multiplying: 1000 frames of 2048 x 2048 are 4,194,304,000 bytes, more than a
  // 32-bit int holds.
  return static_cast<uint64_t>(frames) * static_cast<uint64_t>(width) *
         static_cast<uint64_t>(height);
}

T_SHP_Canvas FrameOfOneIndex(int side, uint8_t index) {
  T_SHP_Canvas frame(side, side);
  std::memset(frame.Data(), index, frame.ByteCount());
  return frame;
}

int64_t FileBytes(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot size " + path);
  return info.st_size;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot size " + path);
  }
  std::vector<uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    // Zero means the file got shorter after it was sized; without this test the loop would never
    // end.
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error("cannot read " + path);
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return bytes;
}

void ReplaceWithPlainWrite(const std::vector<uint8_t>& bytes, const std::string& temporary,
                           const std::string& target, const std::string& folder) {
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw std::runtime_error("cannot create the baseline's file");
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error("cannot write the baseline's file");
    }
    done += static_cast<std::size_t>(n);
  }
  // The bytes are flushed before the rename, so the target's name never passes to data still
  // waiting to be written.
  if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("cannot flush it");
  if (::rename(temporary.c_str(), target.c_str()) != 0) throw std::runtime_error("no rename");
  // The rename is a change to the folder, which needs a flush of its own to survive a power cut.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}
