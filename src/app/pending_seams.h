// Stand-ins for pieces that other parts of the program provide (code pages, the data
// dictionary, the options) until they are linked in; each forwards or does the least.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "table/open_table.h"

namespace zelt::pending {

int GuessCodePage(const uint8_t* bytes, size_t length);
void TranslateAnsiToOem(uint8_t* text, size_t length);
void TranslateOemToAnsi(uint8_t* text, size_t length);
void LoadDictionaryAliases(OpenTable& table);

// The "ScrollBars" option.
int ScrollBarsOption();
// True while a keyboard macro is being recorded.
bool MacroRecording();

// The "Confirmation" option.
int ConfirmationOption();

// The program's read-only flag (the "ReadOnly" option), set by the "/ro" switch.
void SetReadOnly();
// The "StartMode" option: 0 grid, 1 form.
int StartModeOption();

}  // namespace zelt::pending
