// The lines model of the text viewer: how texts become lines and lines become texts again,
// and the edits on lines, also across the blocks that long texts are kept in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/text_lines.h"

namespace zelt {
namespace {

std::vector<std::string> LinesOf(const TextLines& lines) {
  std::vector<std::string> out;
  for (size_t i = 0; i < lines.Count(); ++i) out.emplace_back(lines.Line(i));
  return out;
}

struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
  std::string saved;  // the text joined again without any change
};

TEST(TextLines, TextsBecomeLinesAndComeBackWithCrLf) {
  const SplitCase cases[] = {
      {"empty text", "", {""}, ""},
      {"LF ends every line", "a\nb\nc\n", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
      {"CR LF kept", "a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
      {"blank lines with LF survive", "a\n\n\nb\n", {"a", "", "", "b"}, "a\r\n\r\n\r\nb\r\n"},
      {"blank lines with CR LF survive", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}, "\r\n\r\nx\r\n\r\n"},
      {"last line without a line end", "a\nb", {"a", "b"}, "a\r\nb\r\n"},
      {"mixed line ends", "a\r\nb\nc", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
      {"a lone CR stays in its line", "a\rb\n", {"a\rb"}, "a\rb\r\n"},
      {"NUL bytes are kept", std::string("a\0b\n", 4), {std::string("a\0b", 3)}, std::string("a\0b\r\n", 5)},
      {"only line ends", "\n\n", {"", ""}, "\r\n\r\n"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextLines lines(c.text);
    EXPECT_EQ(LinesOf(lines), c.lines);
    EXPECT_EQ(lines.Join(), c.saved);
    EXPECT_EQ(lines.JoinedSize(), c.saved.size());
  }
}

TEST(TextLines, NewTextIsWrittenWithLf) {
  TextLines lines;
  lines.SetLine(0, "first");
  lines.Split(0, 5);
  lines.SetLine(1, "second");
  EXPECT_EQ(lines.Join(), "first\nsecond\n");
}

TEST(TextLines, EditsSplitJoinInsert) {
  TextLines lines(std::string("one\r\ntwo\nthree"));
  lines.Split(0, 1);  // "o" | "ne"
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"o", "ne", "two", "three"}));
  lines.JoinNext(1);  // "ne" + "two"
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"o", "netwo", "three"}));
  lines.JoinNext(2);  // the last line: nothing
  EXPECT_EQ(lines.Count(), 3u);
  lines.Insert(0, "zero", true);
  lines.Insert(lines.Count(), "end", false);
  EXPECT_EQ(lines.Join(), "zero\r\no\r\nnetwo\r\nthree\r\nend\n");
  lines.Split(0, 99);  // past the end: an empty new line
  EXPECT_EQ(lines.Line(1), "");
}

TEST(TextLines, EmptiedTextIsEmpty) {
  TextLines lines(std::string("only\r\n"));
  lines.SetLine(0, "");
  EXPECT_EQ(lines.Join(), "");
  EXPECT_EQ(lines.JoinedSize(), 0u);
}

// Many lines spread over several blocks: edits at both ends and in the middle keep order.
TEST(TextLines, LongTextAcrossBlocks) {
  const size_t n = 20000;
  std::string text;
  for (size_t i = 0; i < n; ++i) text += std::to_string(i) + "\n";
  TextLines lines(text);
  ASSERT_EQ(lines.Count(), n);
  EXPECT_EQ(lines.Line(12345), "12345");
  for (int k = 0; k < 9000; ++k) lines.Insert(5000, "x", true);
  EXPECT_EQ(lines.Line(4999), "4999");
  EXPECT_EQ(lines.Line(5000), "x");
  EXPECT_EQ(lines.Line(14000), "5000");
  for (int k = 0; k < 9000; ++k) lines.JoinNext(4999);
  EXPECT_EQ(lines.Line(4999).size(), 4u + 9000u);
  lines.SetLine(4999, "4999");
  EXPECT_EQ(lines.Count(), n);
  std::string expected;
  for (size_t i = 0; i < n; ++i) expected += std::to_string(i) + "\r\n";
  EXPECT_EQ(lines.Join(), expected);
}

}  // namespace
}  // namespace zelt
