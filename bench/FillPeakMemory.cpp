// Extra memory of a whole-frame fill: how far the process's resident memory rises while a
// 2048 x 2048 frame on screen is filled through the window and the fill sits on the journal, and
// how many bytes the journal holds for it.
//
//   shp-fill-peak    prints one JSON object: frame_bytes, peak_bytes (the rise of the resident
//                    memory's peak over what the process held before the fill), journal_bytes
//                    (what the journal holds afterwards) and peak_reset.
#include <QApplication>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/BenchWindow.h"
#include "bench/ProcessMemory.h"
#include "document/UndoJournal.h"

namespace {

constexpr int kSide = 2048;

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TBenchWindow window;
  window.ShowFrame(FrameOfOneIndex(kSide, 5));
  // What the first paint brings in for good (the painter's buffers) is not the fill's.
  window.ProcessEvents();

  const bool reset = ResetPeak();
  const int64_t before = StatusBytes("VmRSS");
  window->FloodFill(kSide / 2, kSide / 3, 6);
  const int64_t peak = StatusBytes("VmHWM");
  if (window->UndoList.size() != 1 || (*window->ActiveCanvas)[kSide - 1][kSide - 1] != 6) {
    std::cerr << "the fill did not fill the frame as one step\n";
    return 1;
  }
  const auto frameBytes = static_cast<int64_t>(kSide) * kSide;
  std::cout << "{\"frame_bytes\": " << frameBytes << ", \"peak_bytes\": " << (peak - before)
            << ", \"journal_bytes\": " << JournalBytes(window->UndoList)
            << ", \"peak_reset\": " << (reset ? "true" : "false") << "}" << std::endl;
  return 0;
}
