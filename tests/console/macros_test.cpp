// Keyboard macros: the macro file's text form (comments, CR LF, bad tokens, keys bound twice,
// long lines), and recording, binding and playback through WaitKey on the virtual console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/macros.h"
#include "console/screen.h"
#include "support/screen_helpers.h"

namespace zelt {
namespace {

constexpr KeyCode kA = 0x1E61, kB = 0x3062, kC = 0x2E63;

TEST(MacroText, LinesAreReadAsTheFileFormatSays) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<KeyMacro> expected;
  };
  const std::vector<Case> cases = {
      {"written form, CR LF", "0x8500:\t0x1e61, 0x3062, \r\n", {{0x8500, {kA, kB}}}},
      {"comments and empty lines", "; F11\r\n\r\n\n0x8500:\t0x1e61, \r\n;0x8600: 0x1e61\n", {{0x8500, {kA}}}},
      {"without 0x, upper case, spaces", "8500 : 1E61,3062", {{0x8500, {kA, kB}}}},
      {"bad tokens skipped", "0x8500: zz, 0x1e61, 0x10000, 0, -1, 0x1e6g, 0x3062, 00001e61", {{0x8500, {kA, kB, kA}}}},
      {"bound key 0 or not a number", "0x0000: 0x1e61\nxx: 0x1e61\n0x12345: 0x1e61", {}},
      {"keys that cannot be bound", "0x3b00: 0x1e61\n0x6c00: 0x1e61\n0xbe00: 0x1e61\n0x9300: 0x1e61", {}},
      {"no keys", "0x8500:\t\r\n0x8600: zz", {}},
      {"a key bound twice keeps the later", "0x8500: 0x1e61\n0x8600: 0x2e63\n0x8500: 0x3062\n",
       {{0x8600, {kC}}, {0x8500, {kB}}}},
      {"no line end at the end", "0x8500: 0x1e61", {{0x8500, {kA}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<KeyMacro> got = ParseMacros(c.text);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].key, c.expected[i].key);
      EXPECT_EQ(got[i].keys, c.expected[i].keys);
    }
  }
}

TEST(MacroText, WrittenFormReadsBackAndLinesHaveNoLengthLimit) {
  std::vector<KeyCode> many(200000, kA);  // a line of 1.6 MB
  many.back() = kB;
  const std::vector<KeyMacro> macros = {{0x8500, {kA, kB}}, {0x8600, many}};
  const std::string text = FormatMacros(macros);
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "0x8500:\t0x1e61, 0x3062, \r\n");
  const std::vector<KeyMacro> back = ParseMacros(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].key, 0x8600);
  EXPECT_EQ(back[1].keys, many);
}

// WaitKey with the macro services, as the program installs them (without the file).
class Macros : public ::testing::Test {
 protected:
  void SetUp() override {
    console_ = std::make_unique<test::VirtualConsole>();
    FreeMacros();
    WaitKeyServices& s = KeyServices();
    s.macroPlaying = MacroPlaying;
    s.nextMacroKey = NextMacroKey;
    s.macroRecording = MacroRecording;
    s.recordKey = RecordKey;
    s.toggleRecording = [this] { saves_ += ToggleRecording() ? 1 : 0; };
    s.startMacro = StartMacro;
  }
  void TearDown() override {
    FreeMacros();
    console_.reset();
  }
  VirtualBackend& backend() { return console_->backend(); }
  // The keys WaitKey hands to its caller until Esc.
  std::vector<KeyCode> Typed() {
    std::vector<KeyCode> keys;
    for (KeyCode k = WaitKey(10, nullptr); k != kKeyEsc; k = WaitKey(10, nullptr)) keys.push_back(k);
    return keys;
  }
  const KeyMacro* Bound(KeyCode key) {
    for (const KeyMacro& m : zelt::Macros())
      if (m.key == key) return &m;
    return nullptr;
  }
  std::unique_ptr<test::VirtualConsole> console_;
  int saves_ = 0;
};

