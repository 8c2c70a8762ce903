// Terminal input bytes to BIOS key codes: a pure, table-driven decoder over a byte buffer
// (C0 controls, UTF-8, ESC-prefixed Alt, xterm/VT/Linux-console CSI and SS3 sequences,
// the kitty keyboard protocol and xterm modifyOtherKeys), and a buffer that keeps split reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "console/bios_keys.h"
#include "console/code_page.h"
#include "console/key_codes.h"

namespace zelt {

struct DecodedInput {
  enum class Kind : uint8_t {
    kIncomplete,  // the bytes may be the start of a longer sequence: wait for more
    kKey,         // `key` was typed
    kModifiers,   // a modifier key went down or up: `modifiers` are the ones now held
    kNothing,     // bytes that are no key (a report, a release, garbage): skip them
  };
  Kind kind = Kind::kNothing;
  size_t length = 0;  // bytes consumed (0 only for kIncomplete)
  LogicalKey key;
  uint8_t modifiers = 0;
  // kNothing for the start of an overlong sequence: its remaining parameter bytes and its
  // final byte, when they come, are no key either.
  bool overlong = false;
};

// Decodes the input at the start of `bytes` (not empty). With `final`, no more bytes are
// coming soon, so a sequence that is still open is resolved (a lone ESC is Esc).
// `held` is the modifier state the terminal reported last (kitty modifier events).
DecodedInput DecodeInput(std::span<const uint8_t> bytes, bool final, uint8_t held);

struct KeyEvent {
  KeyCode code = 0;
  uint8_t mods = 0;  // the modifiers the terminal reported with the key (kMod* bits)
  LogicalKey key;
  std::string paste;  // kKeyPaste: the pasted bytes as the terminal sent them (UTF-8)
};

// Keeps the bytes of a sequence that arrived in pieces and the keys decoded so far. A
// bracketed paste (ESC [200~ ... ESC [201~) becomes one kKeyPaste event with its text; one
// still open when the input pauses (`final`) ends there.
class KeyDecoder {
 public:
  void Feed(std::span<const uint8_t> bytes);
  // Decodes all complete input; with `final` also an unfinished remainder.
  void Decode(bool final, const ScreenCodePage& page);
  // Input that waits for more bytes (or for the pause that ends it).
  bool HasPartial() const { return !buffer_.empty() || skipping_; }
  size_t PendingBytes() const { return buffer_.size(); }
  bool HasKey() const { return !keys_.empty(); }
  KeyEvent PopKey();
  // Modifier keys held, as far as the terminal reports them (kitty protocol).
  uint8_t modifiers() const { return modifiers_; }

 private:
  // A bracketed paste at `pos`: taken whole (pos moved past it), still waiting for its end,
  // or no paste there.
  enum class Paste : uint8_t { kNone, kWaiting, kTaken };
  Paste TakePaste(size_t& pos, bool final);
  std::vector<uint8_t> buffer_;
  std::deque<KeyEvent> keys_;
  uint8_t modifiers_ = 0;
  bool skipping_ = false;  // inside an overlong sequence, up to its final byte
  size_t pasteSearched_ = 0;  // bytes of an open bracketed paste already searched for its end
};

}  // namespace zelt
