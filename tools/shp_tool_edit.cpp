// shp-tool edit: runs one command of the editor's Sprite menu on a sprite file, the very command
// objects the menu runs (document/commands/), and writes the result as Save As writes it.
#include <memory>
#include <ostream>
#include <utility>

#include "base/WholeNumber.h"
#include "document/SpriteFile.h"
#include "document/commands/CommandTable.h"
#include "png/PngFrames.h"
#include "tools/shp_tool.h"

// Runs a single menu command without the editor's window. RunEdit checks the arguments first,
// loads the sprite and moves its frames into a TSpriteDocument, asks the command whether it can
// act there, and runs it with a TToolHost that stands in for the dialogs. Each refusal is an
// exception thrown before SaveSprite, the last step but the report, so a refused run leaves OUT as
// it was.
const char* const kEditHelp =
    "Usage: shp-tool edit IN OUT COMMAND [--frame N] [PNG...] [--allow-blank]\n"
    "Runs one command of the editor's Sprite menu on the sprite IN and writes the result to OUT,\n"
    "exactly as the editor's Save As writes it (OUT may be IN; it is replaced only once the new\n"
    "file is complete). The command acts on frame N (counting from 0, default 0) as it acts on "
    "the\n"
    "current frame in the editor, shadow pairs included. Commands:\n"
    "  InsertFrame       a blank frame before frame N\n"
    "  DuplicateFrame    a copy right after frame N\n"
    "  DeleteFrame       frame N goes (no question is asked)\n"
    "  MoveFrameEarlier  frame N changes places with the one before it\n"
    "  MoveFrameLater    frame N changes places with the one after it\n"
    "  ImportFrames      the PNGs, indexed and of the sprite's frame size, go after frame N\n"
    "A command that cannot act on frame N is refused and nothing is written. So is an IN with\n"
    "images that cannot be decoded, unless given --allow-blank (they are written as blank "
    "frames).\n";

namespace {

// The command line answers for the user: the command was asked for, and its images are named.
class TToolHost : public TCommandHost {
 public:
  explicit TToolHost(std::vector<std::string> pngs) : pngs_(std::move(pngs)) {}
  bool Confirm(const std::string&) override { return true; }
  std::optional<std::vector<T_SHP_Canvas>> FramesToImport(int width, int height) override {
    // Thrown only once the command asks for its images, which is after IN has been loaded but
    // still before anything is saved.
    if (pngs_.empty()) throw EUsageError("ImportFrames takes at least one PNG");
    // The null last argument means no colour matcher is given, unlike shp-tool import with
    // --palette, so the PNGs have to bring palette indices of their own.
    return ReadFramesOfSize(pngs_, width, height, nullptr);
  }
  // RunEdit turns the export command away by name before a host exists; this body completes the
  // interface and stops any other path that asks for an export.
  void ExportFrames(const TDocumentState&) override {
    throw EUsageError("run 'shp-tool export' to write frames as PNGs");
  }

 private:
  std::vector<std::string> pngs_;
};

}  // namespace

int RunEdit(const TArguments& arguments, std::ostream& out) {
  const TParsedArguments parsed = ParseArguments(arguments, {"--allow-blank"}, {"--frame"});
  if (parsed.Positional.size() < 3) throw EUsageError("edit takes IN, OUT and a COMMAND");
  const std::string& in = parsed.Positional[0];
  const std::string& outFile = parsed.Positional[1];
  const TSpriteCommand* command = FindCommand(parsed.Positional[2]);
  // Commands are told apart by address: FindCommand returns a pointer to the shared command
  // object, so it can be compared with &kExportFramesCommand here and &kImportFramesCommand below.
  if (command == nullptr || command == &kExportFramesCommand)
    throw EUsageError("\"" + parsed.Positional[2] + "\" is not a command edit runs");
  // The size check above guarantees three positionals, so begin() + 3 is at most end() and the
  // list is simply empty when no PNG is named.
  const std::vector<std::string> pngs(parsed.Positional.begin() + 3, parsed.Positional.end());
  if (command != &kImportFramesCommand && !pngs.empty())
    throw EUsageError(std::string(command->Id) + " takes no PNG");
  int32_t frame = 0;
  if (parsed.Has("--frame")) {
    const std::optional<int32_t> given = WholeNumber<int32_t>(parsed.Value("--frame"));
    if (!given || *given < 0) throw EUsageError("--frame takes a frame number from 0");
    frame = *given;
  }

  TSprite sprite = LoadSprite(in);
  RefuseUndecodedUnlessAllowed("edit", in, sprite, parsed);
  TSpriteDocument document;
  // From here the document owns the frames; sprite is good only for its width and height.
  document.Frames = std::move(sprite.Frames);
  document.FrameWidth = sprite.Width;
  document.FrameHeight = sprite.Height;
  // Frame 0 passes even for a sprite without frames, which leaves it to Enabled to say whether the
  // command can act there. With 5 frames, 4 passes and 5 is refused.
  if (frame > 0 && frame >= document.FrameCount())
    throw EUsageError("--frame " + std::to_string(frame) + " is not a frame of " + in +
                      ", which has " + std::to_string(document.FrameCount()));
  document.CurrentFrame = frame;
  if (!command->Enabled({document.State(), true}))
    throw EUsageError(std::string(command->Id) + " cannot act on frame " + std::to_string(frame) +
                      " of " + in + "; nothing written");
  TEditHistory history;
  TToolHost host(pngs);
  // SaveSprite reads its frames from document, so the command's changes have to reach it through
  // the state handed over here. The history lives only for this call.
  RunCommand(*command, history, document.State(), true, host);

  SaveSprite(outFile, document.FrameWidth, document.FrameHeight, document.Frames);
  out << "wrote " << outFile << ": " << document.FrameCount()
      << (document.FrameCount() == 1 ? " frame" : " frames") << ", frame " << document.CurrentFrame
      << " current after " << command->Id << "\n";
  return kExitSuccess;
}
