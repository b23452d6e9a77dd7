// The palette configuration: the list of palettes a user may choose from, read once at start-up,
// and loading the palette the user chooses.
#include <QComboBox>
#include <QFileInfo>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "palette/ConfigFile.h"
#include "palette/IntegerText.h"
#include "palette/PaletteSection.h"

namespace {
// Entries start after the three settings; entries are taken by position, not by name.
constexpr std::size_t kFirstEntry = 3;

std::string ReadWholeFile(const std::string& fileName) {
  // A file that exists but cannot be read holds no usable section: the fallback palette is used.
  std::ifstream in(fileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QString DisplayName(const std::string& entryName) {
  QString name = QString::fromStdString(entryName);
  name.replace(QLatin1Char('_'), QLatin1Char(' '));
  return name;
}

// Fills the selector from the section's lines and enables it when every entry was read. Returns
// early, leaving the selector disabled, at the first setting or entry that cannot be used.
void ReadPaletteList(TSHPEditor& editor, const std::vector<TIniLine>& lines,
                     const QString& configFolder) {
  QComboBox& selector = *editor.cboPalette;
  editor.BundleFile =
      configFolder + QString::fromStdString(FindIniValue(lines, "DefaultBundleFile").value_or(""));
  if (!QFileInfo(editor.BundleFile).isFile()) return;

  int32_t bundleCount = 0, defaultNumber = 0;
  if (!ParseInteger(FindIniValue(lines, "BundleCount").value_or(""), bundleCount) ||
      !ParseInteger(FindIniValue(lines, "Default").value_or(""), defaultNumber) ||
      defaultNumber < 1 || bundleCount < 1)
    return;

  // Reading stops at the first position without a line, so no slot past the lines present is ever
  // written; sizing by them keeps a huge BundleCount from claiming gigabytes. One slot stays even
  // with no entry lines, so the first entry still loads (as palette number 0).
  const std::size_t present = lines.size() > kFirstEntry ? lines.size() - kFirstEntry : 0;
  std::vector<int32_t>& numbers = editor.BundlePalettes;
  numbers.assign(std::max<std::size_t>(1, std::min(static_cast<std::size_t>(bundleCount), present)),
                 0);
  int selection = 0;
  for (int32_t i = 0; i < bundleCount; ++i) {
    const std::size_t position = kFirstEntry + static_cast<std::size_t>(i);
    if (position >= lines.size()) return;
    selector.addItem(DisplayName(lines[position].Name));
    // A combo box selects the first item put into it; the list has no selection until every entry
    // has been read.
    if (selector.count() == 1) selector.setCurrentIndex(-1);
    const bool read = ParseInteger(lines[position].Value, numbers[i]);
    if (numbers[i] == defaultNumber) selection = i;  // a later match wins
    if (!read) return;
  }
  selector.setEnabled(true);
  selector.setCurrentIndex(selection);  // set from code: does not run cboPaletteClick
}
}  // namespace

void TSHPEditor::LoadPaletteConfig() {
  cboPalette->setEnabled(false);
  pnlPaletteSelectorResize();
  cboPalette->clear();

  const std::optional<std::string> configFile =
      FindConfigFile(LocalPath(Platform().ExecutablePath()));
  if (!configFile) {
    RandomPalette();
    return;
  }

  const std::vector<TIniLine> lines = ReadIniSection(ReadWholeFile(*configFile), "Palettes");
  if (!lines.empty()) ReadPaletteList(*this, lines, FolderOf(FromLocalPath(*configFile)));

  if (!cboPalette->isEnabled()) RandomPalette();
  cboPaletteClick();
}

void TSHPEditor::cboPaletteClick() {
  if (ChoosePaletteFileEntry()) return;
  if (BundlePalettes.empty()) return;
  const int last = static_cast<int>(BundlePalettes.size()) - 1;
  const int chosen = std::max(std::min(cboPalette->currentIndex(), last), 0);
  // Palette numbers count from 1. Worked out in 64 bits so the lowest number cannot wrap round to
  // a high position; anything below 1 stays negative and is refused by the read.
  const int64_t position = int64_t{BundlePalettes[chosen]} - 1;
  LoadBundlePalette(BundleFile, static_cast<int32_t>(std::max<int64_t>(
                                    position, std::numeric_limits<int32_t>::min())));
}
