// Stand-ins until the code-page, dictionary and message-box units are linked in.
#include "app/pending_seams.h"

#include <deque>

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
int MessageBox(const std::string&, const std::string&, const std::string&, int, int) { return -1; }

int ScrollBarsOption() { return 1; }
bool MacroRecording() { return false; }

int ConfirmationOption() { return 0; }

namespace {
std::deque<uint16_t>& Script() {
  static std::deque<uint16_t> keys;
  return keys;
}
}  // namespace

uint16_t WaitKey(int context, int (*idle)(int, int, int, int)) {
  if (idle) idle(context, 0, 0, 0);
  if (Script().empty()) return 0x011B;
  uint16_t key = Script().front();
  Script().pop_front();
  return key;
}

void PushKeys(std::initializer_list<uint16_t> keys) { Script().insert(Script().end(), keys); }

}  // namespace zelt::pending
