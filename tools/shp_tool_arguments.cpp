// The command line of shp-tool: positional arguments and options in any order.
#include <algorithm>

#include "tools/shp_tool.h"

namespace {
bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

// Knows nothing of options that take values, so "--palette --help" asks for help too. main calls
// this before the command parses anything, so help wins over usage errors.
bool AsksForHelp(const TArguments& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") return false;
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

bool TParsedArguments::Has(const std::string& name) const {
  return std::any_of(Options.begin(), Options.end(),
                     [&](const auto& option) { return option.first == name; });
}

// An absent option, a flag and an empty value all give an empty string; Has tells absence apart.
std::string TParsedArguments::Value(const std::string& name) const {
  for (const auto& option : Options)
    if (option.first == name) return option.second;
  return {};
}

TParsedArguments ParseArguments(const TArguments& arguments, const std::vector<std::string>& flags,
                                const std::vector<std::string>& valued) {
  TParsedArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument count as positional. Once "--" has been seen everything
    // does, even a second "--".
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      parsed.Positional.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (Contains(flags, argument)) {
      if (parsed.Has(argument)) throw EUsageError(argument + " is given twice");
      parsed.Options.emplace_back(argument, "");
    } else if (Contains(valued, argument)) {
      if (parsed.Has(argument)) throw EUsageError(argument + " is given twice");
      if (i + 1 >= arguments.size()) throw EUsageError(argument + " needs a value");
      // Takes the next argument whatever it looks like, so "--index -1" stores "-1" and a "--"
      // here is a value, not the end of the options.
      parsed.Options.emplace_back(argument, arguments[++i]);
    } else {
      throw EUsageError("unknown option " + argument);
    }
  }
  return parsed;
}
