// shp-tool: looks into SHP (TS) sprites and converts their frames to and from indexed PNGs, with
// the very reader, loading rules and writer the editor uses.
#include "tools/shp_tool.h"

#include <csignal>
#include <iostream>
#include <new>
#include <string>

#include "recovery/RecoveryFolder.h"
#include "shp/InPlaceBackup.h"

namespace {

const char* const kUsage =
    "Usage: shp-tool COMMAND [ARGUMENTS]\n"
    "Works on SHP (TS) sprite files with the same reader and writer as the SHP editor.\n"
    "\n"
    "Commands:\n"
    "  info FILE [--json]                                 describe the file and its images\n"
    "  export FILE OUTDIR [--palette BUNDLE [--index N]]  write each frame as an indexed PNG\n"
    "  import OUTFILE PNG... [--palette BUNDLE [--dither] [--remap]] [--compress]  make a sprite "
    "of PNGs\n"
    "  convert IN OUT [--compress | --raw] [--allow-blank]  write a sprite again, raw or "
    "compressed\n"
    "  edit IN OUT COMMAND [--frame N] [PNG...] [--allow-blank]  run a Sprite-menu command of the "
    "editor\n"
    "\n"
    "Run 'shp-tool COMMAND --help' for the details of a command.\n"
    "Exit status: 0 success, 1 usage error, 2 an input could not be read or an output written.\n";

struct TCommand {
  const char* Name;
  int (*Run)(const TArguments&, std::ostream&);
  const char* const* Help;
};

const TCommand kCommands[] = {
    {"info", RunInfo, &kInfoHelp},       {"export", RunExport, &kExportHelp},
    {"import", RunImport, &kImportHelp}, {"convert", RunConvert, &kConvertHelp},
    {"edit", RunEdit, &kEditHelp},
};

// Every failure is one line, so a script can show it as it is.
std::string OneLine(std::string message) {
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  return message;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) the system would kill the tool in the middle of a write,
  // leaving its temporary file behind; ignored, the write fails with "File too large", which is
  // cleaned up and reported like any other failure.
  std::signal(SIGXFSZ, SIG_IGN);
  // A file overwritten where it is keeps its old content in the editor's backup folder until the
  // write is complete, and the editor's next start reports one left by a crash.
  SetInPlaceBackupFolder(BackupFolder(kEditorStateFolderName));
  const TArguments all(argv + 1, argv + argc);
  if (all.empty()) {
    std::cerr << kUsage;
    return kExitUsage;
  }
  if (all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
    std::cout << kUsage;
    return kExitSuccess;
  }
  const TCommand* command = nullptr;
  for (const TCommand& candidate : kCommands)
    if (all[0] == candidate.Name) command = &candidate;
  if (!command) {
    std::cerr << "shp-tool: unknown command \"" << OneLine(all[0])
              << "\"; run 'shp-tool --help' for the commands.\n";
    return kExitUsage;
  }

  const TArguments arguments(all.begin() + 1, all.end());
  if (AsksForHelp(arguments)) {
    std::cout << *command->Help;
    return kExitSuccess;
  }
  try {
    return command->Run(arguments, std::cout);
  } catch (const EUsageError& failure) {
    std::cerr << "shp-tool " << command->Name << ": " << OneLine(failure.what())
              << "; run 'shp-tool " << command->Name << " --help' for its usage.\n";
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    std::cerr << "shp-tool " << command->Name << ": out of memory.\n";
    return kExitFileProblem;
  } catch (const std::exception& failure) {
    std::cerr << "shp-tool " << command->Name << ": " << OneLine(failure.what()) << "\n";
    return kExitFileProblem;
  }
}
