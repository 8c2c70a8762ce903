// Bracketed pastes in the key decoder: one event with the whole text, however the bytes are
// split, with escape sequences inside taken as text; keys around it stay keys; a paste whose
// end never comes ends at the pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_decoder.h"

namespace zelt {
namespace {

const ScreenCodePage& Page() {
  static ScreenCodePage page = [] {
    ScreenCodePage p;
    EXPECT_TRUE(p.Build(866));
    return p;
  }();
  return page;
}

void Feed(KeyDecoder& d, const std::string& bytes, bool final = false) {
  d.Feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  d.Decode(final, Page());
}

// The events as "key:XXXX" or "paste:<text>".
std::vector<std::string> Events(KeyDecoder& d) {
  std::vector<std::string> out;
  while (d.HasKey()) {
    KeyEvent e = d.PopKey();
    char code[16];
    std::snprintf(code, sizeof code, "key:%04X", e.code);
    out.push_back(e.code == kKeyPaste ? "paste:" + e.paste : code);
  }
  return out;
}

TEST(BracketedPaste, IsOneEventWithItsWholeText) {
  KeyDecoder d;
  Feed(d, "a\x1b[200~x\x1b[Ay\r\nz\x1b[201~b");
  EXPECT_EQ(Events(d), (std::vector<std::string>{"key:1E61", "paste:x\x1b[Ay\r\nz", "key:3062"}));
}

TEST(BracketedPaste, ArrivingInPiecesWaitsForItsEnd) {
  const std::string whole = "\x1b[200~" + std::string(100000, 'q') + "\xD0\x9C\x1b[201~";
  for (size_t piece : {size_t(1), size_t(3), size_t(7), size_t(4096)}) {
    SCOPED_TRACE(piece);
    KeyDecoder d;
    for (size_t at = 0; at < whole.size(); at += piece) {
      EXPECT_TRUE(Events(d).empty());
      Feed(d, whole.substr(at, piece));
    }
    const std::vector<std::string> events = Events(d);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "paste:" + std::string(100000, 'q') + "\xD0\x9C");
    EXPECT_FALSE(d.HasPartial());
  }
}

TEST(BracketedPaste, AnOpenPasteEndsAtThePauseAndEmptyPastesCount) {
  KeyDecoder d;
  Feed(d, "\x1b[200~half");
  EXPECT_TRUE(d.HasPartial());
  EXPECT_TRUE(Events(d).empty());
  Feed(d, "", true);
  EXPECT_EQ(Events(d), (std::vector<std::string>{"paste:half"}));
  Feed(d, "\x1b[200~\x1b[201~", true);
  EXPECT_EQ(Events(d), (std::vector<std::string>{"paste:"}));
  // The start mark alone, cut after its first bytes, is no key yet.
  Feed(d, "\x1b[20");
  EXPECT_TRUE(Events(d).empty());
  Feed(d, "0~ok\x1b[201~");
  EXPECT_EQ(Events(d), (std::vector<std::string>{"paste:ok"}));
}

}  // namespace
}  // namespace zelt
