#pragma once
// A command of the Sprite menu as an object of the core: its id, its caption and shortcut, when it
// can act, and what it does to a document inside a transaction, which makes it one step of the
// edit history. The editor's menu and shp-tool run the same objects from the same table
// (CommandTable.h); what a command needs from whoever runs it (a question answered, images to
// import, a place to export to) it asks of a host.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/DocumentState.h"
#include "document/EditHistory.h"
#include "document/FrameOperations.h"
#include "document/StepSummary.h"
#include "document/Transaction.h"

// What decides whether a command can act.
struct TCommandState {
  TDocumentState Document;
  // A document is open, perhaps one without frames, which can be given some.
  bool HasDocument = false;

  // What can be done to the current frame; the shadow pairs are looked for once per state, however
  // many commands ask.
  const TFrameActions& Possible() const {
    if (!possible_) possible_ = PossibleFrameActions(Document.Frames, Document.CurrentFrame);
    return *possible_;
  }
  mutable std::optional<TFrameActions> possible_ = {};
};

class TCommandHost {
 public:
  virtual ~TCommandHost() = default;
  // A yes-or-no question before a command that loses something; false stops the command.
  virtual bool Confirm(const std::string& question) = 0;
  // The images to bring in, each width x height; nothing when none are given.
  virtual std::optional<std::vector<T_SHP_Canvas>> FramesToImport(int width, int height) = 0;
  // Writes the document's frames out; the document does not change.
  virtual void ExportFrames(const TDocumentState& document) = 0;
};

struct TSpriteCommand {
  const char* Id;        // "DeleteFrame": the menu item's name and shp-tool's word for it
  const char* Caption;   // menu text, '&' before the access key
  const char* Shortcut;  // key sequence as text ("Ctrl+Shift+PgUp"); empty for none
  bool SeparatorBefore;  // the menu starts a new group with it
  bool (*Enabled)(const TCommandState& state);
  // Changes the document through the transaction; the caller commits it when Run returns.
  void (*Run)(TTransaction& transaction, TCommandHost& host);
};

// Runs `command` on the document as one step: nothing happens when the command cannot act; when
// it fails, the document is as it was and the failure goes on. Returns what the step touched.
TStepSummary RunCommand(const TSpriteCommand& command, TEditHistory& history,
                        TDocumentState document, bool hasDocument, TCommandHost& host);

// Runs a frame-list change that makes new canvases; when memory runs out it raises a message that
// says so in words (the frame operations leave the list as it was then).
int32_t WithinMemory(const std::function<int32_t()>& operation);
