#include "png/PngImage.h"

#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/FileDescriptor.h"
#include "base/Quoted.h"
#include "png/PngMemory.h"

// libpng reports errors by a long jump back to the setjmp of the call in progress. A long jump
// must not skip a C++ destructor, so every setjmp below lives in a function whose own locals are
// trivial; buffers and the libpng structures belong to the callers, which clean up either way.

namespace {

struct TPngFailure {
  char Message[256] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* failure = static_cast<TPngFailure*>(png_get_error_ptr(png));
  std::snprintf(failure->Message, sizeof failure->Message, "%s", message);
  png_longjmp(png, 1);
}

// Warnings (an unknown chunk, a palette index past the table) do not stop anything.
void OnPngWarning(png_structp, png_const_charp) {}

// --- writing ---------------------------------------------------------------------------------

struct TWriteStructs {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  ~TWriteStructs() { png_destroy_write_struct(&Png, &Info); }
};

void AppendToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool grown = true;
  try {
    out->insert(out->end(), data, data + size);
  } catch (...) {
    grown = false;
  }
  if (!grown) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

bool WriteIndexedRows(png_structp png, png_infop info, const T_SHP_Canvas& canvas,
                      const std::array<TColor, 256>& colours, std::vector<uint8_t>& out,
                      std::vector<uint8_t>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, AppendToVector, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.Width()),
               static_cast<png_uint_32>(canvas.Height()), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = {RedOf(colours[i]), GreenOf(colours[i]), BlueOf(colours[i])};
  png_set_PLTE(png, info, palette, 256);
  png_byte transparent = 0;  // alpha of index 0; every later index stays opaque
  png_set_tRNS(png, info, &transparent, 1, nullptr);
  png_write_info(png, info);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) row[static_cast<std::size_t>(x)] = canvas[x][y];
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  return true;
}

// --- reading ---------------------------------------------------------------------------------

struct TReadStructs {
  std::FILE* File = nullptr;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  ~TReadStructs() {
    png_destroy_read_struct(&Png, &Info, nullptr);
    if (File) std::fclose(File);
  }
};

// Opens the file, checks the PNG signature and makes the libpng structures.
void OpenPng(const std::string& fileName, TReadStructs& s, TPngFailure& failure) {
  // Opened without waiting, and refused unless it is a plain file: a named pipe would otherwise
  // hold the caller until something writes into it.
  TFileDescriptor descriptor = TFileDescriptor::OpenForReading(fileName);
  if (!descriptor.IsOpen()) {
    const int error = errno;
    throw EPngError("Cannot open " + Quoted(fileName) + ": " + std::strerror(error) + ".");
  }
  struct stat status {};
  if (::fstat(descriptor.Get(), &status) != 0 || !S_ISREG(status.st_mode))
    throw EPngError("Cannot read " + Quoted(fileName) + ": it is not a regular file.");
  s.File = ::fdopen(descriptor.Get(), "rb");
  if (!s.File) {
    const int error = errno;
    throw EPngError("Cannot open " + Quoted(fileName) + ": " + std::strerror(error) + ".");
  }
  descriptor.Release();  // the stream closes it from now on
  png_byte signature[8];
  if (std::fread(signature, 1, sizeof signature, s.File) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0)
    throw EPngError(Quoted(fileName) + " is not a PNG image.");
  s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  if (s.Png) s.Info = png_create_info_struct(s.Png);
  if (!s.Png || !s.Info) throw EPngError("Cannot read " + Quoted(fileName) + ": out of memory.");
}

bool ReadHeader(png_structp png, png_infop info, std::FILE* file, TPngHeader& header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  header.Width = png_get_image_width(png, info);
  header.Height = png_get_image_height(png, info);
  header.ColourType = png_get_color_type(png, info);
  header.BitDepth = png_get_bit_depth(png, info);
  return true;
}

