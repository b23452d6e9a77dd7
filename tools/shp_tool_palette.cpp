// The palette option shared by export and import: --palette BUNDLE [--index N].
#include "base/WholeNumber.h"
#include "palette/BundleFile.h"
#include "palette/ColourTables.h"
#include "tools/shp_tool.h"

namespace {

// Turns the palette options into a colour table, or into nothing when no palette was asked for.
// ChosenPalette checks that the options fit together, then has ParsePosition read the index,
// refusing text that is no whole number or is negative. Only then is the bundle opened.
int32_t ParsePosition(const std::string& text) {
  const std::optional<int32_t> value = WholeNumber<int32_t>(text);
  if (!value || *value < 0)
    throw EUsageError("--index takes a palette position from 0 to 2147483647, not \"" + text +
                      "\"");
  return *value;
}

}  // namespace

std::optional<std::array<TColor, 256>> ChosenPalette(const TParsedArguments& parsed) {
  if (parsed.Has("--index") && !parsed.Has("--palette"))
    throw EUsageError("--index chooses a palette of the --palette bundle, and none is given");
  // An empty result is no error: the caller decides what to do without a palette.
  if (!parsed.Has("--palette")) return std::nullopt;
  const int32_t position = parsed.Has("--index") ? ParsePosition(parsed.Value("--index")) : 0;
  return TablesFromBundlePalette(ReadBundlePalette(parsed.Value("--palette"), position)).Colours;
}
