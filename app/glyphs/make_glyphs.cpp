// Draws the seven button glyphs pixel by pixel and writes them as Windows BMP files at the colour
// depth each button was designed with (16 colours, 256 colours or 24-bit).
//
//   shp-make-glyphs FOLDER          writes the BMP files into FOLDER
//   shp-make-glyphs --check FOLDER  exits with 1 when a file in FOLDER differs from what is drawn
//   shp-make-glyphs --show          prints every glyph as text, one character per colour
//
// Every glyph has one flat background colour that no drawing uses, and its bottom-left pixel is
// always background: the buttons take that pixel's colour as transparent.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb kBackground{255, 0, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

struct Picture {
  int width, height;
  std::vector<Rgb> pixels;
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), kBackground) {}
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
  Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// A shape is a test on pixel centres: (x + 0.5, y + 0.5) for pixel (x, y).
using Shape = std::function<bool(double x, double y)>;

bool Inside(const Shape& shape, int x, int y) { return shape(x + 0.5, y + 0.5); }

void Fill(Picture& pic, const Shape& shape, Rgb colour) {
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x)
      if (Inside(shape, x, y)) pic.At(x, y) = colour;
}

// Pixels of the shape that touch a pixel outside it (left, right, above or below).
void Outline(Picture& pic, const Shape& shape, Rgb colour) {
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      if (!Inside(shape, x, y)) continue;
      if (!Inside(shape, x - 1, y) || !Inside(shape, x + 1, y) || !Inside(shape, x, y - 1) ||
          !Inside(shape, x, y + 1))
        pic.At(x, y) = colour;
    }
}

Shape Union(Shape a, Shape b) {
  return [a, b](double x, double y) { return a(x, y) || b(x, y); };
}

Shape Rect(double left, double top, double right, double bottom) {
  return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  };
}

// Convex polygon, corners in either turning direction.
Shape Polygon(std::vector<std::pair<double, double>> corners) {
  return [corners](double x, double y) {
    int sign = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      const auto [x0, y0] = corners[i];
      const auto [x1, y1] = corners[(i + 1) % corners.size()];
      const double cross = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
      const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
      if (s == 0) continue;
      if (sign == 0) sign = s;
      if (s != sign) return false;
    }
    return true;
  };
}

// A straight frame along a slanted object: T runs from 0 at `from` to 1 at `to`, S is the signed
// distance from the axis in pixels (positive to the right of the direction of travel).
struct Axis {
  double fx, fy, tx, ty;
  double Length() const { return std::hypot(tx - fx, ty - fy); }
  double T(double x, double y) const {
    return ((x - fx) * (tx - fx) + (y - fy) * (ty - fy)) / (Length() * Length());
  }
  double S(double x, double y) const {
    return ((tx - fx) * (y - fy) - (ty - fy) * (x - fx)) / Length();
  }
  // The part of the axis between t0 and t1, out to halfWidth on either side.
  Shape Band(double t0, double t1, double halfWidth) const {
    const Axis a = *this;
    return [a, t0, t1, halfWidth](double x, double y) {
      const double t = a.T(x, y);
      return t >= t0 && t <= t1 && std::abs(a.S(x, y)) <= halfWidth;
    };
  }
};

// --- The glyphs ----------------------------------------------------------------------------------

// A picture given as rows of characters, each standing for the colour the legend gives it; "."
// is background. Used for the two smallest glyphs, where every pixel has to be placed by hand.
Picture FromRows(const std::vector<std::string>& rows, const std::map<char, Rgb>& legend) {
  Picture pic(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      pic.At(x, y) = c == '.' ? kBackground : legend.at(c);
    }
  return pic;
}

