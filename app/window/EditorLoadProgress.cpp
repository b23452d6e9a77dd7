// Reading a large sprite file takes a while. Rather than freeze the window, the read runs on a
// thread of its own while the window shows a busy cursor and a progress dialog that keeps input
// away from the document; the result is put in place on the window's thread as before.
#include <sys/stat.h>

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QProgressDialog>
#include <exception>
#include <optional>
#include <thread>

#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "document/SpriteFile.h"

namespace {

// Files below this size load in a moment: no dialog flashes up for them.
constexpr off_t kLargeFileBytes = off_t{32} << 20;

bool IsLargeFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         info.st_size >= kLargeFileBytes;
}

}  // namespace

TFrameReplacement TSHPEditor::ReadSpriteFile(const QString& fileName) {
  const std::string path = LocalPath(fileName);
  const std::size_t framesInPlace = Frames.size();
  if (!IsLargeFile(path)) return LoadSpriteFile(path, framesInPlace);

  if (!loadProgress_) {
    loadProgress_ = new QProgressDialog(this);
    loadProgress_->setObjectName(QStringLiteral("LoadProgress"));
    loadProgress_->setWindowTitle(QStringLiteral("Opening"));
    loadProgress_->setCancelButton(nullptr);
    loadProgress_->setRange(0, 0);  // a busy bar: the read cannot tell how far it has come
    loadProgress_->setMinimumDuration(0);
    loadProgress_->setAutoReset(false);
    loadProgress_->setAutoClose(false);
    // Nothing may touch the document while its replacement is being made.
    loadProgress_->setWindowModality(Qt::ApplicationModal);
  }
  loadProgress_->setLabelText(QStringLiteral("Reading \"%1\"...").arg(fileName));

  std::optional<TFrameReplacement> frames;
  std::exception_ptr failure;
  QEventLoop loop;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  loadProgress_->show();
  // The worker touches nothing of the window: it reads the file and makes the new frames.
  std::thread worker([&] {
    try {
      frames.emplace(LoadSpriteFile(path, framesInPlace));
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  loadProgress_->hide();
  QApplication::restoreOverrideCursor();
  if (failure) std::rethrow_exception(failure);
  return std::move(*frames);
}
