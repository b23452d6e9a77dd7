#pragma once
// The two parts of a file path the editor shows its dialogs: the folder, up to and including the
// last separator (empty when there is none), and the name after it.
#include <QString>

inline QString FolderOf(const QString& path) {
  return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}
inline QString NameOf(const QString& path) {
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
