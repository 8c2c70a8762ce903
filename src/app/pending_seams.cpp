// Stand-ins until the code-page, dictionary and options units are linked in.
#include "app/pending_seams.h"

namespace zelt::pending {

int GuessCodePage(const uint8_t* bytes, size_t length) {
  int ansi = 0, oem = 0;
  for (size_t i = 0; i < length; ++i) {
    switch (bytes[i]) {
      case 0xC0: case 0xCE: case 0xC5: case 0xD3: case 0xE0: case 0xEE: case 0xE5: case 0xF3: ++ansi; break;
      case 0x80: case 0x8E: case 0x85: case 0x93: case 0xA0: case 0xAE: case 0xA5: case 0xE3: ++oem; break;
      default: break;
    }
  }
  return ansi > oem ? 1 : oem > ansi ? -1 : 0;
}

void TranslateAnsiToOem(uint8_t*, size_t) {}
void TranslateOemToAnsi(uint8_t*, size_t) {}
void LoadDictionaryAliases(OpenTable&) {}
int ScrollBarsOption() { return 1; }
bool MacroRecording() { return false; }
int ConfirmationOption() { return 0; }

void SetReadOnly() {}
int StartModeOption() { return 0; }

}  // namespace zelt::pending
