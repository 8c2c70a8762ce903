// Code-page pairs: every DOS page with its Windows partner translates one-to-one, keeps the
// meaning of the characters both pages have, and the built-in 866/1251 pair stays as it is.
#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

#include "console/code_page.h"
#include "console/page_unicode.h"
#include "export/code_page.h"

namespace zelt {
namespace {

struct PairCase {
  int dos, windows;
};
constexpr PairCase kPairs[] = {{437, 1252}, {850, 1252}, {852, 1250}, {857, 1254}, {860, 1252},
                               {861, 1252}, {863, 1252}, {865, 1252}, {737, 1253}, {775, 1257},
                               {862, 1255}, {864, 1256}, {620, 1250}, {895, 1250}, {866, 1251}};

TEST(CodePagePair, EveryPairRoundTripsAll256Bytes) {
  for (const PairCase& c : kPairs) {
    const CodePagePair* pair = CodePagePairOf(c.dos, c.windows);
    ASSERT_NE(pair, nullptr) << c.dos << "/" << c.windows;
    EXPECT_EQ(WindowsPartnerOf(c.dos), c.windows);
    for (int b = 0; b < 256; ++b) {
      uint8_t byte = uint8_t(b);
      EXPECT_EQ(pair->toOem[pair->toAnsi[byte]], byte) << c.dos << " byte " << b;
      EXPECT_EQ(pair->toAnsi[pair->toOem[byte]], byte) << c.windows << " byte " << b;
      if (b < 0x80) {
        EXPECT_EQ(pair->toAnsi[byte], byte);
      }
    }
  }
}

TEST(CodePagePair, SharedCharactersKeepTheirMeaning) {
  for (const PairCase& c : kPairs) {
    if (c.dos == 866) continue;  // the built-in pair moves whole blocks (below)
    const UpperHalf* dos = PageUpperHalf(c.dos);
    const UpperHalf* windows = PageUpperHalf(c.windows);
    ASSERT_TRUE(dos && windows);
    const CodePagePair& pair = *CodePagePairOf(c.dos, c.windows);
    int shared = 0;
    for (int d = 0x80; d < 0x100; ++d) {
      char32_t ch = (*dos)[size_t(d - 0x80)];
      for (int w = 0; w < 128 && ch; ++w) {
        if ((*windows)[size_t(w)] != ch) continue;
        EXPECT_EQ(pair.toAnsi[size_t(d)], w + 0x80) << c.dos << " byte " << d;
        ++shared;
      }
    }
    EXPECT_GT(shared, 15) << c.dos;
  }
}

TEST(CodePagePair, LettersOfEachLanguage) {
  struct Letter {
    int dos, windows;
    uint8_t dosByte, windowsByte;
  } letters[] = {
      {850, 1252, 0x95, 0xF2},  // ò
      {850, 1252, 0x82, 0xE9},  // é
      {437, 1252, 0xA4, 0xF1},  // ñ
      {852, 1250, 0x88, 0xB3},  // ł
      {852, 1250, 0xA5, 0xB9},  // ą
      {620, 1250, 0x92, 0xB3},  // ł in Mazovia
      {620, 1250, 0x86, 0xB9},  // ą in Mazovia
      {895, 1250, 0x87, 0xE8},  // č in Kamenický
      {895, 1250, 0xA9, 0xF8},  // ř in Kamenický
      {737, 1253, 0x80, 0xC1},  // Α
      {857, 1254, 0x8D, 0xFD},  // ı
  };
  for (const Letter& l : letters) {
    const CodePagePair& pair = *CodePagePairOf(l.dos, l.windows);
    EXPECT_EQ(pair.toAnsi[l.dosByte], l.windowsByte) << l.dos << " " << int(l.dosByte);
    EXPECT_EQ(pair.toOem[l.windowsByte], l.dosByte) << l.windows << " " << int(l.windowsByte);
  }
}

TEST(CodePagePair, BuiltInPairIsTheBlockTable) {
  const CodePagePair* pair = CodePagePairOf(866, 1251);
  ASSERT_EQ(pair, &BuiltInPair());
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(pair->toAnsi[size_t(b)], OemToAnsiByte(uint8_t(b)));
    EXPECT_EQ(pair->toOem[size_t(b)], AnsiToOemByte(uint8_t(b)));
  }
  EXPECT_EQ(pair->toAnsi[0xF0], 0xB0);  // not iconv's Ё (0xA8): the blocks stay as they were
}

TEST(CodePagePair, UnknownPagesHaveNoPair) {
  EXPECT_EQ(CodePagePairOf(850, 99999), nullptr);
  EXPECT_EQ(CodePagePairOf(932, 1252), nullptr);  // multi-byte
}

TEST(CodePageMarks, MarksNameTheirPages) {
  struct Case {
    uint8_t mark;
    int page;
  } cases[] = {{0x00, 0},    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x57, 1252}, {0x64, 852},
               {0x65, 866},  {0x66, 865},  {0x67, 861},  {0x68, 895},  {0x69, 620},  {0x6A, 737},
               {0x6B, 857},  {0x26, 866},  {0x7D, 1255}, {0x7E, 1256}, {0xC8, 1250}, {0xC9, 1251},
               {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257}, {0x13, 0},    {0x7B, 0},    {0x96, 0}};
  for (const Case& c : cases) EXPECT_EQ(CodePageOfMark(c.mark), c.page) << int(c.mark);
}

TEST(CodePageMarks, CpgFilesNameTheirPages) {
  struct Case {
    const char* text;
    int page;
  } cases[] = {{"1252", 1252},       {"1252\r\n", 1252}, {"CP850", 850},     {"cp 852\n", 852},
               {"ANSI 1251", 1251},  {"UTF-8", kCodePageUtf8}, {"utf8\n", kCodePageUtf8},
               {"65001", kCodePageUtf8}, {"windows-1250", 1250}, {"IBM866", 866},
               {"", 0},              {"ISO-8859-1", 0},  {"88888888", 0},    {"CP932", 0}};
  for (const Case& c : cases) EXPECT_EQ(CodePageOfCpg(c.text), c.page) << c.text;
}

TEST(ScreenCodePage, PagesIconvLacksAreBuiltIn) {
  ScreenCodePage mazovia, kamenicky;
  ASSERT_TRUE(mazovia.Build(620));
  ASSERT_TRUE(kamenicky.Build(895));
  EXPECT_EQ(mazovia.Utf8(0x92), "ł");
  EXPECT_EQ(mazovia.Utf8(0xC9), "╔");
  EXPECT_EQ(kamenicky.Utf8(0x80), "Č");
  EXPECT_EQ(kamenicky.Utf8(0xBA), "║");
  EXPECT_EQ(kamenicky.FromUnicode(U'ř'), 0xA9);
}

}  // namespace
}  // namespace zelt
