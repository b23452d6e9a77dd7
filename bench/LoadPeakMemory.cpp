// Peak memory of one load: how much the process's resident memory rises above what it held
// before LoadSHP while the 500-frame sprite of the load benchmark is read into the document.
//
//   shp-load-peak                  makes the sprite, measures a load of it in a fresh process
//   shp-load-peak --measure FILE   measures a load of FILE in this process
//
// Prints one JSON object: file_bytes, canvas_bytes, rss_before_bytes, peak_bytes (the rise) and
// limit_bytes (the file plus 1.25 times the canvas bytes).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/BenchSprites.h"
#include "bench/BenchWindow.h"
#include "bench/ProcessMemory.h"

namespace {

constexpr int kFrames = 500;
constexpr int kSize = 256;

int Measure(const std::string& file, int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchWindow window;
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    std::cerr << "cannot size " << file << "\n";
    return 1;
  }
  const bool reset = ResetPeak();
  const int64_t before = StatusBytes("VmRSS");
  window.Load(file);
  const int64_t peak = StatusBytes("VmHWM");
  if (window->FrameCount != kFrames) {
    std::cerr << "the load gave " << window->FrameCount << " frames, not " << kFrames << "\n";
    return 1;
  }
  const auto canvas = static_cast<int64_t>(CanvasBytes(kFrames, kSize, kSize));
  const int64_t fileBytes = info.st_size;
  std::cout << "{\"file_bytes\": " << fileBytes << ", \"canvas_bytes\": " << canvas
            << ", \"rss_before_bytes\": " << before << ", \"peak_bytes\": " << (peak - before)
            << ", \"limit_bytes\": " << (fileBytes + canvas + canvas / 4)
            << ", \"peak_reset\": " << (reset ? "true" : "false") << "}" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--measure") return Measure(argv[2], argc, argv);
  if (argc != 1) {
    std::cerr << "usage: shp-load-peak [--measure FILE]\n";
    return 2;
  }
  // The sprite is made here and measured in a fresh process, so that neither making it nor
  // anything else this process did shows in the figure.
  TBenchFolder folder;
  const std::string file = folder.Write("peak.shp", BenchSpriteBytes(kFrames, kSize, kSize));
  std::cout.flush();
  const pid_t child = ::fork();
  if (child < 0) return 1;
  if (child == 0) {
    ::execl("/proc/self/exe", argv[0], "--measure", file.c_str(), static_cast<char*>(nullptr));
    std::perror("shp-load-peak");
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
