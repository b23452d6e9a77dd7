#pragma once
// The sample data placed beside the editor so that a first start has something to open: a demo
// sprite, a palette bundle and the INI file that lists the bundle's palettes. Everything is made
// here by the project's own encoder; what the files are meant to hold is exposed so tests can
// compare the files with it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shp/Canvas.h"

// What demo.shp holds: a beach ball bouncing and spinning in the first half of the frames, and
// in the second half the shadow it casts (indices 0 and 1 only; the shadow of frame i is frame
// i + FrameCount / 2).
struct TSampleSprite {
  int Width = 0;
  int Height = 0;
  std::vector<T_SHP_Canvas> Frames;
  std::vector<bool> RunLength;  // per frame: stored run-length (else raw)
};
TSampleSprite SampleSprite();

// One palette of the bundle: 256 entries of red, green, blue, each 0..63.
struct TSamplePalette {
  std::string IniName;  // as written in the INI file, "_" for a blank
  std::array<uint8_t, 768> Rgb{};
};
std::vector<TSamplePalette> SamplePalettes();

constexpr int kSampleDefaultPalette = 1;  // palette number (from 1) selected at start-up
constexpr const char* kSampleSpriteFile = "demo.shp";
constexpr const char* kSampleBundleFile = "palettes.pal";
constexpr const char* kSampleIniFile = "shp-editor.ini";

// The text of the INI file.
std::string SampleIniText();

// Red, green and blue from 0 to 1 of a hue (degrees, any), saturation and value (0..1): how the
// sample palettes, and the benchmark's made-up renders, pick their colours.
std::array<double, 3> HsvToUnitRgb(double hue, double saturation, double value);

// Writes the demo sprite, the palette bundle and the INI file into folder. Returns an empty string
// on success, else what went wrong.
std::string WriteSampleData(const std::string& folder);