// Rows are read one at a time and turned into indices at once, so the picture never exists whole
// in memory: a file claiming a huge image costs its frame, not four bytes a pixel more. An
// interlaced image is read without libpng's interlace handling, which would need every earlier
// pass kept in a row of the full picture: each of its seven passes comes as a small image of its
// own, and every pixel of a pass goes straight to its place on the canvas. Each pixel is in
// exactly one pass, so the canvas ends as a read of the whole picture would leave it.
//
// An indexed image gives its indices as they are, one byte each; any other is read as 8-bit red,
// green, blue and alpha, four bytes a pixel (indexed colours and low-bit greys widened, 16-bit
// samples scaled down, greys made red, green and blue, a transparent colour or entry an alpha of
// 0, images without alpha opaque), and `nearest` picks each pixel's index.
bool ReadRows(png_structp png, png_infop info, T_SHP_Canvas& canvas, TNearestColour* nearest,
              std::vector<uint8_t>& row) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (nearest) {
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    png_set_packing(png);  // 1, 2 and 4-bit indices become one byte each, values unchanged
  }
  png_read_update_info(png, info);
  const std::size_t pixelBytes = nearest ? 4 : 1;
  if (png_get_rowbytes(png, info) != row.size()) png_error(png, "unexpected row layout");

  const auto width = static_cast<uint32_t>(canvas.Width());
  const auto height = static_cast<uint32_t>(canvas.Height());
  const bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
  const int passes = interlaced ? 7 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const uint32_t columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
    const uint32_t rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
    if (columns == 0 || rows == 0) continue;  // libpng skips a pass without pixels too
    for (uint32_t passRow = 0; passRow < rows; ++passRow) {
      png_read_row(png, row.data(), nullptr);
      const auto y = static_cast<int>(interlaced ? PNG_ROW_FROM_PASS_ROW(passRow, pass) : passRow);
      const uint8_t* pixel = row.data();
      for (uint32_t column = 0; column < columns; ++column, pixel += pixelBytes) {
        const auto x = static_cast<int>(interlaced ? PNG_COL_FROM_PASS_COL(column, pass) : column);
        canvas[x][y] =
            nearest ? nearest->IndexOf(pixel[0], pixel[1], pixel[2], pixel[3]) : pixel[0];
      }
    }
  }
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool TPngHeader::IsIndexed() const { return ColourType == PNG_COLOR_TYPE_PALETTE; }

std::string TPngHeader::ColourTypeName() const {
  switch (ColourType) {
    case PNG_COLOR_TYPE_GRAY:
      return "greyscale";
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return "greyscale with alpha";
    case PNG_COLOR_TYPE_RGB:
      return "RGB";
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return "RGBA";
    case PNG_COLOR_TYPE_PALETTE:
      return "indexed";
    default:
      return "colour type " + std::to_string(ColourType);
  }
}

std::vector<uint8_t> EncodeIndexedPng(const T_SHP_Canvas& canvas,
                                      const std::array<TColor, 256>& colours) {
  if (!canvas.HasPixels()) throw EPngError("a PNG image needs at least one pixel");
  TPngFailure failure;
  TWriteStructs s;
  s.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  if (s.Png) s.Info = png_create_info_struct(s.Png);
  if (!s.Png || !s.Info) throw EPngError("out of memory");
  std::vector<uint8_t> out;
  std::vector<uint8_t> row(static_cast<std::size_t>(canvas.Width()));
  if (!WriteIndexedRows(s.Png, s.Info, canvas, colours, out, row)) throw EPngError(failure.Message);
  return out;
}

// Opens the file into s and reads its header; the structures stay with the caller for the rows.
static TPngHeader OpenAndReadHeader(const std::string& fileName, TReadStructs& s,
                                    TPngFailure& failure) {
  OpenPng(fileName, s, failure);
  TPngHeader header;
  if (!ReadHeader(s.Png, s.Info, s.File, header))
    throw EPngError("Cannot read " + Quoted(fileName) + ": " + failure.Message + ".");
  return header;
}

TPngHeader ReadPngHeader(const std::string& fileName) {
  TPngFailure failure;
  TReadStructs s;
  return OpenAndReadHeader(fileName, s, failure);
}

T_SHP_Canvas ReadPngAsFrame(const std::string& fileName, TNearestColour* nearest) {
  TPngFailure failure;
  TReadStructs s;
  const TPngHeader header = OpenAndReadHeader(fileName, s, failure);
  if (!header.IsIndexed() && !nearest)
    throw EPngError(Quoted(fileName) + " is not an indexed-colour PNG (it is " +
                    header.ColourTypeName() + "); only palette images can become frames.");
  if (header.Width > 0x7FFFFFFF || header.Height > 0x7FFFFFFF)
    throw EPngError(Quoted(fileName) + " is too large to read.");
  CheckPngReadFits(fileName, header);
  T_SHP_Canvas canvas;
  std::vector<uint8_t> row;
  try {
    canvas.Reset(static_cast<int>(header.Width), static_cast<int>(header.Height));
    row.resize(std::size_t{header.Width} * (header.IsIndexed() ? 1 : 4));
  } catch (const std::bad_alloc&) {
    throw EPngError("Cannot read " + Quoted(fileName) + ": there is not enough memory for its " +
                    std::to_string(header.Width) + " x " + std::to_string(header.Height) +
                    " pixels.");
  }
  if (!ReadRows(s.Png, s.Info, canvas, header.IsIndexed() ? nullptr : nearest, row))
    throw EPngError("Cannot read " + Quoted(fileName) + ": " + failure.Message + ".");
  return canvas;
}
