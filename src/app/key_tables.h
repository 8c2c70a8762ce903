// The main loop's two key tables: character keys looked up by their whole 16-bit code, and
// command keys (character 0) by their scan code.
#pragma once

#include <cstdint>

#include "table/open_table.h"

namespace zelt {

using KeyCommand = void (*)(OpenTable& table);

// The command bound to a character key, or none.
KeyCommand FindCharacterKeyCommand(uint16_t code);
// The command bound to a command key's scan code, or none.
KeyCommand FindCommandKeyCommand(uint8_t scanCode);

}  // namespace zelt
