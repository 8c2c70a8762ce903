// Decoding of terminal key sequences. Each form is a row of a table; the parser only splits
// a sequence into its parameters and its final byte.
#include "console/key_decoder.h"

#include <array>
#include <string_view>

namespace zelt {

namespace {

using Kind = DecodedInput::Kind;

constexpr size_t kMaxSequence = 64;  // longer CSI sequences are dropped as garbage

// Final bytes of CSI/SS3 sequences that name a key by themselves (xterm, VT100, Linux).
struct FinalKey {
  char final;
  NamedKey key;
  uint8_t mods;
};
constexpr FinalKey kCsiFinals[] = {
    {'A', NamedKey::kUp, 0},        {'B', NamedKey::kDown, 0},
    {'C', NamedKey::kRight, 0},     {'D', NamedKey::kLeft, 0},
    {'H', NamedKey::kHome, 0},      {'F', NamedKey::kEnd, 0},
    {'E', NamedKey::kPadCentre, 0}, {'G', NamedKey::kPadCentre, 0},
    {'P', NamedKey::kF1, 0},        {'Q', NamedKey::kF2, 0},
    {'R', NamedKey::kF3, 0},        {'S', NamedKey::kF4, 0},
    {'Z', NamedKey::kTab, kModLeftShift},
    // rxvt: Shift+arrows
    {'a', NamedKey::kUp, kModLeftShift},   {'b', NamedKey::kDown, kModLeftShift},
    {'c', NamedKey::kRight, kModLeftShift}, {'d', NamedKey::kLeft, kModLeftShift},
};
constexpr FinalKey kSs3Finals[] = {
    {'A', NamedKey::kUp, 0},        {'B', NamedKey::kDown, 0},
    {'C', NamedKey::kRight, 0},     {'D', NamedKey::kLeft, 0},
    {'H', NamedKey::kHome, 0},      {'F', NamedKey::kEnd, 0},
    {'E', NamedKey::kPadCentre, 0}, {'P', NamedKey::kF1, 0},
    {'Q', NamedKey::kF2, 0},        {'R', NamedKey::kF3, 0},
    {'S', NamedKey::kF4, 0},        {'M', NamedKey::kPadEnter, 0},
    {'j', NamedKey::kPadStar, 0},   {'k', NamedKey::kPadPlus, 0},
    {'m', NamedKey::kPadMinus, 0},  {'o', NamedKey::kPadSlash, 0},
    // rxvt: Ctrl+arrows
    {'a', NamedKey::kUp, kModCtrl},    {'b', NamedKey::kDown, kModCtrl},
    {'c', NamedKey::kRight, kModCtrl}, {'d', NamedKey::kLeft, kModCtrl},
};

// CSI <number> ~ (VT220, xterm, Linux console, rxvt; 25-34 are the Linux console's and
// rxvt's F13-F20, which those terminals send for Shift+F1..F8 / Shift+F3..F10).
struct TildeKey {
  int number;
  NamedKey key;
  uint8_t mods;
};
constexpr TildeKey kTildeKeys[] = {
    {1, NamedKey::kHome, 0},  {2, NamedKey::kIns, 0},   {3, NamedKey::kDel, 0},
    {4, NamedKey::kEnd, 0},   {5, NamedKey::kPgUp, 0},  {6, NamedKey::kPgDn, 0},
    {7, NamedKey::kHome, 0},  {8, NamedKey::kEnd, 0},   {11, NamedKey::kF1, 0},
    {12, NamedKey::kF2, 0},   {13, NamedKey::kF3, 0},   {14, NamedKey::kF4, 0},
    {15, NamedKey::kF5, 0},   {17, NamedKey::kF6, 0},   {18, NamedKey::kF7, 0},
    {19, NamedKey::kF8, 0},   {20, NamedKey::kF9, 0},   {21, NamedKey::kF10, 0},
    {23, NamedKey::kF11, 0},  {24, NamedKey::kF12, 0},
    {25, NamedKey::kF1, kModLeftShift}, {26, NamedKey::kF2, kModLeftShift},
    {28, NamedKey::kF3, kModLeftShift}, {29, NamedKey::kF4, kModLeftShift},
    {31, NamedKey::kF5, kModLeftShift}, {32, NamedKey::kF6, kModLeftShift},
    {33, NamedKey::kF7, kModLeftShift}, {34, NamedKey::kF8, kModLeftShift},
};

// Key numbers of the kitty protocol that name keys rather than characters.
struct KittyKey {
  uint32_t number;
  NamedKey key;
  char32_t character;  // keypad keys that type a character
};
constexpr KittyKey kKittyKeys[] = {
    {27, NamedKey::kEsc, 0},         {13, NamedKey::kEnter, 0},
    {9, NamedKey::kTab, 0},          {127, NamedKey::kBackspace, 0},
    {8, NamedKey::kBackspace, 0},    {57399, NamedKey::kNone, U'0'},
    {57400, NamedKey::kNone, U'1'},  {57401, NamedKey::kNone, U'2'},
    {57402, NamedKey::kNone, U'3'},  {57403, NamedKey::kNone, U'4'},
    {57404, NamedKey::kNone, U'5'},  {57405, NamedKey::kNone, U'6'},
    {57406, NamedKey::kNone, U'7'},  {57407, NamedKey::kNone, U'8'},
    {57408, NamedKey::kNone, U'9'},  {57409, NamedKey::kNone, U'.'},
    {57410, NamedKey::kPadSlash, 0}, {57411, NamedKey::kPadStar, 0},
    {57412, NamedKey::kPadMinus, 0}, {57413, NamedKey::kPadPlus, 0},
    {57414, NamedKey::kPadEnter, 0}, {57415, NamedKey::kNone, U'='},
    {57416, NamedKey::kNone, U','},  {57417, NamedKey::kLeft, 0},
    {57418, NamedKey::kRight, 0},    {57419, NamedKey::kUp, 0},
    {57420, NamedKey::kDown, 0},     {57421, NamedKey::kPgUp, 0},
    {57422, NamedKey::kPgDn, 0},     {57423, NamedKey::kHome, 0},
    {57424, NamedKey::kEnd, 0},      {57425, NamedKey::kIns, 0},
    {57426, NamedKey::kDel, 0},      {57427, NamedKey::kPadCentre, 0},
};

// Kitty modifier keys (left/right Shift, Control, Alt, Super, Hyper, Meta) and the BIOS
// flag each one holds; Meta counts as Alt, Super and Hyper as nothing.
constexpr uint32_t kKittyFirstModifier = 57441;
constexpr uint8_t kKittyModifierBits[12] = {kModLeftShift, kModCtrl, kModAlt, 0, 0, kModAlt,
                                            kModRightShift, kModCtrl, kModAlt, 0, 0, kModAlt};

// xterm's modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 32 Meta) as BIOS flags.
uint8_t ModsFromParameter(uint32_t p) {
  if (p < 1) return 0;
  uint32_t bits = p - 1;
  uint8_t mods = 0;
  if (bits & 1) mods |= kModLeftShift;
  if (bits & (2 | 32)) mods |= kModAlt;
  if (bits & 4) mods |= kModCtrl;
  return mods;
}

// The character Shift gives on a US-layout key, for reports that name only the key.
char32_t ShiftedAscii(char32_t c) {
  constexpr std::string_view kBase = "1234567890-=[];'`\\,./";
  constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c >= 0x80) return c;
  auto pos = kBase.find(static_cast<char>(c));
  return pos == std::string_view::npos ? c : char32_t(kShifted[pos]);
}

DecodedInput Key(size_t length, LogicalKey key) {
  DecodedInput r;
  r.kind = Kind::kKey;
  r.length = length;
  r.key = key;
  return r;
}
DecodedInput Named(size_t length, NamedKey named, uint8_t mods) {
  LogicalKey k;
  k.named = named;
  k.mods = mods;
  return Key(length, k);
}
DecodedInput Char(size_t length, char32_t c, uint8_t mods, char32_t layoutKey = 0) {
  LogicalKey k;
  k.character = c;
  k.mods = mods;
  k.layoutKey = layoutKey;
  return Key(length, k);
}
DecodedInput Nothing(size_t length) {
  DecodedInput r;
  r.kind = Kind::kNothing;
  r.length = length;
  return r;
}
DecodedInput Incomplete() { return DecodedInput{Kind::kIncomplete, 0, {}, 0}; }

// C0 controls as the keys that send them.
DecodedInput Control(uint8_t b) {
  switch (b) {
    case 0x00: return Char(1, U'@', kModCtrl);
    case 0x08:
    case 0x7F: return Named(1, NamedKey::kBackspace, 0);
    case 0x09: return Named(1, NamedKey::kTab, 0);
    case 0x0A: return Named(1, NamedKey::kEnter, kModCtrl);  // Ctrl+Enter on most terminals
    case 0x0D: return Named(1, NamedKey::kEnter, 0);
    case 0x1C: return Char(1, U'\\', kModCtrl);
    case 0x1D: return Char(1, U']', kModCtrl);
    case 0x1E: return Char(1, U'^', kModCtrl);
    case 0x1F: return Char(1, U'_', kModCtrl);
    default: return Char(1, char32_t('a' + b - 1), kModCtrl);
  }
}

DecodedInput Utf8(std::span<const uint8_t> s, bool final) {
  uint8_t b = s[0];
  size_t len = b >= 0xF0 && b < 0xF8 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
  if (len == 0 || b >= 0xF8) return Nothing(1);
  char32_t c = b & (0x7F >> len);
  for (size_t i = 1; i < len; ++i) {
    if (i >= s.size()) return final ? Nothing(s.size()) : Incomplete();
    if ((s[i] & 0xC0) != 0x80) return Nothing(i);
    c = (c << 6) | (s[i] & 0x3F);
  }
  return Char(len, c, 0);
}

// Parameters of a CSI sequence: fields split at ';', sub-fields at ':'. Absent numbers are 0.
struct Params {
  static constexpr int kFields = 4, kSub = 4;
  std::array<std::array<uint32_t, kSub>, kFields> v{};
  std::array<int, kFields> subCount{};
  int count = 0;
  uint32_t at(int field, int sub = 0) const { return field < count ? v[field][sub] : 0; }
};

Params ParseParams(std::string_view text) {
  Params p;
  p.count = text.empty() ? 0 : 1;
  int field = 0, sub = 0;
  p.subCount[0] = text.empty() ? 0 : 1;
  for (char ch : text) {
    if (ch == ';') {
      if (++field >= Params::kFields) break;
      sub = 0;
      p.count = field + 1;
      p.subCount[field] = 1;
    } else if (ch == ':') {
      if (sub + 1 < Params::kSub) ++sub;
      p.subCount[field] = sub + 1;
    } else if (ch >= '0' && ch <= '9') {
      uint32_t& n = p.v[field][sub];
      if (n < 10000000) n = n * 10 + static_cast<uint32_t>(ch - '0');
    }
  }
  return p;
}

// A character key reported by number (kitty CSI u, modifyOtherKeys CSI 27;m;k ~).
DecodedInput NumberedKey(size_t length, uint32_t code, char32_t shifted, char32_t layout,
                         uint8_t mods, char32_t text) {
  for (const auto& k : kKittyKeys) {
    if (k.number != code) continue;
    if (k.key != NamedKey::kNone) return Named(length, k.key, mods);
    return Char(length, k.character, mods);
  }
  if (code < 0x20 || code >= 0x110000 || (code >= 57344 && code <= 63743)) return Nothing(length);
  char32_t c = code;
  if (mods & (kModCtrl | kModAlt)) return Char(length, c, mods, layout);
  if (text) return Char(length, text, mods, layout);
  if (mods & kModShift) c = shifted ? shifted : ShiftedAscii(c);
  return Char(length, c, mods, layout);
}

DecodedInput KittyModifier(size_t length, uint32_t code, const Params& p, uint8_t held) {
  uint8_t bit = kKittyModifierBits[code - kKittyFirstModifier];
  uint8_t mods = p.count > 1 ? ModsFromParameter(p.at(1)) : held;
  if (p.at(1, 1) == 3)
    mods &= static_cast<uint8_t>(~(bit == kModLeftShift || bit == kModRightShift ? kModShift : bit));
  else
    mods |= bit;
  DecodedInput r;
  r.kind = Kind::kModifiers;
  r.length = length;
  r.modifiers = mods;
  return r;
}

DecodedInput CsiU(size_t length, const Params& p, uint8_t held) {
  uint32_t code = p.at(0);
  if (code >= kKittyFirstModifier && code < kKittyFirstModifier + 12)
    return KittyModifier(length, code, p, held);
  if (p.at(1, 1) == 3) return Nothing(length);  // key release
  return NumberedKey(length, code, p.at(0, 1), p.at(0, 2), ModsFromParameter(p.at(1)), p.at(2));
}

DecodedInput Csi(std::span<const uint8_t> s, bool final, uint8_t held) {
  // Linux console F1-F5: ESC [ [ A .. ESC [ [ E
  if (s.size() >= 3 && s[2] == '[') {
    if (s.size() < 4) return final ? Nothing(3) : Incomplete();
    if (s[3] >= 'A' && s[3] <= 'E')
      return Named(4, static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + (s[3] - 'A')), 0);
    return Nothing(4);
  }
  // rxvt ends some sequences with '$', which is otherwise an intermediate byte.
  // The scan stops at the limit whether or not more bytes have come, so an overlong
  // sequence is cut at the same place however the reads split it.
  size_t i = 2;
  while (i < s.size() && i < kMaxSequence && s[i] >= 0x20 && s[i] <= 0x3F && s[i] != '$') ++i;
  if (i >= kMaxSequence) {  // endless garbage: drop it, and the rest of it when it comes
    DecodedInput r = Nothing(i);
    r.overlong = true;
    return r;
  }
  if (i >= s.size()) {
    if (!final) return Incomplete();
    return i == 2 ? Char(2, U'[', kModAlt) : Nothing(i);
  }
  uint8_t fin = s[i];
  size_t length = i + 1;
  if (fin != '$' && (fin < 0x40 || fin > 0x7E)) return Nothing(i);  // cut by a control byte
  std::string_view body(reinterpret_cast<const char*>(s.data()) + 2, i - 2);
  if (!body.empty() && (body[0] == '<' || body[0] == '=' || body[0] == '>' || body[0] == '?'))
    return Nothing(length);  // replies and private reports
  if (body.find_first_of(" !\"#$%&'()*+,-./") != std::string_view::npos) return Nothing(length);
  Params p = ParseParams(body);
  bool release = p.at(1, 1) == 3;
  uint8_t mods = ModsFromParameter(p.at(1));

