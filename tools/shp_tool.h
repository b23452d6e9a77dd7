#pragma once
// shp-tool: SHP (TS) sprites on the command line, through the editor's own reader, loading rules
// and writer. Each command takes its arguments (after the command name) and returns the exit
// status; failures are raised and turned into one line on stderr by main.
#include <array>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "palette/Colour.h"

// Exit statuses.
constexpr int kExitSuccess = 0;
constexpr int kExitUsage = 1;
constexpr int kExitFileProblem = 2;

// The command line was not understood; the message says what was wrong with it.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using TArguments = std::vector<std::string>;

int RunInfo(const TArguments& arguments, std::ostream& out);
int RunExport(const TArguments& arguments, std::ostream& out);
int RunImport(const TArguments& arguments, std::ostream& out);
int RunConvert(const TArguments& arguments, std::ostream& out);
int RunEdit(const TArguments& arguments, std::ostream& out);

extern const char* const kInfoHelp;
extern const char* const kExportHelp;
extern const char* const kImportHelp;
extern const char* const kConvertHelp;
extern const char* const kEditHelp;

// True when --help is among the arguments, before any "--".
bool AsksForHelp(const TArguments& arguments);

// Splits arguments into positional ones and options. An option that takes a value gets the next
// argument; "--" ends the options. Unknown options are usage errors.
struct TParsedArguments {
  std::vector<std::string> Positional;
  std::vector<std::pair<std::string, std::string>> Options;  // name, value ("" for flags)
  bool Has(const std::string& name) const;
  std::string Value(const std::string& name) const;
};
TParsedArguments ParseArguments(const TArguments& arguments, const std::vector<std::string>& flags,
                                const std::vector<std::string>& valued);

// The colours of the --palette BUNDLE [--index N] options: palette N of the bundle (default 0),
// scaled as the editor scales it, or nothing when --palette is not given. --index without
// --palette, or an index that is not a position, is a usage error.
std::optional<std::array<TColor, 256>> ChosenPalette(const TParsedArguments& parsed);

struct TSprite;
// Commands that write a sprite they read refuse one whose images did not all decode, unless given
// --allow-blank: writing it would put blank frames where the file still holds pictures. Raises the
// refusal ("Cannot <verb> "IN": N of its M images ...") when that applies.
void RefuseUndecodedUnlessAllowed(const char* verb, const std::string& inFile,
                                  const TSprite& sprite, const TParsedArguments& parsed);