TEST_F(Macros, RecordBindAndReplay) {
  // Recorded keys reach the caller as they are typed; F11 at the prompt binds them.
  backend().PushKeys({kKeyCtrlDel, kA, kB, kKeyCtrlDel, kKeyF11, kKeyEsc});
  EXPECT_EQ(Typed(), (std::vector<KeyCode>{kA, kB}));
  ASSERT_NE(Bound(kKeyF11), nullptr);
  EXPECT_EQ(Bound(kKeyF11)->keys, (std::vector<KeyCode>{kA, kB}));
  EXPECT_EQ(saves_, 1);
  EXPECT_FALSE(MacroRecording());

  // F11 types a and b (F11 itself is not passed on), then the next typed key.
  backend().PushKeys({kKeyF11, kC, kKeyEsc});
  EXPECT_EQ(Typed(), (std::vector<KeyCode>{kA, kB, kC}));
}

TEST_F(Macros, TheBindingPromptShowsItsTextAndPutsTheScreenBack) {
  const int middle = Console().rows / 2;
  PutText(0, middle, "under the prompt", 0x1F);
  backend().PushKeys({kKeyCtrlDel, kA, kKeyCtrlDel});
  EXPECT_EQ(WaitKey(10, nullptr), kA);
  PutCell(0, 1, 'R', 0x4F);  // the recording mark the idle routine draws
  // The script ends while the prompt waits: a look at the screen then.
  ScreenCopy before = SaveScreen();
  std::string prompt;
  backend().onScriptEnd = [&] {
    prompt = test::RowText(middle);
    throw test::ScriptExhausted{};
  };
  EXPECT_THROW(WaitKey(10, nullptr), test::ScriptExhausted);
  EXPECT_NE(prompt.find("Press the desire key"), std::string::npos) << prompt;
  RestoreScreen(std::move(before));

  // Still recording: the record key asks again; F11 binds, and the screen is as before with
  // the frame's corner over the recording mark.
  backend().PushKeys({kKeyF11});
  ToggleRecording();
  EXPECT_EQ(test::RowText(middle, 0, 16), "under the prompt");
  EXPECT_EQ(test::CharAt(0, 1), Console().frames.Double[0]);
  EXPECT_EQ(test::AttrAt(0, 1), Console().colors.Frame);
  ASSERT_NE(Bound(kKeyF11), nullptr);
}

TEST_F(Macros, EscOrEnterAtThePromptDiscardsTheRecording) {
  BindMacro(kKeyF11, {kC});
  for (KeyCode giveUp : {kKeyEsc, kKeyEnter}) {
    backend().PushKeys({kKeyCtrlDel, kA, kKeyCtrlDel, giveUp, kKeyEsc});
    Typed();
    ASSERT_NE(Bound(kKeyF11), nullptr);
    EXPECT_EQ(Bound(kKeyF11)->keys, std::vector<KeyCode>{kC});
  }
  EXPECT_EQ(saves_, 0);
  EXPECT_EQ(zelt::Macros().size(), 1u);
}

TEST_F(Macros, RebindingReplacesAndAnEmptyRecordingRemoves) {
  backend().PushKeys({kKeyCtrlDel, kA, kKeyCtrlDel, kKeyF11, kKeyCtrlDel, kB, kKeyCtrlDel, kKeyF11, kKeyEsc});
  Typed();
  ASSERT_EQ(zelt::Macros().size(), 1u);
  EXPECT_EQ(Bound(kKeyF11)->keys, std::vector<KeyCode>{kB});
  backend().PushKeys({kKeyCtrlDel, kKeyCtrlDel, kKeyF11, kKeyEsc});
  Typed();
  EXPECT_EQ(Bound(kKeyF11), nullptr);
  EXPECT_EQ(saves_, 3);
}