  switch (fin) {
    case 'u': return CsiU(length, p, held);
    case '~':
    case '^':
    case '$':
    case '@': {
      uint32_t n = p.at(0);
      if (n == 27 && fin == '~')  // xterm modifyOtherKeys: CSI 27 ; mods ; key ~
        return NumberedKey(length, p.at(2), 0, 0, mods, 0);
      if (release) return Nothing(length);
      if (fin == '^') mods |= kModCtrl;
      if (fin == '$') mods |= kModLeftShift;
      if (fin == '@') mods |= kModCtrl | kModLeftShift;
      for (const auto& t : kTildeKeys)
        if (static_cast<uint32_t>(t.number) == n) return Named(length, t.key, mods | t.mods);
      return Nothing(length);
    }
    default:
      if (release) return Nothing(length);
      for (const auto& f : kCsiFinals)
        if (f.final == fin) return Named(length, f.key, mods | f.mods);
      return Nothing(length);
  }
}

DecodedInput Ss3(std::span<const uint8_t> s, bool final) {
  // ESC O alone is Alt+O; some terminals put a modifier digit before the final (ESC O 5 P).
  size_t i = 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';') && i < 8) ++i;
  if (i >= s.size()) return final ? Char(2, U'O', kModAlt) : Incomplete();
  std::string_view digits(reinterpret_cast<const char*>(s.data()) + 2, i - 2);
  Params p = ParseParams(digits);
  uint8_t mods = ModsFromParameter(p.count > 1 ? p.at(1) : p.at(0));
  for (const auto& f : kSs3Finals)
    if (f.final == s[i]) return Named(i + 1, f.key, mods | f.mods);
  if (s[i] >= 'p' && s[i] <= 'y') return Char(i + 1, char32_t('0' + (s[i] - 'p')), mods);
  return Char(2, U'O', kModAlt);  // not a key sequence: Alt+O, the rest decodes on its own
}

