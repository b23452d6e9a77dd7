// Compares two sprite files pixel by pixel, read with the editor's own loading rules:
//   e2e-sprite-diff BEFORE AFTER
// Prints "size W H N" for each file, then one line "changed FRAME X Y OLD NEW" for every pixel
// that differs. The session script decides which changes were expected.
#include <algorithm>
#include <cstdio>
#include <exception>

#include "document/SpriteFile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e-sprite-diff BEFORE AFTER\n");
    return 1;
  }
  try {
    const TSprite before = LoadSprite(argv[1]);
    const TSprite after = LoadSprite(argv[2]);
    for (const TSprite* sprite : {&before, &after})
      std::printf("size %d %d %d\n", sprite->Width, sprite->Height, sprite->FrameCount());
    if (before.Width != after.Width || before.Height != after.Height) return 0;
    const int frames = std::min(before.FrameCount(), after.FrameCount());
    for (int f = 0; f < frames; ++f) {
      const T_SHP_Canvas& a = *before.Frames[f];
      const T_SHP_Canvas& b = *after.Frames[f];
      for (int x = 0; x < before.Width; ++x)
        for (int y = 0; y < before.Height; ++y)
          if (a[x][y] != b[x][y])
            std::printf("changed %d %d %d %d %d\n", f, x, y, a[x][y], b[x][y]);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "e2e-sprite-diff: %s\n", failure.what());
    return 2;
  }
  return 0;
}