// A slanted paintbrush: wooden handle at the top right, metal ferrule, bristles with a blue tip at
// the bottom left.
Picture Paintbrush() {
  return FromRows(
      {
          ".......KK",
          "......KRK",
          "......KRK",
          ".....KRRK",
          ".....KRK.",
          "....KRRK.",
          "....KRK..",
          "...KSSGK.",
          "...KSGK..",
          "..KOOOK..",
          "..KOOK...",
          ".KOOOK...",
          ".KOOK....",
          ".KLLK....",
          "KLLK.....",
          ".KK......",
      },
      {{'K', kBlack},
       {'R', Rgb{128, 0, 0}},
       {'S', Rgb{192, 192, 192}},
       {'G', Rgb{128, 128, 128}},
       {'O', Rgb{128, 128, 0}},
       {'L', Rgb{0, 0, 255}}});
}

// A syringe lying from the needle at the bottom left to the plunger at the top right, the half of
// its barrel next to the needle filled with green liquid.
Picture Syringe() {
  Picture pic(32, 32);
  const Axis axis{1.0, 31.0, 28.0, 4.0};
  const Shape needle = axis.Band(0.0, 0.25, 0.75);
  const Shape hub = axis.Band(0.23, 0.30, 2.2);
  const Shape barrel = axis.Band(0.30, 0.72, 4.5);
  const Shape flange = axis.Band(0.72, 0.77, 6.5);
  const Shape rod = axis.Band(0.77, 0.94, 1.5);
  const Shape thumb = axis.Band(0.94, 1.0, 4.5);
  const auto side = [axis](double s0, double s1) {
    return [axis, s0, s1](double x, double y) {
      const double s = axis.S(x, y);
      return s >= s0 && s <= s1;
    };
  };

  Fill(pic, needle, Rgb{128, 128, 128});
  Fill(pic, barrel, Rgb{232, 240, 248});
  const Shape liquid = axis.Band(0.30, 0.54, 4.5);
  Fill(pic, liquid, Rgb{0, 176, 0});
  Fill(
      pic, [&](double x, double y) { return liquid(x, y) && side(-3.6, -1.8)(x, y); },
      Rgb{128, 240, 128});
  Outline(pic, barrel, kBlack);
  // Graduation marks along the lower side of the barrel.
  for (double t : {0.40, 0.48, 0.56, 0.64}) {
    const Shape mark = [axis, t, side](double x, double y) {
      return std::abs(axis.T(x, y) - t) * axis.Length() < 0.5 && side(2.5, 4.5)(x, y);
    };
    Fill(pic, mark, kBlack);
  }
  Fill(pic, hub, Rgb{96, 96, 96});
  Outline(pic, hub, kBlack);
  Fill(pic, flange, Rgb{96, 96, 96});
  Outline(pic, flange, kBlack);
  Fill(pic, rod, Rgb{176, 176, 176});
  Outline(pic, rod, Rgb{64, 64, 64});
  Fill(pic, thumb, Rgb{96, 96, 96});
  Outline(pic, thumb, kBlack);
  return pic;
}

// A paint bucket tipped over to the right, its handle arched over it, paint pouring from its
// mouth into a puddle.
Picture PaintBucket() {
  return FromRows(
      {
          "....KKK.........",
          "...K...K........",
          "..K..KKKK.......",
          "..K.KWSSSK......",
          "..KKWSSSSGK.....",
          "..KWSSSSSGGK....",
          ".KWSSSSSSGKDK...",
          ".KSSSSSSGKLLDK..",
          "..KSSSSGKLLLLK..",
          "...KSSGKLLLLLK..",
          "....KGKLLLLLK...",
          ".....KKKKLLKL...",
          "...........LL...",
          ".........LLLLLLL",
      },
      {{'K', kBlack},
       {'W', kWhite},
       {'S', Rgb{192, 192, 192}},
       {'G', Rgb{128, 128, 128}},
       {'L', Rgb{0, 0, 255}},
       {'D', Rgb{0, 0, 128}}});
}

