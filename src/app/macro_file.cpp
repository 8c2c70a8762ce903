// Loading and saving zelt.mac, and the macro services WaitKey calls.
#include "app/macro_file.h"

#include <fstream>
#include <sstream>

#include "app/main_loop.h"
#include "app/user_dir.h"
#include "console/keyboard.h"
#include "console/macros.h"
#include "table/file_io.h"
#include "ui/message_box.h"

namespace zelt {

namespace {

constexpr int kErrorHelp = 100;

// The whole file, whatever its line lengths; "" when it cannot be read.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

// The record key: after a key was bound the file is rewritten, and a file that could not
// be written is told, as the macro would otherwise be lost at the end of the run.
void ToggleRecordingAndSave() {
  if (ToggleRecording() && !SaveMacros())
    MessageBox("Cannot write the macro file.", "Error", "OK", 1, kErrorHelp);
}

void InstallMacroServices() {
  WaitKeyServices& s = KeyServices();
  s.macroPlaying = MacroPlaying;
  s.nextMacroKey = NextMacroKey;
  s.macroRecording = MacroRecording;
  s.recordKey = RecordKey;
  s.toggleRecording = ToggleRecordingAndSave;
  s.startMacro = StartMacro;
  // The keys of a command begin at a wait of the main loop.
  s.macroWaitStarts = [](int context) {
    if (context == kMainLoopHelp) MarkRecording();
  };
}

}  // namespace

std::string MacroFilePath() { return UserFilePath("zelt.mac"); }

void LoadMacros() {
  FreeMacros();
  Macros() = ParseMacros(ReadWholeFile(MacroFilePath()));
  InstallMacroServices();
}

bool SaveMacros() { return ReplaceFileContents(MacroFilePath(), FormatMacros(Macros())); }

void RecordMacroCommand(OpenTable&) {
  if (MacroRecording()) DropKeysAfterMark();
  if (KeyServices().toggleRecording) KeyServices().toggleRecording();
}

}  // namespace zelt
