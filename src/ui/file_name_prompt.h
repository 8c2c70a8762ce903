// The one-line dialogs of the file tools: FileNamePrompt (dialog 57, label "Filename"),
// pre-filled with a default extension, and the file dialog's mask prompt (dialog 51, label
// "Pattern"). Both keep an input history (F3).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelt {

// Asks for a file name, the text starting as `defaultExtension` (".txt") with the editor
// already started, so that typing a name goes in front of the extension instead of replacing
// it. Returns the name in UTF-8 (as the file system wants it), or none when the dialog was
// cancelled or the text left empty. No extension is added to what the user typed.
std::optional<std::string> FileNamePrompt(std::string_view defaultExtension);

// The mask prompt: the first key typed replaces the old mask (screen code page text in and
// out). None when cancelled.
std::optional<std::string> PromptForMask(std::string_view currentMask);

}  // namespace zelt