// Binoculars seen from the front, barrels up, big lenses at the bottom; top is where they start.
void Binoculars(Picture& pic, int top) {
  const Rgb body{48, 48, 48}, shine{112, 112, 112}, glass{0, 96, 160}, glint{160, 224, 255};
  for (double cx : {4.5, 14.5}) {
    const Shape eyepiece = Rect(cx - 2.5, top + 0.0, cx + 2.5, top + 4.0);
    const Shape barrel = Rect(cx - 4.0, top + 3.0, cx + 4.0, top + 12.0);
    const Shape lens = Ellipse(cx, top + 13.0, 4.9, 4.9);
    const Shape all = Union(eyepiece, Union(barrel, lens));
    Fill(pic, all, body);
    Fill(pic, Rect(cx - 2.5, top + 4.0, cx - 1.2, top + 11.0), shine);
    Outline(pic, all, kBlack);
    Fill(pic, Ellipse(cx, top + 13.0, 3.4, 3.4), glass);
    Fill(pic, Rect(cx - 2.0, top + 11.0, cx - 1.0, top + 12.0), glint);
  }
  // The hinge that joins the barrels.
  const Shape hinge = Rect(8.0, top + 4.0, 11.0, top + 9.0);
  Fill(pic, hinge, body);
  Outline(pic, hinge, kBlack);
}

const Rgb kSignGreen{0, 192, 0};
const Rgb kSignEdge{0, 96, 0};

Picture BinocularsPlus() {
  Picture pic(27, 26);
  Binoculars(pic, 8);
  const Shape plus = Union(Rect(20.0, 0.0, 23.0, 9.0), Rect(17.0, 3.0, 26.0, 6.0));
  Fill(pic, plus, kSignGreen);
  Outline(pic, plus, kSignEdge);
  return pic;
}

Picture BinocularsMinus() {
  Picture pic(27, 25);
  Binoculars(pic, 7);
  const Shape minus = Rect(17.0, 2.0, 26.0, 5.0);
  Fill(pic, minus, kSignGreen);
  Outline(pic, minus, kSignEdge);
  return pic;
}

// A green arrowhead; pointing right is the mirror image of pointing left.
Picture Arrowhead(bool pointsLeft) {
  Picture pic(27, 25);
  const Shape head = Polygon({{5.0, 12.5}, {20.0, 2.0}, {20.0, 23.0}});
  Fill(pic, head, Rgb{0, 128, 0});
  Fill(pic, Polygon({{8.0, 12.5}, {18.5, 5.0}, {18.5, 12.5}}), Rgb{0, 255, 0});
  Outline(pic, head, kBlack);
  if (!pointsLeft)
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width / 2; ++x) std::swap(pic.At(x, y), pic.At(pic.width - 1 - x, y));
  return pic;
}

// --- BMP files -----------------------------------------------------------------------------------

