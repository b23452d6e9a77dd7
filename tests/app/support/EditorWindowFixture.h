#pragma once
// A designed window on a scripted platform, for tests that drive its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <ostream>

#include "app/window/EditorFormUnit.h"
#include "tests/app/support/ScriptedPlatform.h"

// Test messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

class TWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { editor = std::make_unique<TSHPEditor>(platform); }

  // Shows the window and makes it the active one, as a user's window is while they work in it:
  // keyboard shortcuts and focus need that.
  void ShowActive() {
    editor->show();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
  }

  TScriptedPlatform platform;
  std::unique_ptr<TSHPEditor> editor;
};
