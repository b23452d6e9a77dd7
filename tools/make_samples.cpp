// Writes the sample data beside the editor: shp-samples FOLDER.
#include <cstdio>

#include "tools/SampleData.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shp-samples FOLDER\n");
    return 1;
  }
  const std::string error = WriteSampleData(argv[1]);
  if (!error.empty()) {
    std::fprintf(stderr, "shp-samples: %s\n", error.c_str());
    return 2;
  }
  return 0;
}
