// The Tools menu and the tool buttons beyond the designed three, built from a tool table and kept
// in step with the designed buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <vector>

#include "app/Controls.h"
#include "app/window/ToolBox.h"
#include "document/tools/BrushTool.h"
#include "tests/app/support/EditorWindow.h"

namespace {

TEST(ToolsMenu, FollowsTheSpriteMenuWithAnItemPerToolInStepWithTheButtons) {
  TEditorWindow w;
  TSHPEditor& e = w.Editor;
  QMenu* tools = e.ToolBox.Menu();
  ASSERT_NE(tools, nullptr);
  const QList<QAction*> bar = e.MainMenu1->actions();
  EXPECT_EQ(bar.indexOf(tools->menuAction()), bar.indexOf(e.Sprite1->menuAction()) + 1);
  EXPECT_EQ(tools->title(), QStringLiteral("&Tools"));
  const QList<QAction*> items = tools->actions();
  ASSERT_EQ(items.size(), 3);
  const char* captions[] = {"&Brush", "&Colour picker", "&Fill"};
  const char* keys[] = {"B", "I", "F"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->text(), QString::fromLatin1(captions[i]));
    EXPECT_EQ(items[i]->shortcut(), QKeySequence(QString::fromLatin1(keys[i])));
    EXPECT_TRUE(items[i]->isCheckable());
  }
  EXPECT_TRUE(items[0]->isChecked()) << "the brush is the tool at start";
  EXPECT_EQ(e.ToolBox.Buttons().size(), 3u) << "no button beyond the designed ones";

  // The menu chooses the tool and pushes its button down, the others up.
  items[2]->trigger();
  EXPECT_EQ(e.Tool, TTool::Fill);
  EXPECT_TRUE(e.btnFill->isChecked());
  EXPECT_FALSE(e.btnPaint->isChecked());
  // A designed button moves the menu's check along.
  QTest::mouseClick(e.btnColourPicker, Qt::LeftButton);
  EXPECT_EQ(e.Tool, TTool::ColourPicker);
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_FALSE(e.btnFill->isChecked());
}

TEST(ToolsMenu, TheKeyChoosesTheToolButThePaletteSelectorKeepsItsLetters) {
  TEditorWindow w;
  w.ShowActive();
  TSHPEditor& e = w.Editor;
  QTest::keyClick(&e, Qt::Key_F);
  EXPECT_EQ(e.Tool, TTool::Fill);
  EXPECT_TRUE(e.btnFill->isChecked());
  e.cboPalette->setFocus();
  QTest::keyClick(e.cboPalette, Qt::Key_B);
  EXPECT_EQ(e.Tool, TTool::Fill);
}

// A table longer than the designed three: its extra rows get buttons like the designed ones,
// two to a row below them, as far as the free space of the panel goes.
TEST(ToolBox, ToolsBeyondTheDesignedThreeGetButtonsInTheFreeSpace) {
  QMenuBar bar;
  QWidget panel;
  panel.resize(97, 434);
  std::vector<QToolButton*> designed;
  for (QRect place : {QRect(8, 24, 33, 33), QRect(48, 24, 33, 33), QRect(8, 64, 33, 33)}) {
    auto* button = new TSpeedButton(&panel);
    button->setGeometry(place);
    button->GroupIndex = 1;
    button->AllowAllUp = true;
    designed.push_back(button);
  }
  QWidget below(&panel);  // the brush-size panel's place
  below.setGeometry(1, 206, 95, 53);

  std::vector<TToolInfo> table;
  const char* hints[] = {"brush",   "picker", "fill", "line", "box",
                         "ellipse", "spray",  "text", "lasso"};
  const char* letters[] = {"B", "I", "F", "L", "R", "E", "S", "T", "A"};
  for (int i = 0; i < 9; ++i)
    table.push_back(
        {static_cast<TTool>(i), hints[i], "&x", letters[i], "bucket", hints[i], MakeBrushTool});
  std::vector<TTool> chosen;
  TToolBox box;
  box.Build(&bar, &panel, designed, table, [&chosen](TTool tool) { chosen.push_back(tool); });

  EXPECT_EQ(box.Items().size(), 9u);
  // Places 3 to 7 lie above the control at 206; place 8 would overlap it.
  ASSERT_EQ(box.Buttons().size(), 8u);
  const QRect expected[] = {
      {48, 64, 33, 33}, {8, 104, 33, 33}, {48, 104, 33, 33}, {8, 144, 33, 33}, {48, 144, 33, 33}};
  for (int i = 3; i < 8; ++i) {
    auto* button = qobject_cast<TSpeedButton*>(box.Buttons()[i]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), expected[i - 3]) << i;
    EXPECT_EQ(button->toolTip(), QStringLiteral("%1 (%2)").arg(hints[i], letters[i]));
    EXPECT_FALSE(button->Glyph().IsNull()) << i;
    EXPECT_EQ(button->GroupIndex, 1);
  }

  // An extra button chooses its tool and groups with the designed ones.
  designed[0]->click();
  box.Buttons()[4]->click();
  EXPECT_EQ(chosen, std::vector<TTool>{static_cast<TTool>(4)});
  EXPECT_TRUE(box.Buttons()[4]->isChecked());
  EXPECT_FALSE(designed[0]->isChecked());
  // The menu presses the tool's button and raises the others.
  box.Items()[6]->trigger();
  EXPECT_EQ(chosen.back(), static_cast<TTool>(6));
  EXPECT_TRUE(box.Items()[6]->isChecked());
  EXPECT_TRUE(box.Buttons()[6]->isChecked());
  EXPECT_FALSE(box.Buttons()[4]->isChecked());
  // A tool of a row without a button is chosen from the menu alone.
  box.Items()[8]->trigger();
  EXPECT_EQ(chosen.back(), static_cast<TTool>(8));
  for (QToolButton* button : box.Buttons()) EXPECT_FALSE(button->isChecked());
}

}  // namespace
