// FileDialog: the modal window that walks the directories and mount points and picks one
// file, showing each entry's size and date. It leaves the process in the directory the user
// walked to.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelt {

// The full path of the chosen file (its name as the bytes on disk), or none when the dialog
// was left with Esc or F10. `mask` is UTF-8 ("*.dbf"). The screen is as before afterwards.
std::optional<std::string> FileDialog(const std::string& mask);

// A centred list of UTF-8 paths shown literally in the screen's page, opening on `current`;
// the index chosen, or -1.
int PickPath(const std::vector<std::string>& paths, int current, int helpTopic);

}  // namespace zelt