DecodedInput Escape(std::span<const uint8_t> s, bool final, uint8_t held);

// ESC before a key is that key with Alt; before anything that is no key it is Esc alone.
DecodedInput AltPrefixed(DecodedInput inner) {
  if (inner.kind == Kind::kIncomplete) return inner;
  if (inner.kind != Kind::kKey) return Named(1, NamedKey::kEsc, 0);
  inner.length += 1;
  inner.key.mods |= kModAlt;
  return inner;
}

// ESC before a whole CSI or SS3 sequence is Alt with that key (rxvt sends ESC ESC [ B for
// Alt+Down); two ESC bytes followed by anything else are two Esc keys.
DecodedInput EscapeEscape(std::span<const uint8_t> s, bool final, uint8_t held) {
  if (s.size() < 3) return final ? Named(1, NamedKey::kEsc, 0) : Incomplete();
  if (s[2] != '[' && s[2] != 'O') return Named(1, NamedKey::kEsc, 0);
  return AltPrefixed(Escape(s.subspan(1), final, held));
}

DecodedInput Escape(std::span<const uint8_t> s, bool final, uint8_t held) {
  if (s.size() == 1) return final ? Named(1, NamedKey::kEsc, 0) : Incomplete();
  switch (s[1]) {
    case '[': return Csi(s, final, held);
    case 'O': return Ss3(s, final);
    case 0x1B: return EscapeEscape(s, final, held);
    default: break;
  }
  return AltPrefixed(DecodeInput(s.subspan(1), final, held));
}

}  // namespace

