// Deciding the code pages of a table when it is opened, and the guess for unmarked text.
#include "export/table_code_page.h"

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "console/page_unicode.h"
#include "export/code_page.h"
#include "table/file_io.h"
#include "table/records.h"
#include "table/sibling_path.h"
#include "table/table_file.h"

namespace zelt {

namespace {

constexpr size_t kSampleRecords = 64;
constexpr size_t kSampleBytes = 32768;
constexpr size_t kCpgBytes = 64;

// Accented letters of the Western and of the Central European alphabets, and those both
// share. Text in one language keeps to one family; a page that reads it as a mix is wrong.
constexpr std::u32string_view kWesternLetters = U"àâãåæçèêëìîïñòõøùûÿœßÀÂÃÅÆÇÈÊËÌÎÏÑÒÕØÙÛŒ";
constexpr std::u32string_view kCentralLetters =
    U"ąćčďęěĺľłńňőŕřśšťůűźżžșțăĄĆČĎĘĚĹĽŁŃŇŐŔŘŚŠŤŮŰŹŻŽȘȚĂ";
constexpr std::u32string_view kSharedLetters = U"áéíóúýöüäôÁÉÍÓÚÝÖÜÄÔ";

bool In(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

// Latin punctuation a text may well hold: neither for nor against a page.
constexpr std::u32string_view kNeutral = U"«»¿¡°ªº·€§";

bool AsciiLetter(uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
bool AsciiSmall(uint8_t b) { return b >= 'a' && b <= 'z'; }

// What an upper byte of a page is to the guess, worked out once per page.
struct ByteClass {
  int8_t score = -3;      // an accented letter of either family 3, another letter 1, none -5
  bool capital = false;
  bool western = false;   // a letter only Western alphabets use
  bool central = false;   // a letter only Central European alphabets use
};
using PageClasses = std::array<ByteClass, 128>;

const PageClasses& ClassesOf(int page, const UpperHalf& upper) {
  static std::map<int, PageClasses> built;
  auto it = built.find(page);
  if (it != built.end()) return it->second;
  PageClasses classes;
  for (size_t b = 0; b < 128; ++b) {
    char32_t c = upper[b];
    ByteClass& k = classes[b];
    if (!c) {
      k.score = -5;
    } else if (IsLetter(c)) {
      k.capital = UpperOf(c) == c;
      k.western = In(kWesternLetters, c);
      k.central = In(kCentralLetters, c);
      k.score = k.western || k.central || In(kSharedLetters, c) ? 3 : 1;
    } else if (In(kNeutral, c)) {
      k.score = 0;
    }
  }
  return built.emplace(page, classes).first->second;
}

// How much a Latin text looks written in this page: accented letters of the two families
// score, other letters a little; a capital inside a word of small letters, any other sign and
// letters of the family that is not the text's own count against it.
long LatinScore(const PageClasses& classes, const uint8_t* bytes, size_t length) {
  long score = 0, western = 0, central = 0;
  for (size_t i = 0; i < length; ++i) {
    if (bytes[i] < 0x80) continue;
    const ByteClass& k = classes[bytes[i] - 0x80u];
    bool amongSmall = (i > 0 && AsciiSmall(bytes[i - 1])) || (i + 1 < length && AsciiSmall(bytes[i + 1]));
    score += k.capital && amongSmall ? -2 : k.score;
    western += k.western;
    central += k.central;
  }
  return score - 3 * std::min(western, central);
}

// Cyrillic words are all upper bytes; Latin words hold one or two among ASCII letters. So
// upper bytes count as Cyrillic in runs of three or more, or as a whole word of two.
bool LooksCyrillic(const uint8_t* bytes, size_t length) {
  size_t high = 0, inWords = 0, run = 0;
  for (size_t i = 0; i <= length; ++i) {
    if (i < length && bytes[i] >= 0x80) {
      ++high;
      ++run;
      continue;
    }
    bool wholeWord = (i == length || !AsciiLetter(bytes[i])) && (i == run || !AsciiLetter(bytes[i - run - 1]));
    if (run >= 3 || (run == 2 && wholeWord)) inWords += run;
    run = 0;
  }
  return high > 0 && inWords * 2 >= high;
}

// The character fields of the first records, read in one go without translation.
std::vector<uint8_t> TextSample(const OpenTable& table) {
  std::vector<uint8_t> sample;
  const size_t length = table.header.recordLength;
  if (length == 0 || table.header.recordCount == 0 || table.tableFile < 0) return sample;
  size_t records = std::min<size_t>({table.header.recordCount, kSampleRecords, std::max<size_t>(1, kSampleBytes / length)});
  std::vector<uint8_t> block(records * length);
  ssize_t got = ReadAt(table.tableFile, block.data(), block.size(), off_t(table.header.headerLength));
  if (got <= 0) return sample;
  records = size_t(got) / length;
  for (size_t r = 0; r < records; ++r) {
    for (int f = 0; f < table.fieldCount; ++f) {
      if (FieldType(table, f) != 'C') continue;
      size_t offset = size_t(FieldOffset(table, f)), width = size_t(FieldWidth(table, f));
      if (offset >= length) continue;
      width = std::min(width, length - offset);
      const uint8_t* text = block.data() + r * length + offset;
      sample.insert(sample.end(), text, text + width);
      sample.push_back(' ');
    }
  }
  return sample;
}

// The page named by a ".cpg" file beside the table; 0 when there is none.
int CpgPage(const std::string& tablePath) {
  std::string path = SiblingWithExtension(tablePath, ".cpg");
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.valid()) return 0;
  char text[kCpgBytes];
  ssize_t got = ReadAt(file.get(), text, sizeof text, 0);
  return got > 0 ? CodePageOfCpg(std::string_view(text, size_t(got))) : 0;
}

// The table's text is in `page`, which has a pair (checked by the caller).
void UsePage(OpenTable& table, int page) {
  table.codePages = CodePagePairFor(page);
  table.ansiText = IsWindowsPage(page);
}

// Unicode of a UTF-8 sequence at text[i], advancing i; 0 for bytes that are no UTF-8.
char32_t NextUtf8(std::string_view text, size_t& i) {
  uint8_t b = uint8_t(text[i++]);
  if (b < 0x80) return b;
  int more = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
  if (more < 0) return 0;
  char32_t c = b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    if (i >= text.size() || (uint8_t(text[i]) & 0xC0) != 0x80) return 0;
    c = c << 6 | (uint8_t(text[i++]) & 0x3F);
  }
  return c;
}

}  // namespace

int GuessTextCodePage(const uint8_t* bytes, size_t length) {
  if (LooksCyrillic(bytes, length)) return 866;
  static constexpr int kCandidates[] = {850, 1252, 852, 1250};
  int best = 0;
  long bestScore = 0;
  for (int page : kCandidates) {
    const UpperHalf* upper = PageUpperHalf(page);
    if (!upper) continue;
    long score = LatinScore(ClassesOf(page, *upper), bytes, length);
    if (score > bestScore) {
      best = page;
      bestScore = score;
    }
  }
  return best;
}

int DosPageForUtf8(std::string_view text) {
  static constexpr int kCandidates[] = {850, 852, 866, 737, 857, 775, 862, 864};
  std::vector<char32_t> characters;
  for (size_t i = 0; i < text.size();) {
    char32_t c = NextUtf8(text, i);
    if (c >= 0x80) characters.push_back(c);
  }
  int best = 850;
  size_t bestCount = 0;
  for (int page : kCandidates) {
    const UpperHalf* upper = PageUpperHalf(page);
    if (!upper) continue;
    size_t count = 0;
    for (char32_t c : characters) count += std::find(upper->begin(), upper->end(), c) != upper->end();
    if (count > bestCount) {
      best = page;
      bestCount = count;
    }
  }
  return best;
}

UpperCaseHook MakeUpperCaseHook(int dosPage) {
  static std::map<int, std::array<uint8_t, 256>> built;
  auto cached = built.find(dosPage);
  if (cached != built.end()) {
    const std::array<uint8_t, 256>* upper = &cached->second;
    return [upper](char* text, size_t length) {
      for (size_t i = 0; i < length; ++i) text[i] = char((*upper)[uint8_t(text[i])]);
    };
  }
  std::array<uint8_t, 256> upper{};
  for (int b = 0; b < 256; ++b) upper[size_t(b)] = uint8_t(b >= 'a' && b <= 'z' ? b - 32 : b);
  if (const UpperHalf* page = PageUpperHalf(dosPage)) {
    std::map<char32_t, uint8_t> byteOf;
    for (int b = 0; b < 128; ++b) {
      if ((*page)[size_t(b)]) byteOf.emplace((*page)[size_t(b)], uint8_t(b + 0x80));
    }
    for (int b = 0; b < 128; ++b) {
      auto it = byteOf.find(UpperOf((*page)[size_t(b)]));
      if (it != byteOf.end()) upper[size_t(b + 0x80)] = it->second;
    }
  }
  built.emplace(dosPage, upper);
  return MakeUpperCaseHook(dosPage);
}

TranslateHook MakeUtf8ReadHook(int dosPage) {
  std::map<char32_t, uint8_t> bytes;
  if (const UpperHalf* upper = PageUpperHalf(dosPage)) {
    for (int b = 0; b < 128; ++b) {
      if ((*upper)[size_t(b)]) bytes.emplace((*upper)[size_t(b)], uint8_t(b + 0x80));
    }
  }
  return [bytes](uint8_t* text, size_t length) {
    std::string_view in(reinterpret_cast<const char*>(text), length);
    size_t out = 0;
    for (size_t i = 0; i < length;) {
      char32_t c = NextUtf8(in, i);
      if (c && c < 0x80) {
        text[out++] = uint8_t(c);
        continue;
      }
      auto it = bytes.find(c);
      text[out++] = it == bytes.end() ? '?' : it->second;
    }
    std::fill(text + out, text + length, ' ');
  };
}

int OwnCodePage(const OpenTable& table) {
  int page = CodePageOfMark(table.header.codePageMark);
  if (!page) page = CpgPage(table.tablePath);
  return page == kCodePageUtf8 || (page && CodePagePairFor(page)) ? page : 0;
}

// The pair, ansiText and utf8Text (DecideCodePages without the case folding).
static void DecideCodePagePair(OpenTable& table, int oemAnsi, int unmarkedPage) {
  table.codePages = &BuiltInPair();
  table.utf8Text = 0;
  table.ansiText = 0;
  const int page = OwnCodePage(table);
  if (page == kCodePageUtf8) {
    std::vector<uint8_t> sample = TextSample(table);
    int dos = DosPageForUtf8(std::string_view(reinterpret_cast<const char*>(sample.data()), sample.size()));
    UsePage(table, dos);
    table.utf8Text = 1;
    // The text is shown through the read hook, which only runs for ANSI text.
    table.ansiText = 1;
    if (!table.readTranslate) table.readTranslate = MakeUtf8ReadHook(dos);
    return;
  }
  if (page) {
    UsePage(table, page);
    if (oemAnsi == 2) table.ansiText = 1;  // a mark is never overruled towards OEM
    return;
  }
  if (CodePagePairFor(unmarkedPage)) {
    UsePage(table, unmarkedPage);
    return;
  }
  std::vector<uint8_t> sample = TextSample(table);
  int guessed = GuessTextCodePage(sample.data(), sample.size());
  if (guessed && guessed != 866) {
    UsePage(table, guessed);
    if (oemAnsi) table.ansiText = oemAnsi == 2;
    return;
  }
  // Cyrillic or nothing to tell by: the built-in pair, OEM or ANSI by the vowels of record 0.
  if (oemAnsi == 2) {
    table.ansiText = 1;
  } else if (oemAnsi != 1 && table.header.recordCount > 0 && ReadRecord(table, 0)) {
    table.ansiText = GuessCodePage(table.recordBuffer.data(), table.header.recordLength) == 1;
  }
}

void DecideCodePages(OpenTable& table, int oemAnsi, int unmarkedPage) {
  DecideCodePagePair(table, oemAnsi, unmarkedPage);
  // Case folding follows the DOS page of the pair; the built-in folding is Cyrillic.
  int page = PairOf(table).oemPage;
  if (page != 866 && !table.upperCaseHook) table.upperCaseHook = MakeUpperCaseHook(page);
}

bool RedecideUnmarkedCodePages(OpenTable& table, int oemAnsi, int unmarkedPage) {
  if (OwnCodePage(table)) return false;
  table.upperCaseHook = nullptr;  // the folding of the page decided before
  DecideCodePages(table, oemAnsi, unmarkedPage);
  return true;
}

}  // namespace zelt
