// GAP: placeholder until the sample generator is built.
#include "tools/SampleData.h"

#include <fstream>

std::string WriteSampleData(const std::string& folder) {
  for (const char* name : {"/demo.shp", "/palettes.pal", "/shp-editor.ini"}) std::ofstream(folder + name);
  return {};
}
