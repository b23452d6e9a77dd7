// The recovery copy: while there are unsaved changes, a copy of the whole document is kept in the
// user's state folder, so that a crash, a kill or a power cut does not cost the afternoon's work;
// at the next start the copy is offered back.
//
// Writing never holds up the window: the frames are copied here (a plain copy of their bytes)
// and written on the keeper's own thread, one write at a time. The copy is never the user's file
// and never touches Modified, the journal or the dialogs; a failure to write it is shown once in
// the status bar and does not stop editing or saving.
#include <QDateTime>
#include <QMetaObject>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <new>
#include <string>

#include "app/PathParts.h"
#include "app/window/EditorFormUnit.h"
#include "recovery/RecoveryFolder.h"

namespace {

const QString kRecoverTitle = QStringLiteral("Recover unsaved work");
// The program's folder in the user's state folder: every editor keeps its copy there and looks
// there for the copies of editors no longer running.
const char* const kRecoveryFolderName = kEditorStateFolderName;
const char kDelayVariable[] = "SHP_EDITOR_RECOVERY_DELAY_MS";
constexpr int kDefaultDelayMs = 3000;
constexpr int kLongestDelayMs = 3600 * 1000;

int RecoveryDelayMs() {
  bool ok = false;
  const int delay = qEnvironmentVariableIntValue(kDelayVariable, &ok);
  return ok && delay >= 0 && delay <= kLongestDelayMs ? delay : kDefaultDelayMs;
}

QString WrittenAt(int64_t ms) {
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString RecoverQuestion(const QString& original, int64_t writtenMs) {
  const QString name = original.isEmpty() ? QStringLiteral("an unnamed sprite")
                                          : QStringLiteral("\"%1\"").arg(original);
  return QStringLiteral(
             "The editor ended without saving changes to %1.\n"
             "A copy of the unsaved work was written at %2.\n"
             "Do you want to recover it?")
      .arg(name, WrittenAt(writtenMs));
}

}  // namespace

TRecoveryKeeper& TSHPEditor::Keeper() {
  if (!recoveryKeeper_) {
    // The outcome arrives on the keeper's thread; the window hears of it in its own.
    recoveryKeeper_ = std::make_unique<TRecoveryKeeper>(
        RecoveryFolder(kRecoveryFolderName), [this](const std::string& failure) {
          QMetaObject::invokeMethod(
              this, [this, text = QString::fromStdString(failure)] { RecoveryOutcome(text); },
              Qt::QueuedConnection);
        });
  }
  return *recoveryKeeper_;
}

void TSHPEditor::NoteRecoveryChange(int frame) {
  if (frame < 0)
    recoveryAllChanged_ = true;
  else if (std::find(recoveryChangedFrames_.begin(), recoveryChangedFrames_.end(), frame) ==
           recoveryChangedFrames_.end())
    recoveryChangedFrames_.push_back(frame);
  recoveryNotedFrame_ = frame;
  if (recoveryPending_) return;
  if (!recoveryTimer_) {
    recoveryTimer_ = new QTimer(this);
    recoveryTimer_->setSingleShot(true);
    recoveryTimer_->setInterval(RecoveryDelayMs());
    connect(recoveryTimer_, &QTimer::timeout, this, [this] { WriteRecoveryCopy(); });
  }
  // Not restarted by later changes: a long stroke still gets a copy every delay.
  recoveryTimer_->start();
  recoveryPending_ = true;
}

void TSHPEditor::WriteRecoveryCopy() {
  recoveryPending_ = false;
  recoveryNotedFrame_ = -1;
  // Saved or loaded since the change: there is nothing unsaved to keep.
  if (!Modified) return;
  auto snapshot = std::make_shared<TRecoverySnapshot>();
  try {
    snapshot->Original = LocalPath(recoveryOriginal_);
    snapshot->Width = FrameWidth;
    snapshot->Height = FrameHeight;
    const int count = std::min<int>(std::max(FrameCount, 0), static_cast<int>(Frames.size()));
    std::vector<const T_SHP_Canvas*> sources(count);
    snapshot->Frames.resize(count);
    for (int i = 0; i < count; ++i) {
      const T_SHP_Canvas* canvas = Frames[i].get();
      sources[i] = canvas;
      const bool same = !recoveryAllChanged_ && i < static_cast<int>(recoverySources_.size()) &&
                        recoverySources_[i] == canvas &&
                        std::find(recoveryChangedFrames_.begin(), recoveryChangedFrames_.end(),
                                  i) == recoveryChangedFrames_.end();
      if (same)
        snapshot->Frames[i] = recoveryFrames_[i];
      else if (canvas)
        snapshot->Frames[i] = std::make_shared<const T_SHP_Canvas>(*canvas);
    }
    recoveryFrames_ = snapshot->Frames;
    recoverySources_ = std::move(sources);
    recoveryAllChanged_ = false;
    recoveryChangedFrames_.clear();
  } catch (const std::bad_alloc&) {
    RecoveryOutcome(QStringLiteral("There is not enough memory for a copy of the document."));
    return;
  }
  Keeper().Write(std::move(snapshot));
}

void TSHPEditor::DocumentStored(const QString& fileName) {
  recoveryOriginal_ = fileName;
  DiscardRecoveryCopy();
  ForgetRecoveryFrames();
}

void TSHPEditor::ForgetRecoveryFrames() {
  recoveryFrames_.clear();
  recoverySources_.clear();
  recoveryAllChanged_ = true;
  recoveryChangedFrames_.clear();
}

void TSHPEditor::DiscardRecoveryCopy() {
  if (recoveryTimer_) recoveryTimer_->stop();
  recoveryPending_ = false;
  if (recoveryKeeper_) recoveryKeeper_->Remove();
}

QString TSHPEditor::RecoveryCopyPath() {
  return recoveryKeeper_ ? FromLocalPath(recoveryKeeper_->SpritePath()) : QString();
}

void TSHPEditor::RecoveryOutcome(const QString& failure) {
  if (failure.isEmpty()) {
    if (!recoveryFailureShown_) return;
    recoveryFailureShown_ = false;
    statusBar()->clearMessage();
    statusBar()->hide();
    return;
  }
  // Once for a run of failures: a full disk fails every write until space is made.
  if (recoveryFailureShown_) return;
  recoveryFailureShown_ = true;
  statusBar()->show();
  statusBar()->showMessage(QStringLiteral("No recovery copy of the unsaved work: %1").arg(failure));
}

bool TSHPEditor::OfferRecovery() {
  const std::string folder = RecoveryFolder(kRecoveryFolderName);
  if (folder.empty()) return false;
  // Copies still in this list when it goes are let go of, untouched, for a later start.
  const std::vector<std::unique_ptr<TLeftCopy>> copies = ClaimLeftCopies(folder);
  for (const std::unique_ptr<TLeftCopy>& copy : copies) {
    const QString original = FromLocalPath(copy->Info().Original);
    if (copy->Damage().empty()) {
      if (!platform_.Ask(this, kRecoverTitle,
                         RecoverQuestion(original, copy->Version().WrittenMs))) {
        copy->Discard();
        continue;
      }
      // The same load as File > Open: all or nothing, so a copy is never loaded half.
      try {
        LoadSHP(FromLocalPath(copy->SpritePath()));
      } catch (const std::exception& failure) {
        std::string why = failure.what();
        while (!why.empty() && why.back() == '.') why.pop_back();
        copy->MarkDamaged(why);
      }
    }
    if (!copy->Damage().empty()) {
      QString setAside;
      try {
        setAside = QStringLiteral("\nIt has been set aside as \"%1\".")
                       .arg(FromLocalPath(copy->SetAside()));
      } catch (const std::exception& failure) {
        setAside = QStringLiteral("\n") + QString::fromUtf8(failure.what());
      }
      platform_.ShowError(this, QStringLiteral("The recovery copy \"%1\" cannot be used: %2.%3")
                                    .arg(FromLocalPath(copy->SpritePath()),
                                         QString::fromUtf8(copy->Damage().c_str()), setAside));
      continue;
    }

    // The copy is the document now, still unsaved, and belongs to the file it was made from.
    Modified = true;
    recoveryOriginal_ = original;
    CheckOriginalForUndecodedImages(original);
    if (!original.isEmpty()) {
      PointDialogsAt(original);
    } else {
      // Never propose the recovery folder for the user's work.
      OpenDialog1.InitialDir = exeFolder_;
      SaveDialog1.InitialDir.clear();
      SaveDialog1.FileName.clear();
    }
    try {
      // It stays on disk as this editor's own copy until the work is saved or given up.
      Keeper().Adopt(*copy);
    } catch (const std::exception& failure) {
      RecoveryOutcome(QString::fromUtf8(failure.what()));
      NoteDocumentChanged();
    }
    return true;
  }
  return false;
}
