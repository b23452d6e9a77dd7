#pragma once
// Builds SHP (TS) files in code for tests, sound or deliberately broken.
//
//   TShpFixture shp(16, 8);                          // canvas 16 x 8, header counts the images
//   shp.AddRaw(2, 3, {{1, 2, 3},                     // image 0: raw 3 x 2 box at (2, 3)
//                     {4, 5, 6}});
//   shp.AddRunLength(0, 0, 10, {{5, 6, 0, 3, 7},     // image 1: run-length, CX 10, a line per row:
//                               {},                  //   5 6, 3 transparent, 7; an empty row;
//                               TShpLine({9}, 1)});  //   a line whose length field says 1
//   shp.AddRunLengthPixels(4, 1, {{0, 0, 7, 7}});    // image 2: pixels run-length encoded for you
//   shp.Add({.X = 1, .CX = 0, .CY = 5});             // image 3: any header fields, no data
//   shp[1].Compression = 0x00010003;                 // change any field afterwards
//   shp[0].Offset = 0x7FFFFFFF;                      // explicit Offset (default: its data)
//   shp.NumImages = 9;                               // lie about the count (default: added)
//   std::vector<uint8_t> bytes = shp.Bytes();        // or BytesCutAt(40), WriteTo(path)
//
// The data of every image is laid out in image order right after the image headers; an explicit
// Offset changes only the header field, not where the data goes. DataOffsetOf(i) tells where the
// data went, e.g. to cut the file inside one image's data.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "shp/Canvas.h"

using TPixelRows = std::vector<std::vector<uint8_t>>;

// One run-length line: its codes and the line length written before them.
struct TShpLine {
  TShpLine(std::initializer_list<uint8_t> codes) : Codes(codes) {}
  explicit TShpLine(std::vector<uint8_t> codes, std::optional<int> length = std::nullopt)
      : Codes(std::move(codes)), Length(length) {}
  std::vector<uint8_t> Codes;
  std::optional<int> Length;  // low 16 bits written; default: Codes.size() + 2, the right one
};

struct TShpImage {
  int X = 0;  // X, Y, CX, CY: the low 16 bits are written, so 0x8000 and -32768 are the same
  int Y = 0;
  int CX = 0;
  int CY = 0;
  uint32_t Compression = 0;  // all 32 bits written; only the low 16 decide (run-length or raw)
  uint32_t Reserved1 = 0;
  uint32_t Reserved2 = 0;
  std::optional<int64_t> Offset = std::nullopt;  // low 32 bits written; default: where Data goes
  std::vector<uint8_t> Data = {};                // bytes laid out in the data area for it
};

class TShpFixture {
 public:
  TShpFixture(int width, int height) : Width(width), Height(height) {}

  int Width;
  int Height;
  std::optional<int> NumImages;  // default: Images.size()
  std::vector<TShpImage> Images;
  std::vector<uint8_t> Tail;  // extra bytes after all the data

  TShpImage& Add(TShpImage image);
  TShpImage& AddRaw(int x, int y, const TPixelRows& rows);
  TShpImage& AddRunLength(int x, int y, int cx, const std::vector<TShpLine>& lines);
  TShpImage& AddRunLengthPixels(int x, int y, const TPixelRows& rows);
  TShpImage& operator[](int index) { return Images.at(static_cast<std::size_t>(index)); }

  int64_t DataOffsetOf(int index) const;  // where image index's Data starts in Bytes()
  std::vector<uint8_t> Bytes() const;
  std::vector<uint8_t> BytesCutAt(std::size_t length) const;  // the first `length` bytes
  std::string WriteTo(const std::string& path) const;         // returns path
};

// The bytes of run-length lines, each with its length field.
std::vector<uint8_t> RunLengthLines(const std::vector<TShpLine>& lines);

// A canvas of width x height, all 0 except a box of rows placed at (x, y); what a reader should
// give back for one image. Rows may be ragged; pixels outside the canvas are left out.
T_SHP_Canvas CanvasWithBox(int width, int height, int x, int y, const TPixelRows& rows);

// A canvas from rows of digits, top row first: {"010", "000"} is 3 x 2 with index 1 at (1, 0).
T_SHP_Canvas CanvasOf(const std::vector<std::string>& rows);

// The canvas as text, one line per row of hex indices ("." for 0), for failure messages.
std::string CanvasText(const T_SHP_Canvas& canvas);
