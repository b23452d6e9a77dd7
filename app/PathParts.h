#pragma once
// File paths in the window. The two parts of a path the editor shows its dialogs: the folder, up
// to and including the last separator (empty when there is none), and the name after it. And the
// conversions between the window's paths and the core's, which are the bytes the system's file
// calls take.
#include <QFile>
#include <QString>
#include <string>

inline QString FolderOf(const QString& path) {
  return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}
inline QString NameOf(const QString& path) {
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A path of the window as the core's file functions take it.
inline std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
// A path (or a name taken from one) of the core as the window shows and uses it; it ends at the
// first zero byte, as the system's file calls end it.
inline QString FromLocalPath(const std::string& path) { return QFile::decodeName(path.c_str()); }
