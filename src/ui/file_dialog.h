// FileDialog: the modal window that walks the directories and mount points and picks one
// file, showing each entry's size and date. It leaves the process in the directory the user
// walked to.
#pragma once

#include <optional>
#include <string>

namespace zelt {

// The full path of the chosen file (its name as the bytes on disk), or none when the dialog
// was left with Esc or F10. `mask` is UTF-8 ("*.dbf"). The screen is as before afterwards.
std::optional<std::string> FileDialog(const std::string& mask);

}  // namespace zelt