std::vector<Rgb> SixteenColours() {
  return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
          {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
          {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
          {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
}

// The sixteen colours, a 6 x 6 x 6 colour cube and 24 greys.
std::vector<Rgb> TwoHundredFiftySixColours() {
  std::vector<Rgb> colours = SixteenColours();
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        colours.push_back(Rgb{static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                              static_cast<uint8_t>(b * 51)});
  for (int i = 0; i < 24; ++i) {
    const auto v = static_cast<uint8_t>(8 + i * 10);
    colours.push_back(Rgb{v, v, v});
  }
  return colours;
}

int Nearest(const std::vector<Rgb>& palette, Rgb c) {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    const long dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// An uncompressed bottom-up BMP with a BITMAPINFOHEADER at 4, 8 or 24 bits per pixel; paletted
// depths take each pixel's nearest palette colour.
std::vector<uint8_t> EncodeBmp(const Picture& pic, int bitsPerPixel) {
  std::vector<Rgb> palette;
  if (bitsPerPixel == 4) palette = SixteenColours();
  if (bitsPerPixel == 8) palette = TwoHundredFiftySixColours();
  const uint32_t rowBytes = ((static_cast<uint32_t>(pic.width) * bitsPerPixel + 31) / 32) * 4;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(pic.height);
  const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());

  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageBytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(pic.width));
  Put32(out, static_cast<uint32_t>(pic.height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bitsPerPixel));
  Put32(out, 0);  // no compression
  Put32(out, imageBytes);
  Put32(out, 3780);  // 96 pixels per inch
  Put32(out, 3780);
  Put32(out, static_cast<uint32_t>(palette.size()));
  Put32(out, 0);
  for (const Rgb& c : palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  for (int y = pic.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < pic.width; ++x) {
      const Rgb c = pic.At(x, y);
      if (bitsPerPixel == 24) {
        row[static_cast<size_t>(3 * x)] = c.b;
        row[static_cast<size_t>(3 * x + 1)] = c.g;
        row[static_cast<size_t>(3 * x + 2)] = c.r;
      } else if (bitsPerPixel == 8) {
        row[static_cast<size_t>(x)] = static_cast<uint8_t>(Nearest(palette, c));
      } else {
        const auto index = static_cast<uint8_t>(Nearest(palette, c));
        row[static_cast<size_t>(x / 2)] |= x % 2 == 0 ? static_cast<uint8_t>(index << 4) : index;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

struct Glyph {
  const char* file;
  int bitsPerPixel;
  Picture picture;
};

std::vector<Glyph> AllGlyphs() {
  return {{"paintbrush.bmp", 4, Paintbrush()},    {"syringe.bmp", 24, Syringe()},
          {"bucket.bmp", 24, PaintBucket()},      {"zoom_in.bmp", 8, BinocularsPlus()},
          {"zoom_out.bmp", 8, BinocularsMinus()}, {"previous.bmp", 4, Arrowhead(true)},
          {"next.bmp", 4, Arrowhead(false)}};
}

void Show(const Glyph& glyph) {
  std::map<uint32_t, char> symbols;
  const std::string pool = "#@%*+=ox-:,.ab";
  std::printf("%s (%d x %d)\n", glyph.file, glyph.picture.width, glyph.picture.height);
  for (int y = 0; y < glyph.picture.height; ++y) {
    for (int x = 0; x < glyph.picture.width; ++x) {
      const Rgb c = glyph.picture.At(x, y);
      if (c == kBackground) {
        std::putchar(' ');
        continue;
      }
      const uint32_t key = (c.r << 16) | (c.g << 8) | c.b;
      if (!symbols.count(key)) symbols[key] = pool[symbols.size() % pool.size()];
      std::putchar(symbols[key]);
    }
    std::putchar('\n');
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--show") {
    for (const Glyph& glyph : AllGlyphs()) Show(glyph);
    return 0;
  }
  const bool check = args.size() == 2 && args[0] == "--check";
  if (!(args.size() == 1 || check)) {
    std::fprintf(stderr, "usage: shp-make-glyphs [--check] FOLDER | --show\n");
    return 2;
  }
  const std::string folder = args.back();
  int differences = 0;
  for (const Glyph& glyph : AllGlyphs()) {
    const Picture& pic = glyph.picture;
    if (!(pic.At(0, pic.height - 1) == kBackground)) {
      std::fprintf(stderr, "%s: the bottom-left pixel must be background\n", glyph.file);
      return 1;
    }
    const std::vector<uint8_t> bytes = EncodeBmp(pic, glyph.bitsPerPixel);
    const std::string path = folder + "/" + glyph.file;
    if (check) {
      std::ifstream in(path, std::ios::binary);
      const std::vector<uint8_t> existing((std::istreambuf_iterator<char>(in)), {});
      if (existing != bytes) {
        std::fprintf(stderr, "%s differs from the drawing; run shp-make-glyphs %s\n", path.c_str(),
                     folder.c_str());
        ++differences;
      }
      continue;
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return differences == 0 ? 0 : 1;
}
