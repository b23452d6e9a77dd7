#pragma once
// The editor's command line: `shp-editor [FILE]`. Options are not the editor's (Qt's own are never
// taken from here), so anything that looks like one is passed over; "--" ends them, for a file
// whose name begins with a dash. Of several files the first is opened.
#include <QFile>
#include <QString>
#include <cstring>

inline QString StartFileArgument(int argc, const char* const* argv) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (!optionsEnded && std::strcmp(argument, "--") == 0) {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && argument[0] == '-') continue;
    if (argument[0] != '\0') return QFile::decodeName(argument);
  }
  return QString();
}
