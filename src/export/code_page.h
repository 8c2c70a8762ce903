// Code pages: the built-in byte translations between the DOS (OEM) and Windows (ANSI) code
// pages, per-table translation hooks from the configuration, code-page guessing, code tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/page_unicode.h"
#include "table/open_table.h"

namespace zelt {

// A table's code pages: its DOS (OEM) page, the Windows (ANSI) page paired with it, and the
// byte translations between the two. Every pair is a bijection: bytes below 0x80 stay, each
// character both pages have keeps its meaning, and the bytes left over on each side are paired
// in order, so a round trip never changes a byte.
struct CodePagePair {
  int oemPage = 866;
  int ansiPage = 1251;
  std::array<uint8_t, 256> toAnsi{};
  std::array<uint8_t, 256> toOem{};
};

// The pair of two single-byte pages, built once and kept for the run; nullptr when a page is
// unknown. 866/1251 is always the built-in pair below.
const CodePagePair* CodePagePairOf(int oemPage, int ansiPage);
// The pair a DOS or a Windows page belongs to; nullptr for a page without one.
const CodePagePair* CodePagePairFor(int page);
// The built-in 866/1251 pair.
const CodePagePair& BuiltInPair();
// The Windows partner of a DOS page and the DOS partner of a Windows page (1252 <-> 850,
// 1250 <-> 852, 1251 <-> 866 ...); 0 when the program knows none.
int WindowsPartnerOf(int dosPage);
int DosPartnerOf(int windowsPage);
bool IsWindowsPage(int page);
// Every page a table's text can be in, DOS pages first, each in ascending order.
std::vector<int> KnownCodePages();
// The page a table header's code-page mark (byte 29) names; 0 for no mark or one the
// program cannot show (multi-byte and Macintosh pages).
int CodePageOfMark(uint8_t mark);
// The page a ".cpg" file names ("1252", "CP850", "UTF-8", "ANSI 1251", "OEM" ...); kCodePageUtf8
// for UTF-8; 0 when the text names no page the program knows.
int CodePageOfCpg(std::string_view text);

// Built-in translations; target may be source. Bytes below 0x80 never change.
void OemToAnsi(const uint8_t* source, uint8_t* target, size_t count);
void AnsiToOem(const uint8_t* source, uint8_t* target, size_t count);
uint8_t OemToAnsiByte(uint8_t byte);
uint8_t AnsiToOemByte(uint8_t byte);
// Whole-string conveniences over the same tables.
std::string OemToAnsi(std::string text);
std::string AnsiToOem(std::string text);

// A translation through a configured table: byte b >= 0x80 becomes table[b - 0x80].
// `table` must hold at least 128 bytes.
TranslateHook MakeTranslateHook(const std::string& table);
// Installs the configured hooks ("Xlat" ToAnsi/ToOem) on a table when both texts hold
// 128 characters: the read hook towards OEM, the write hook towards ANSI. Returns whether
// they were installed; without them the built-in translation applies.
bool InstallTranslationHooks(OpenTable& table, const std::string& toAnsi, const std::string& toOem);
// The table's pair: the one decided on opening, else the one its header mark names, else
// the built-in 866/1251.
const CodePagePair& PairOf(const OpenTable& table);
// Whole texts of the table's ANSI page (or UTF-8: field titles, memos) in its DOS page, and
// back from the DOS page to the ANSI page, through the table's pair.
std::string TextToOem(const OpenTable& table, std::string text);
std::string TextToAnsi(const OpenTable& table, std::string text);
// Table text towards the screen (OEM) and back, through the table's hooks when it has
// them, else through the built-in tables.
void TranslateFromTable(const OpenTable& table, uint8_t* text, size_t length);
void TranslateToTable(const OpenTable& table, uint8_t* text, size_t length);

// The name of the page a table's text is in, as XML declarations give it: the DOS or the
// Windows page of its pair as ansiText says ("CP850", "windows-1252"), or "UTF-8".
const char* TableCodePageName(const OpenTable& table);
// The same for a page by number (kCodePageUtf8 gives "UTF-8").
const char* CodePageName(int page);
// The header mark that names a page (0x02 for 850, 0xC8 for 1250); 0 when none does.
uint8_t MarkOfCodePage(int page);
// Text of a single-byte page in UTF-8; U+FFFD for bytes the page leaves undefined.
std::string TextInUtf8(int page, std::string_view text);
// UTF-8 text in a single-byte page: ASCII (control characters included) as it is, every other
// character its byte, "?" where the page has none. Built once per page, used for many texts.
class Utf8ToPage {
 public:
  explicit Utf8ToPage(int page);
  std::string operator()(std::string_view text) const;

 private:
  std::unordered_map<char32_t, char> bytes_;
};
std::string TextFromUtf8(int page, std::string_view text);

// 1 when the bytes look like Russian text in the ANSI code page, -1 in the OEM code page,
// 0 when undecided: counts the vowels А О Е У а о е у in each.
int GuessCodePage(const uint8_t* bytes, size_t length);

// "&Default" followed by the titles of the code-table files (*.tbl) in a directory: the first
// 128 bytes of each, trailing spaces removed. A directory that cannot be read gives
// "&Default" alone. (ListCodeTables in app/user_dir.h looks in the program's data directories.)
std::vector<std::string> ListCodeTablesIn(const std::string& directory);

}  // namespace zelt
