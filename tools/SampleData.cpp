/*
 * Draws a small bouncing-ball animation with its ground shadows, computes three 256-colour
 * palettes and writes both into a folder, with an INI text that names the palettes.
 * WriteSampleData drives it: frames are cropped, encoded and assembled into one sprite file, then
 * the palettes are joined into the bundle. The drawing code and the palette code are tied by the
 * index constants, so moving an index means changing both. No state is kept between calls; the INI
 * text and the bundle each ask SamplePalettes afresh and agree because it builds the same list in
 * the same order.
 */
#include "tools/SampleData.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

#include "shp/ContentBounds.h"
#include "shp/ImageEncoding.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kBallFrames = 4;

// Palette layout shared by every palette of the bundle.
constexpr uint8_t kShadow = 1;
// Must stay the entry that SetCommonEntries fills from basics[1], 2 + 1 = 3, which is 0, 0, 0.
constexpr uint8_t kBlack = 3;
constexpr uint8_t kRemapFirst = 16;  // 16 .. 31, brightest first
// Ramp 10 of SetHueRamps, 32 + 16 * 10; from a start that is not a multiple of 16, shades 0 to 15
// would run into the next ramp.
constexpr uint8_t kBallRamp = 192;   // 192 .. 207, darkest first

// Where the ball is in each frame of the bounce: high, falling, squashed on the ground, rising.
struct TBallPose {
  double CentreY;
  double RadiusX;
  double RadiusY;
};
constexpr TBallPose kPoses[kBallFrames] = {
    {13.0, 11.0, 11.0}, {24.0, 10.5, 11.5}, {33.5, 13.0, 9.0}, {24.0, 10.5, 11.5}};
constexpr double kCentreX = 31.5;
constexpr double kGroundY = 44.0;

T_SHP_Canvas Ball(int frame) {
  const TBallPose& pose = kPoses[frame];
  T_SHP_Canvas canvas(kWidth, kHeight);
  const double spin = frame * std::numbers::pi / 8;  // the segments turn as the ball travels
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      // Adding 0.5 samples the pixel's centre, and dividing by the radii turns the ellipse into a
      // unit circle.
      const double nx = (x + 0.5 - kCentreX) / pose.RadiusX;
      const double ny = (y + 0.5 - pose.CentreY) / pose.RadiusY;
      const double d2 = nx * nx + ny * ny;
      // Also keeps 1.0 - d2 from going negative under the square root for nz.
      if (d2 > 1.0) continue;
      // An outline one pixel wide, measured along the smaller radius.
      if (std::sqrt(d2) > 1.0 - 1.0 / std::min(pose.RadiusX, pose.RadiusY)) {
        canvas[x][y] = kBlack;
        continue;
      }
      // Light from the upper left on a sphere.
      const double nz = std::sqrt(1.0 - d2);
      // At the ball's centre nx and ny are 0 and nz is 1, so light is 0.775 and shade 12: index
      // 204 in the ball's ramp or 19 in the remap colours. Towards the lower right the sum falls
      // below 0, and without the clamp the shade would leave its 16 entries.
      const double light = std::clamp(0.25 + 0.75 * (-0.45 * nx - 0.55 * ny + 0.70 * nz), 0.0, 1.0);
      const int shade = static_cast<int>(std::lround(light * 15));
      // Six segments around the ball, alternately the ball's own colour and the remap colour.
      const double angle = std::atan2(ny, nx) + spin + std::numbers::pi;
      const int segment = static_cast<int>(angle / (std::numbers::pi / 3)) % 6;
      canvas[x][y] = segment % 2 == 0 ? static_cast<uint8_t>(kBallRamp + shade)
                                      : static_cast<uint8_t>(kRemapFirst + 15 - shade);
    }
  }
  return canvas;
}

