// UTF-8 text (file names, paths) to the screen code page and back.
#include <gtest/gtest.h>

#include <string>

#include "console/code_page.h"
#include "console/screen_text.h"

namespace zelt {
namespace {

TEST(ScreenText, Utf8ToTheScreenCodePage) {
  ASSERT_TRUE(SelectScreenCodePage(866));
  struct Case {
    const char* utf8;
    const char* screen;
  };
  const Case cases[] = {
      {"plain.dbf", "plain.dbf"},
      {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80", "\x8F\xE0\xA8\xAC\xA5\xE0"},  // Пример
      {"\xE8\xA1\xA8", "?"},                   // a character CP866 lacks
      {"caf\xC3\xA9", "caf?"},                 // é: not in CP866 either
      {"a\xFF" "b", "a?b"},                    // not UTF-8
      {"a\xC3", "a?"},                         // cut short
      {"\xC0\xAF", "??"},                      // overlong "/"
      {"\xED\xA0\x80", "???"},                 // a surrogate
      {"tab\there\n", "tab?here?"},            // control characters
      {"\xE2\x94\x82", "\xB3"},                // a box line the page has
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToScreen(c.utf8), c.screen) << c.utf8;
}

TEST(ScreenText, ScreenTextBackToUtf8) {
  ASSERT_TRUE(SelectScreenCodePage(866));
  EXPECT_EQ(ScreenToUtf8("plain.dbf"), "plain.dbf");
  EXPECT_EQ(ScreenToUtf8("\x8F\xE0\xA8\xAC\xA5\xE0.dbf"),
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.dbf");
  ASSERT_TRUE(SelectScreenCodePage(437));
  EXPECT_EQ(ScreenToUtf8("caf\x82"), "caf\xC3\xA9");
  EXPECT_EQ(Utf8ToScreen("caf\xC3\xA9"), "caf\x82");
  ASSERT_TRUE(SelectScreenCodePage(866));
}

}  // namespace
}  // namespace zelt
