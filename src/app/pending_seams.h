// Stand-ins for pieces that other parts of the program provide (code pages, the data
// dictionary, message boxes) until they are linked in; each forwards or does the least.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "table/open_table.h"

namespace zelt::pending {

int GuessCodePage(const uint8_t* bytes, size_t length);
void TranslateAnsiToOem(uint8_t* text, size_t length);
void TranslateOemToAnsi(uint8_t* text, size_t length);
void LoadDictionaryAliases(OpenTable& table);
int MessageBox(const std::string& text, const std::string& title, const std::string& buttons, int style,
               int helpTopic);

// The "ScrollBars" option.
int ScrollBarsOption();
// True while a keyboard macro is being recorded.
bool MacroRecording();

// The "Confirmation" option.
int ConfirmationOption();
// The next key for the main loop (context, idle routine); 0 when there is none.
uint16_t WaitKey(int context, int (*idle)(int, int, int, int));
// Keys the stand-in wait hands out, in order.
void PushKeys(std::initializer_list<uint16_t> keys);

}  // namespace zelt::pending
