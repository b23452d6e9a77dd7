// The benchmark program: one application object for every case, on the offscreen platform
// unless the environment chose another, then Google Benchmark's own command line.
#include <benchmark/benchmark.h>

#include "app/EditorApplication.h"
#include "bench/BenchSprites.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Recovery copies of the windows benchmarked go to a folder of this run, never the user's.
  const TBenchFolder state;
  qputenv("XDG_STATE_HOME", QByteArray::fromStdString(state.File("state")));
  TEditorApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