DecodedInput DecodeInput(std::span<const uint8_t> bytes, bool final, uint8_t held) {
  if (bytes.empty()) return Incomplete();
  uint8_t b = bytes[0];
  if (b == 0x1B) return Escape(bytes, final, held);
  if (b < 0x20 || b == 0x7F) return Control(b);
  if (b < 0x80) return Char(1, b, 0);
  return Utf8(bytes, final);
}

void KeyDecoder::Feed(std::span<const uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

namespace {

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

}  // namespace

// A paste is searched for its end mark once: a long paste arriving in many reads is not
// scanned again from its start each time.
KeyDecoder::Paste KeyDecoder::TakePaste(size_t& pos, bool final) {
  const std::string_view rest(reinterpret_cast<const char*>(buffer_.data()) + pos, buffer_.size() - pos);
  if (rest.substr(0, kPasteStart.size()) != kPasteStart) return Paste::kNone;
  const std::string_view body = rest.substr(kPasteStart.size());
  const size_t from = pasteSearched_ > kPasteEnd.size() ? pasteSearched_ - kPasteEnd.size() : 0;
  const size_t end = body.find(kPasteEnd, from);
  if (end == std::string_view::npos && !final) {
    pasteSearched_ = body.size();
    return Paste::kWaiting;
  }
  KeyEvent e;
  e.code = kKeyPaste;
  e.paste = std::string(body.substr(0, end));
  keys_.push_back(std::move(e));
  pos += kPasteStart.size() + (end == std::string_view::npos ? body.size() : end + kPasteEnd.size());
  pasteSearched_ = 0;
  return Paste::kTaken;
}

void KeyDecoder::Decode(bool final, const ScreenCodePage& page) {
  size_t pos = 0;
  while (pos < buffer_.size()) {
    if (skipping_) {
      uint8_t b = buffer_[pos];
      if (b >= 0x20 && b <= 0x3F) {  // parameter or intermediate byte
        ++pos;
        continue;
      }
      skipping_ = false;
      if (b >= 0x40 && b <= 0x7E) ++pos;  // its final byte; anything else is input again
      continue;
    }
    const Paste paste = TakePaste(pos, final);
    if (paste == Paste::kTaken) continue;
    if (paste == Paste::kWaiting) break;
    DecodedInput r = DecodeInput(std::span<const uint8_t>(buffer_).subspan(pos), final, modifiers_);
    if (r.kind == Kind::kIncomplete || r.length == 0) break;
    pos += r.length;
    if (r.overlong) skipping_ = true;
    if (r.kind == Kind::kModifiers) modifiers_ = r.modifiers;
    if (r.kind != Kind::kKey) continue;
    KeyCode code = LogicalKeyCode(r.key, page);
    if (code != 0) keys_.push_back(KeyEvent{code, r.key.mods, r.key, {}});
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos));
  // A pause ends an overlong sequence that never got its final byte.
  if (final && buffer_.empty()) skipping_ = false;
}

KeyEvent KeyDecoder::PopKey() {
  KeyEvent e = keys_.front();
  keys_.pop_front();
  return e;
}

}  // namespace zelt