// The shadow on the ground grows and darkens as the ball comes down.
T_SHP_Canvas Shadow(int frame) {
  const TBallPose& pose = kPoses[frame];
  // 0 at the highest pose and 1 at the lowest; frame 1 gives 11 / 20.5, about 0.54, for radii of
  // about 10.8 and 2.2.
  const double nearness =
      (pose.CentreY - kPoses[0].CentreY) / (kPoses[2].CentreY - kPoses[0].CentreY);
  const double radiusX = 7.0 + 7.0 * nearness;
  const double radiusY = 1.6 + 1.2 * nearness;
  T_SHP_Canvas canvas(kWidth, kHeight);
  for (int x = 0; x < kWidth; ++x) {
    for (int y = 0; y < kHeight; ++y) {
      const double nx = (x + 0.5 - kCentreX) / radiusX;
      const double ny = (y + 0.5 - kGroundY) / radiusY;
      if (nx * nx + ny * ny <= 1.0) canvas[x][y] = kShadow;
    }
  }
  return canvas;
}

// One entry of 6-bit components from hue (degrees), saturation and value (0..1).
void SetHsv(std::array<uint8_t, 768>& rgb, int index, double hue, double saturation, double value) {
  const std::array<double, 3> unit = HsvToUnitRgb(hue, saturation, value);
  for (int i = 0; i < 3; ++i)
    rgb[3 * index + i] = static_cast<uint8_t>(std::lround(std::clamp(unit[i], 0.0, 1.0) * 63));
}

void SetRgb(std::array<uint8_t, 768>& rgb, int index, uint8_t r, uint8_t g, uint8_t b) {
  rgb[3 * index] = r;
  rgb[3 * index + 1] = g;
  rgb[3 * index + 2] = b;
}

// Indices 0 .. 31, alike in every palette but for the remap colours' hue.
void SetCommonEntries(std::array<uint8_t, 768>& rgb, double remapHue) {
  SetRgb(rgb, 0, 6, 10, 16);  // transparent: a dark slate behind the frame
  SetRgb(rgb, kShadow, 4, 4, 6);
  const uint8_t basics[14][3] = {{63, 63, 63}, {0, 0, 0},    {63, 0, 0},   {0, 48, 0},  {0, 0, 63},
                                 {63, 63, 0},  {0, 63, 63},  {63, 0, 63},  {63, 40, 0}, {40, 24, 8},
                                 {16, 16, 16}, {32, 32, 32}, {48, 48, 48}, {56, 56, 56}};
  for (int i = 0; i < 14; ++i) SetRgb(rgb, 2 + i, basics[i][0], basics[i][1], basics[i][2]);
  // The value falls from 1.0 to 0.25, the bright-to-dark order that Ball allows for by counting
  // the shade back from 15.
  for (int i = 0; i < 16; ++i) SetHsv(rgb, kRemapFirst + i, remapHue, 0.9, 1.0 - i * 0.75 / 15);
}

// 14 ramps of 16 shades, darkest first, at indices 32 .. 255.
void SetHueRamps(std::array<uint8_t, 768>& rgb, double firstHue, double hueStep) {
  for (int ramp = 0; ramp < 14; ++ramp) {
    for (int shade = 0; shade < 16; ++shade) {
      const double t = shade / 15.0;
      // Saturation falls from 0.95 to 0.5 while value climbs from 0.15 to 1.0, so a ramp pales as
      // it brightens.
      SetHsv(rgb, 32 + 16 * ramp + shade, firstHue + ramp * hueStep, 0.95 - 0.45 * t * t,
             0.15 + 0.85 * t);
    }
  }
}

