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
  if (!recovery_.Keeper) {
    // The outcome arrives on the keeper's thread; the window hears of it in its own.
    recovery_.Keeper = std::make_unique<TRecoveryKeeper>(
        RecoveryFolder(kRecoveryFolderName), [this](const std::string& failure) {
          QMetaObject::invokeMethod(
              this, [this, text = QString::fromStdString(failure)] { RecoveryOutcome(text); },
              Qt::QueuedConnection);
        });
  }
  return *recovery_.Keeper;
}

void TSHPEditor::NoteRecoveryChange(int frame) {
  if (frame < 0)
    recovery_.AllChanged = true;
  else if (std::find(recovery_.ChangedFrames.begin(), recovery_.ChangedFrames.end(), frame) ==
           recovery_.ChangedFrames.end())
    recovery_.ChangedFrames.push_back(frame);
  recovery_.NotedFrame = frame;
  if (recovery_.Pending) return;
  if (!recovery_.Timer) {
    recovery_.Timer = new QTimer(this);
    recovery_.Timer->setSingleShot(true);
    recovery_.Timer->setInterval(RecoveryDelayMs());
    connect(recovery_.Timer, &QTimer::timeout, this, [this] { WriteRecoveryCopy(); });
  }
  // Not restarted by later changes: a long stroke still gets a copy every delay.
  recovery_.Timer->start();
  recovery_.Pending = true;
}

void TSHPEditor::WriteRecoveryCopy() {
  recovery_.Pending = false;
  recovery_.NotedFrame = -1;
  // Saved or loaded since the change: there is nothing unsaved to keep.
  if (!Modified) return;
  auto snapshot = std::make_shared<TRecoverySnapshot>();
  try {
    snapshot->Original = LocalPath(recovery_.Original);
    snapshot->Width = FrameWidth;
    snapshot->Height = FrameHeight;
    const int count = std::min<int>(std::max(FrameCount, 0), static_cast<int>(Frames.size()));
    std::vector<const T_SHP_Canvas*> sources(count);
    snapshot->Frames.resize(count);
    for (int i = 0; i < count; ++i) {
      const T_SHP_Canvas* canvas = Frames[i].get();
      sources[i] = canvas;
      const bool same = !recovery_.AllChanged && i < static_cast<int>(recovery_.Sources.size()) &&
                        recovery_.Sources[i] == canvas &&
                        std::find(recovery_.ChangedFrames.begin(), recovery_.ChangedFrames.end(),
                                  i) == recovery_.ChangedFrames.end();
      if (same)
        snapshot->Frames[i] = recovery_.Frames[i];
      else if (canvas)
        snapshot->Frames[i] = std::make_shared<const T_SHP_Canvas>(*canvas);
    }
    recovery_.Frames = snapshot->Frames;
    recovery_.Sources = std::move(sources);
    recovery_.AllChanged = false;
    recovery_.ChangedFrames.clear();
  } catch (const std::bad_alloc&) {
    RecoveryOutcome(QStringLiteral("There is not enough memory for a copy of the document."));
    return;
  }
  Keeper().Write(std::move(snapshot));
}

void TSHPEditor::DocumentStored(const QString& fileName) {
  recovery_.Original = fileName;
  DiscardRecoveryCopy();
  ForgetRecoveryFrames();
}

void TSHPEditor::ForgetRecoveryFrames() {
  recovery_.Frames.clear();
  recovery_.Sources.clear();
  recovery_.AllChanged = true;
  recovery_.ChangedFrames.clear();
}

void TSHPEditor::DiscardRecoveryCopy() {
  if (recovery_.Timer) recovery_.Timer->stop();
  recovery_.Pending = false;
  if (recovery_.Keeper) recovery_.Keeper->Remove();
}

QString TSHPEditor::RecoveryCopyPath() {
  return recovery_.Keeper ? FromLocalPath(recovery_.Keeper->SpritePath()) : QString();
}

void TSHPEditor::RecoveryOutcome(const QString& failure) {
  if (failure.isEmpty()) {
    if (!recovery_.FailureShown) return;
    recovery_.FailureShown = false;
    statusBar()->clearMessage();
    statusBar()->hide();
    return;
  }
  // Once for a run of failures: a full disk fails every write until space is made.
  if (recovery_.FailureShown) return;
  recovery_.FailureShown = true;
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
    recovery_.Original = original;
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