TEST_F(Macros, KeysThatCouldNeverPlayAreNotTakenAtThePrompt) {
  int helps = 0;
  KeyServices().showHelp = [&](int, const IdleRoutine&) { ++helps; };
  // F1, Alt+F5 and the record key at the prompt are passed over; F12 is bound.
  backend().PushKeys({kKeyCtrlDel, kA, kKeyCtrlDel, kKeyF1, kKeyAltF5, kKeyCtrlDel, kKeyF12, kKeyEsc});
  EXPECT_EQ(Typed(), std::vector<KeyCode>{kA});
  EXPECT_EQ(Bound(kKeyF1), nullptr);
  EXPECT_EQ(Bound(kKeyAltF5), nullptr);
  EXPECT_EQ(Bound(kKeyMacroRecord), nullptr);
  ASSERT_NE(Bound(kKeyF12), nullptr);
  EXPECT_EQ(helps, 0);
}

TEST_F(Macros, PlayedF1AndAltF5AreServedAsWhenTyped) {
  std::vector<int> helps;
  KeyServices().showHelp = [&](int context, const IdleRoutine&) { helps.push_back(context); };
  // Typed: F1 shows help, Alt+F5 the user screen until a key (the first b, read straight
  // from the keyboard and so not recorded).
  backend().PushKeys({kKeyCtrlDel, kKeyF1, kA, kKeyAltF5, kB, kB, kKeyCtrlDel, kKeyF11, kKeyEsc});
  EXPECT_EQ(Typed(), (std::vector<KeyCode>{kA, kB}));
  EXPECT_EQ(helps, std::vector<int>{10});
  EXPECT_EQ(Bound(kKeyF11)->keys, (std::vector<KeyCode>{kKeyF1, kA, kKeyAltF5, kB}));

  // Played back: the same help and user screen (which waits for a key of the keyboard),
  // and the caller sees what it saw.
  const int shows = backend().userScreenShows();
  backend().PushKeys({kKeyF11, kC, kKeyEsc});
  EXPECT_EQ(Typed(), (std::vector<KeyCode>{kA, kB}));
  EXPECT_EQ(helps, (std::vector<int>{10, 10}));
  EXPECT_EQ(backend().userScreenShows(), shows + 1);
}

TEST_F(Macros, AMacroHoldingItsOwnKeyDoesNotStartItselfAgain) {
  BindMacro(kKeyF11, {kA, kKeyF11, kB});
  backend().PushKeys({kKeyF11, kKeyEsc});
  EXPECT_EQ(Typed(), (std::vector<KeyCode>{kA, kKeyF11, kB}));
}

TEST_F(Macros, KeysTypedIntoAMaskedLineAreNotRecorded) {
  backend().PushKeys({kKeyCtrlDel, kA});
  EXPECT_EQ(WaitKey(10, nullptr), kA);
  {
    UnrecordedInput masked(true);
    backend().PushKeys({kB, kC});
    EXPECT_EQ(WaitKey(10, nullptr), kB);
    EXPECT_EQ(WaitKey(10, nullptr), kC);
  }
  backend().PushKeys({kA, kKeyCtrlDel, kKeyF11});
  EXPECT_EQ(WaitKey(10, nullptr), kA);
  backend().PushKeys({kKeyEsc});
  EXPECT_EQ(WaitKey(10, nullptr), kKeyEsc);
  EXPECT_EQ(Bound(kKeyF11)->keys, (std::vector<KeyCode>{kA, kA}));
}

TEST_F(Macros, RecordingStopsAtItsLimitAndAsksForTheKey) {
  backend().PushKeys({kKeyCtrlDel});
  for (size_t i = 0; i < kMaxMacroKeys; ++i) backend().PushKey(kA);
  backend().PushKeys({kKeyF11, kB, kKeyEsc});
  size_t typed = 0;
  for (KeyCode k = WaitKey(10, nullptr); k == kA; k = WaitKey(10, nullptr)) ++typed;
  EXPECT_EQ(typed, kMaxMacroKeys);
  EXPECT_FALSE(MacroRecording());
  ASSERT_NE(Bound(kKeyF11), nullptr);
  EXPECT_EQ(Bound(kKeyF11)->keys.size(), kMaxMacroKeys);
}

}  // namespace
}  // namespace zelt
