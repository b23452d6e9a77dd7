// A Qt style plugin that reports what an installed, unmodified editor shows first. The install
// test loads it through Qt's own style override (QT_STYLE_OVERRIDE with QT_PLUGIN_PATH): as soon
// as a file dialog is shown it prints the dialog's title and folder and the state of the palette
// selector behind it, then ends the program, so the test needs no display and no clicks.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QProxyStyle>
#include <QStylePlugin>
#include <cstdio>

namespace {

class TFirstDialogReporter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (!dialog || event->type() != QEvent::Show) return false;
    std::printf("first dialog: %s\n", qPrintable(dialog->windowTitle()));
    std::printf("folder: %s\n", qPrintable(dialog->directory().canonicalPath()));
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* selector = window->findChild<QComboBox*>(QStringLiteral("cboPalette"));
      if (!selector) continue;
      std::printf("palettes: %d, %s, current \"%s\"\n", selector->count(),
                  selector->isEnabled() ? "enabled" : "disabled",
                  qPrintable(selector->currentText()));
    }
    std::fflush(stdout);
    ::_exit(0);  // the dialog is all the test wanted to see
  }
};

}  // namespace

class TFirstDialogProbe : public QStylePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "FirstDialogProbe.json")

 public:
  QStyle* create(const QString&) override {
    qApp->installEventFilter(new TFirstDialogReporter);
    return new QProxyStyle(QStringLiteral("Fusion"));
  }
};

#include "FirstDialogProbe.moc"
