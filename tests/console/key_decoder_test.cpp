// Terminal byte sequences to the key codes the program sees (after ReadKey's remapping),
// for xterm, the Linux console, tmux, rxvt, the kitty protocol and modifyOtherKeys.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/key_decoder.h"
#include "console/keyboard.h"

namespace zelt {
namespace {

const ScreenCodePage& Cp866() {
  static ScreenCodePage page = [] {
    ScreenCodePage p;
    EXPECT_TRUE(p.Build(866));
    return p;
  }();
  return page;
}

std::span<const uint8_t> Bytes(const std::string& s) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Every key in the bytes, as ReadKey hands it on when no modifier is held besides those
// the sequence itself reported.
std::vector<KeyCode> Keys(KeyDecoder& d) {
  std::vector<KeyCode> out;
  while (d.HasKey()) {
    KeyEvent e = d.PopKey();
    out.push_back(RemapKey(e.code, (e.mods & kModShift) != 0));
  }
  return out;
}

std::vector<KeyCode> Decode(const std::string& bytes) {
  KeyDecoder d;
  d.Feed(Bytes(bytes));
  d.Decode(true, Cp866());
  return Keys(d);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<KeyCode> keys;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, XtermCursorAndEditingKeys) {
  RunCases({
      {"Up", "\x1b[A", {0x4800}},          {"Down", "\x1b[B", {0x5000}},
      {"Right", "\x1b[C", {0x4D00}},       {"Left", "\x1b[D", {0x4B00}},
      {"Home", "\x1b[H", {0x4700}},        {"End", "\x1b[F", {0x4F00}},
      {"Ins", "\x1b[2~", {0x5200}},        {"Del", "\x1b[3~", {0x5300}},
      {"PgUp", "\x1b[5~", {0x4900}},       {"PgDn", "\x1b[6~", {0x5100}},
      {"Shift+Up", "\x1b[1;2A", {0x4800}}, {"Ctrl+Up", "\x1b[1;5A", {0x8D00}},
      {"Ctrl+Down", "\x1b[1;5B", {0x9100}}, {"Ctrl+Left", "\x1b[1;5D", {0x7300}},
      {"Ctrl+Right", "\x1b[1;5C", {0x7400}}, {"Ctrl+Home", "\x1b[1;5H", {0x7700}},
      {"Ctrl+End", "\x1b[1;5F", {0x7500}}, {"Ctrl+PgUp", "\x1b[5;5~", {0x8400}},
      {"Ctrl+PgDn", "\x1b[6;5~", {0x7600}}, {"Ctrl+Ins", "\x1b[2;5~", {0x9200}},
      {"Ctrl+Del is the macro key", "\x1b[3;5~", {0xBE00}},
      {"Alt+Up", "\x1b[1;3A", {0x9800}},   {"Alt+Left", "\x1b[1;3D", {0x9B00}},
      {"Alt+Del", "\x1b[3;3~", {0xA300}},  {"Meta counts as Alt", "\x1b[1;33A", {0x9800}},
      {"Shift+Tab", "\x1b[Z", {0x0F00}},   {"Ctrl+Shift+Left: Ctrl wins", "\x1b[1;6D", {0x7300}},
  });
}

TEST(KeyDecoder, XtermFunctionKeysWithModifiers) {
  RunCases({
      {"F1", "\x1bOP", {0x3B00}},  {"F2", "\x1bOQ", {0x3C00}},   {"F3", "\x1bOR", {0x3D00}},
      {"F4", "\x1bOS", {0x3E00}},  {"F5", "\x1b[15~", {0x3F00}}, {"F6", "\x1b[17~", {0x4000}},
      {"F7", "\x1b[18~", {0x4100}}, {"F8", "\x1b[19~", {0x4200}}, {"F9", "\x1b[20~", {0x4300}},
      {"F10", "\x1b[21~", {0x4400}}, {"F11", "\x1b[23~", {0x8500}}, {"F12", "\x1b[24~", {0x8600}},
      {"Shift+F1", "\x1b[1;2P", {0x5400}}, {"Ctrl+F1", "\x1b[1;5P", {0x5E00}},
      {"Alt+F1", "\x1b[1;3P", {0x6800}},   {"Shift+F3", "\x1b[1;2R", {0x5600}},
      {"Ctrl+F4", "\x1b[1;5S", {0x6100}},  {"Alt+F5", "\x1b[15;3~", {0x6C00}},
      {"Ctrl+F5", "\x1b[15;5~", {0x6200}}, {"Shift+F6", "\x1b[17;2~", {0x5900}},
      {"Alt+F8", "\x1b[19;3~", {0x6F00}},  {"Shift+F10", "\x1b[21;2~", {0x5D00}},
      {"Ctrl+F10", "\x1b[21;5~", {0x6700}}, {"Alt+F10", "\x1b[21;3~", {0x7100}},
      {"Shift+F11", "\x1b[23;2~", {0x8700}}, {"Ctrl+F11", "\x1b[23;5~", {0x8900}},
      {"Alt+F11", "\x1b[23;3~", {0x8B00}}, {"Shift+F12", "\x1b[24;2~", {0x8800}},
      {"Ctrl+F12", "\x1b[24;5~", {0x8A00}}, {"Alt+F12", "\x1b[24;3~", {0x8C00}},
      {"Ctrl+Shift+F2: Ctrl wins", "\x1b[1;6Q", {0x5F00}},
      {"Ctrl+Alt+F4: Alt wins", "\x1b[1;7S", {0x6B00}},
      {"old xterm SS3 modifier", "\x1bO5P", {0x5E00}},
  });
}

TEST(KeyDecoder, LinuxConsoleTmuxAndRxvtForms) {
  RunCases({
      {"linux F1", "\x1b[[A", {0x3B00}},        {"linux F5", "\x1b[[E", {0x3F00}},
      {"linux Home", "\x1b[1~", {0x4700}},      {"linux End", "\x1b[4~", {0x4F00}},
      {"linux Shift+F1", "\x1b[25~", {0x5400}}, {"linux Shift+F3", "\x1b[28~", {0x5600}},
      {"linux Shift+F8", "\x1b[34~", {0x5B00}}, {"linux keypad 5", "\x1b[G", {0x4C00}},
      {"tmux F1", "\x1bOP", {0x3B00}},          {"tmux Shift+F1", "\x1b[1;2P", {0x5400}},
      {"tmux Ctrl+Up", "\x1b[1;5A", {0x8D00}},  {"tmux extended Ctrl+I", "\x1b[105;5u", {0x1709}},
      {"tmux extended Ctrl+Tab", "\x1b[9;5u", {0x9400}},
      {"rxvt Home", "\x1b[7~", {0x4700}},       {"rxvt End", "\x1b[8~", {0x4F00}},
      {"rxvt Ctrl+F1", "\x1b[11^", {0x5E00}},   {"rxvt Shift+F5", "\x1b[15$", {0x5800}},
      {"rxvt Ctrl+Up", "\x1bOa", {0x8D00}},     {"rxvt Shift+Up", "\x1b[a", {0x4800}},
      {"keypad Enter (SS3)", "\x1bOM", {0x1C0D}},
  });
}

TEST(KeyDecoder, ControlsCharactersAndAltPrefix) {
  RunCases({
      {"Tab", "\t", {0x0F09}},         {"Enter", "\r", {0x1C0D}},
      {"LF is Ctrl+Enter", "\n", {0x1C0A}}, {"Backspace DEL", "\x7f", {0x0E08}},
      {"Backspace BS", "\x08", {0x0E08}}, {"Space", " ", {0x3920}},
      {"a", "a", {0x1E61}},            {"A", "A", {0x1E41}},
      {"1", "1", {0x0231}},            {"!", "!", {0x0221}},
      {"*", "*", {0x092A}},            {"~", "~", {0x297E}},
      {"Ctrl+A", "\x01", {0x1E01}},    {"Ctrl+E", "\x05", {0x1205}},
      {"Ctrl+Q", "\x11", {0x1011}},    {"Ctrl+R", "\x12", {0x1312}},
      {"Ctrl+S", "\x13", {0x1F13}},    {"Ctrl+D", "\x04", {0x2004}},
      {"Ctrl+B", "\x02", {0x3002}},    {"Ctrl+]", "\x1d", {0x1B1D}},
      {"Ctrl+\\", "\x1c", {0x2B1C}},   {"Ctrl+@", std::string(1, '\0'), {0x0300}},
      {"Alt+a", "\x1b" "a", {0x1E00}}, {"Alt+Shift+a", "\x1b" "A", {0x1E00}},
      {"Alt+x", "\x1bx", {0x2D00}},    {"Alt+1", "\x1b" "1", {0x7800}},
      {"Alt+0", "\x1b" "0", {0x8100}}, {"Alt+Enter", "\x1b\r", {0x1C00}},
      {"Alt+Backspace", "\x1b\x7f", {0x0E00}}, {"Alt+Tab", "\x1b\t", {0xA500}},
      {"Alt+O alone", "\x1bO", {0x1800}}, {"Alt+[ alone", "\x1b[", {0x1A00}},
      {"Alt+O then a key", "\x1bOz", {0x1800, 0x2C7A}},
      {"lone Esc", "\x1b", {0x011B}},  {"Esc Esc", "\x1b\x1b", {0x011B, 0x011B}},
      {"rxvt Alt+Down", "\x1b\x1b[B", {0xA000}}, {"rxvt Alt+Up (SS3)", "\x1b\x1bOA", {0x9800}},
      {"rxvt Alt+F5", "\x1b\x1b[15~", {0x6C00}},
      {"Esc then Alt+x", "\x1b\x1bx", {0x011B, 0x2D00}},
      {"Esc Esc Esc", "\x1b\x1b\x1b", {0x011B, 0x011B, 0x011B}},
      {"three letters", "abc", {0x1E61, 0x3062, 0x2E63}},
  });
}

TEST(KeyDecoder, Utf8BecomesScreenBytesWithTheKeysScanCode) {
  RunCases({
      {"Cyrillic short i on Q", "\xd0\xb9", {0x10A9}},
      {"Cyrillic capital Zhe on ;", "\xd0\x96", {0x2786}},
      {"box character has no key", "\xe2\x95\x94", {0x00C9}},
      {"Cyrillic er is byte 0xE0 and stays a letter", "\xd1\x80", {0x00E0}},
      {"Alt+Cyrillic er is Alt+H", "\x1b\xd1\x80", {0x2300}},
      {"euro sign is not in CP866", "\xe2\x82\xac", {}},
      {"Alt+Cyrillic ef is Alt+A", "\x1b\xd1\x84", {0x1E00}},
      {"stray continuation byte", "\x80" "a", {0x1E61}},
      {"broken sequence", "\xd0" "a", {0x1E61}},
  });
}

TEST(KeyDecoder, KittyProtocol) {
  RunCases({
      {"a", "\x1b[97u", {0x1E61}},
      {"Shift+a with text", "\x1b[97;2;65u", {0x1E41}},
      {"Shift+a with shifted key", "\x1b[97:65;2u", {0x1E41}},
      {"Shift+1 without text", "\x1b[49;2u", {0x0221}},
      {"Ctrl+a", "\x1b[97;5u", {0x1E01}},
      {"Alt+a", "\x1b[97;3u", {0x1E00}},
      {"Ctrl+Shift+E", "\x1b[101;6u", {0x12F5}},
      {"Ctrl+E", "\x1b[101;5u", {0x1205}},
      {"Ctrl+Tab", "\x1b[9;5u", {0x9400}},
      {"Ctrl+Shift+Tab", "\x1b[9;6u", {0x9409}},
      {"Ctrl+[ is not Esc", "\x1b[91;5u", {0x1A1B}},
      {"Esc", "\x1b[27u", {0x011B}},
      {"Enter", "\x1b[13u", {0x1C0D}},
      {"Ctrl+Enter", "\x1b[13;5u", {0x1C0A}},
      {"Backspace", "\x1b[127u", {0x0E08}},
      {"Ctrl+F1 (legacy form)", "\x1b[1;5P", {0x5E00}},
      {"Shift+F5", "\x1b[15;2~", {0x5800}},
      {"keypad Enter", "\x1b[57414u", {0x1C0D}},
      {"keypad Up", "\x1b[57419u", {0x4800}},
      {"Cyrillic ef typed", "\x1b[1092;1;1092u", {0x1EE4}},
      {"Ctrl with the base layout key", "\x1b[1089::99;5u", {0x2E03}},
      {"repeat counts as press", "\x1b[97;1:2u", {0x1E61}},
      {"release is no key", "\x1b[97;1:3u", {}},
      {"release of Up is no key", "\x1b[1;1:3A", {}},
      {"flags reply is no key", "\x1b[?31u", {}},
      {"caps lock and num lock bits ignored", "\x1b[97;193;97u", {0x1E61}},
  });
}

TEST(KeyDecoder, ModifyOtherKeys) {
  RunCases({
      {"Ctrl+Tab", "\x1b[27;5;9~", {0x9400}},
      {"Ctrl+Shift+Tab", "\x1b[27;6;9~", {0x9409}},
      {"Ctrl+Shift+E", "\x1b[27;6;69~", {0x12F5}},
      {"Ctrl+Enter", "\x1b[27;5;13~", {0x1C0A}},
      {"Ctrl+[", "\x1b[27;5;91~", {0x1A1B}},
      {"Alt+a", "\x1b[27;3;97~", {0x1E00}},
      {"Shift+Tab", "\x1b[27;2;9~", {0x0F00}},
      {"Shift+! stays !", "\x1b[27;2;33~", {0x0221}},
  });
}

TEST(KeyDecoder, KittyModifierEventsTrackTheShiftState) {
  KeyDecoder d;
  auto feed = [&](const char* s) {
    d.Feed(Bytes(s));
    d.Decode(false, Cp866());
  };
  feed("\x1b[57441;2u");  // left Shift down
  EXPECT_EQ(ShiftStateFromFlags(d.modifiers()), 1);
  feed("\x1b[57442;6u");  // and Ctrl
  EXPECT_EQ(ShiftStateFromFlags(d.modifiers()), 4);
  feed("\x1b[57443;8u");  // and Alt
  EXPECT_EQ(ShiftStateFromFlags(d.modifiers()), 8);
  feed("\x1b[57443;6:3u\x1b[57442;2:3u");
  EXPECT_EQ(ShiftStateFromFlags(d.modifiers()), 1);
  feed("\x1b[57441;1:3u");
  EXPECT_EQ(d.modifiers(), 0);
  EXPECT_FALSE(d.HasKey());
}

// The lone-ESC wait: 100 ms unless configured; a value no terminal link needs keeps it.
TEST(EscapeDelay, ConfiguredWithinItsRange) {
  EXPECT_EQ(EscapeDelay(), kDefaultEscapeDelayMs);
  for (auto [set, got] : {std::pair{40, 40}, {1, 1}, {5000, 5000}, {0, 100}, {-5, 100}, {5001, 100}}) {
    SetEscapeDelay(set);
    EXPECT_EQ(EscapeDelay(), got) << set;
  }
  SetEscapeDelay(kDefaultEscapeDelayMs);
}

TEST(KeyDecoder, SplitReadsJoinUp) {
  struct Split {
    const char* name;
    std::string first, second;
    std::vector<KeyCode> keys;
  };
  const Split splits[] = {
      {"CSI with modifier", "\x1b[1", ";5P", {0x5E00}},
      {"after ESC", "\x1b", "[A", {0x4800}},
      {"after ESC [", "\x1b[", "15;3~", {0x6C00}},
      {"SS3", "\x1bO", "P", {0x3B00}},
      {"rxvt Alt+Down after ESC ESC", "\x1b\x1b", "[B", {0xA000}},
      {"rxvt Alt+Down after ESC ESC [", "\x1b\x1b[", "B", {0xA000}},
      {"UTF-8", "\xd0", "\xb9", {0x10A9}},
      {"kitty", "\x1b[101;", "6u", {0x12F5}},
      {"linux F-key", "\x1b[[", "B", {0x3C00}},
      {"key then partial", "a\x1b[2", "4~", {0x1E61, 0x8600}},
      // Dropped whole however the reads cut it, not typed as its tail's characters.
      {"overlong CSI", "\x1b[" + std::string(70, '1'), "1;5~x", {0x2D78}},
      {"overlong CSI cut at the limit", "\x1b[" + std::string(62, '1'), "1~x", {0x2D78}},
  };
  for (const Split& s : splits) {
    KeyDecoder d;
    d.Feed(Bytes(s.first));
    d.Decode(false, Cp866());
    std::vector<KeyCode> got = Keys(d);
    EXPECT_TRUE(d.HasPartial()) << s.name;
    d.Feed(Bytes(s.second));
    d.Decode(false, Cp866());
    std::vector<KeyCode> rest = Keys(d);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, s.keys) << s.name;
    EXPECT_FALSE(d.HasPartial()) << s.name;
  }
}

TEST(KeyDecoder, LoneEscWaitsThenIsEsc) {
  KeyDecoder d;
  d.Feed(Bytes("\x1b"));
  d.Decode(false, Cp866());
  EXPECT_FALSE(d.HasKey());  // might still become a sequence
  EXPECT_TRUE(d.HasPartial());
  d.Decode(true, Cp866());  // nothing followed in time
  EXPECT_EQ(Keys(d), std::vector<KeyCode>{0x011B});
  EXPECT_FALSE(d.HasPartial());
}

TEST(KeyDecoder, GarbageIsSkippedAndDecodingGoesOn) {
  RunCases({
      {"huge parameter", "\x1b[99999999999999999~x", {0x2D78}},
      {"unknown final", "\x1b[5zx", {0x2D78}},
      {"CSI cut by a control byte", "\x1b[1;\rx", {0x1C0D, 0x2D78}},
      {"overlong CSI", "\x1b[" + std::string(100, '1') + "~x", {0x2D78}},
      {"intermediate byte", "\x1b[2 qx", {0x2D78}},
      {"unfinished CSI at the end", "\x1b[1;5", {}},
  });
  // An overlong sequence that never gets its final byte ends with the pause after it.
  KeyDecoder d;
  d.Feed(Bytes("\x1b[" + std::string(80, '2')));
  d.Decode(false, Cp866());
  EXPECT_TRUE(d.HasPartial());
  d.Decode(true, Cp866());
  EXPECT_FALSE(d.HasPartial());
  d.Feed(Bytes("x"));
  d.Decode(false, Cp866());
  EXPECT_EQ(Keys(d), std::vector<KeyCode>{0x2D78});
}

TEST(ReadKeyRemapping, EveryRemappedCodeAndItsNeighbours) {
  struct Remap {
    KeyCode raw;
    bool shift;
    KeyCode want;
  };
  const Remap cases[] = {
      {0x9300, false, 0xBE00}, {0xE00D, false, 0x1C0D}, {0xE00A, false, 0x1C0A},
      {0x48E0, false, 0x4800}, {0x4800, false, 0x4800}, {0x00E0, false, 0x00E0},
      {0x9400, false, 0x9400}, {0x9400, true, 0x9409},  {0x1205, false, 0x1205},
      {0x1205, true, 0x12F5},  {0x93E0, false, 0x9300}, {0x1E61, true, 0x1E61},
  };
  for (const Remap& r : cases) EXPECT_EQ(RemapKey(r.raw, r.shift), r.want) << std::hex << r.raw;
}

}  // namespace
}  // namespace zelt
