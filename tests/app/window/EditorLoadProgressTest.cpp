// A large file is read off the window's thread, behind a busy cursor and a progress dialog; the
// result, and every failure, are the same as for a small file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QProgressDialog>

#include "tests/app/support/EditorWindow.h"

namespace {

constexpr off_t kLarge = off_t{48} << 20;

// The sprite's bytes at the start of a sparse file kLarge bytes long.
QString LargeFile(TEditorWindow& w, const std::string& name, const TShpFixture& sprite) {
  const std::string path = w.WriteFile(name, sprite.Bytes());
  EXPECT_EQ(truncate(path.c_str(), kLarge), 0);
  return QString::fromStdString(path);
}

TEST(LoadProgress, ALargeFileLoadsBehindAProgressDialogAndASmallOneWithout) {
  TEditorWindow w;
  w.ShowActive();
  TShpFixture sprite(5, 4);
  sprite.AddRaw(1, 1, {{7, 8}, {9, 10}});
  w.Load("small.shp", sprite);
  EXPECT_EQ(w->findChild<QProgressDialog*>(), nullptr);

  const QString large = LargeFile(w, "large.shp", sprite);
  w->LoadSHP(large);
  auto* dialog = w->findChild<QProgressDialog*>(QStringLiteral("LoadProgress"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->labelText(), QStringLiteral("Reading \"%1\"...").arg(large));
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_EQ(w->FrameCount, 1);
  EXPECT_EQ(*w->Frames[0], CanvasWithBox(5, 4, 1, 1, {{7, 8}, {9, 10}}));

  // A refused file raises as ever, leaves the document and gives the cursor back.
  TShpFixture negative(5, 4);
  negative.NumImages = -1;
  const QString refused = LargeFile(w, "refused.shp", negative);
  EXPECT_THROW(w->LoadSHP(refused), std::exception);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(w->FrameCount, 1);
  EXPECT_EQ(*w->Frames[0], CanvasWithBox(5, 4, 1, 1, {{7, 8}, {9, 10}}));
}

}  // namespace