bool WriteFile(const std::string& path, const void* data, std::size_t size, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing flushes what is still buffered, so a failure there is caught by the test below; left
  // to the destructor it would go unnoticed.
  if (out) out.close();
  if (!out) {
    error = "cannot write \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

TSampleSprite SampleSprite() {
  TSampleSprite sprite{kWidth, kHeight, {}, {}};
  for (int i = 0; i < kBallFrames; ++i) sprite.Frames.push_back(Ball(i));
  for (int i = 0; i < kBallFrames; ++i) sprite.Frames.push_back(Shadow(i));
  // Both storage forms, so the demo shows that the editor reads either.
  for (std::size_t i = 0; i < sprite.Frames.size(); ++i) sprite.RunLength.push_back(i % 2 == 0);
  return sprite;
}

std::vector<TSamplePalette> SamplePalettes() {
  std::vector<TSamplePalette> palettes(3);

  palettes[0].IniName = "Rainbow";
  SetCommonEntries(palettes[0].Rgb, 0.0);  // red remap
  // Dividing by 14, not 13, ends the last ramp near 334 degrees; at 360 it would repeat the first
  // ramp's hue.
  SetHueRamps(palettes[0].Rgb, 0.0, 360.0 / 14);

  palettes[1].IniName = "Ocean_Blue";
  SetCommonEntries(palettes[1].Rgb, 30.0);  // orange remap, against the cool ramps
  SetHueRamps(palettes[1].Rgb, 160.0, 100.0 / 13);

  // One even grey ramp over 32 .. 255, from black to full intensity.
  palettes[2].IniName = "Grey_Ramp";
  SetCommonEntries(palettes[2].Rgb, 50.0);  // golden remap
  for (int i = 32; i < 256; ++i) {
    // Integer division takes 32 to 0 and 255 to 63; the first four entries all come out as 0.
    const auto level = static_cast<uint8_t>((i - 32) * 63 / 223);
    SetRgb(palettes[2].Rgb, i, level, level, level);
  }
  return palettes;
}

std::string SampleIniText() {
  const std::vector<TSamplePalette> palettes = SamplePalettes();
  std::ostringstream text;
  text << "[Palettes]\n"
       << "DefaultBundleFile=" << kSampleBundleFile << "\n"
       << "BundleCount=" << palettes.size() << "\n"
       << "Default=" << kSampleDefaultPalette << "\n";
  for (std::size_t i = 0; i < palettes.size(); ++i) {
    // Numbers start at 1, so palette n begins at byte (n - 1) * 768 of the bundle.
    text << palettes[i].IniName << "=" << i + 1 << "\n";
  }
  return text.str();
}

std::string WriteSampleData(const std::string& folder) {
  const TSampleSprite sprite = SampleSprite();
  std::vector<TEncodedImage> images;
  for (std::size_t i = 0; i < sprite.Frames.size(); ++i) {
    const T_SHP_Canvas& frame = sprite.Frames[i];
    const TRect box = ContentBounds(frame, frame.Width(), frame.Height());
    if (sprite.RunLength[i]) {
      images.push_back({box, kShpCompressionRunLength, EncodeRunLength(frame, box)});
    } else {
      images.push_back({box, kShpCompressionRaw, EncodeRaw(frame, box)});
    }
  }
  const std::vector<uint8_t> shp = AssembleShpFile(sprite.Width, sprite.Height, images);

  std::vector<uint8_t> bundle;
  for (const TSamplePalette& palette : SamplePalettes()) {
    bundle.insert(bundle.end(), palette.Rgb.begin(), palette.Rgb.end());
  }
  const std::string ini = SampleIniText();

  std::string error;
  // The empty test must come first, as back() needs a character; an empty folder leaves the bare
  // file names, relative to the current directory.
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  // Stops at the first failure and leaves files already written in place; the INI file goes last,
  // after the files it goes with.
  if (!WriteFile(base + kSampleSpriteFile, shp.data(), shp.size(), error) ||
      !WriteFile(base + kSampleBundleFile, bundle.data(), bundle.size(), error) ||
      !WriteFile(base + kSampleIniFile, ini.data(), ini.size(), error)) {
    return error;
  }
  return {};
}

std::array<double, 3> HsvToUnitRgb(double hue, double saturation, double value) {
  // The inner fmod and the added 360 bring negative hues round, and the outer one keeps h below 6:
  // -30 becomes 330, then 5.5.
  const double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
  const double c = value * saturation;
  const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  // Lifts all three components so that the largest equals value. Hue 30, saturation 0.9, value 1
  // gives c = 0.9, x = 0.45 and m = 0.1, so 1.0, 0.55, 0.1.
  const double m = value - c;
  return {r + m, g + m, b + m};
}
