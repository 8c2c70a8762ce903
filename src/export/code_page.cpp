// Code-page translation tables and hooks, code-page guessing and the code-table list.
#include "export/code_page.h"

#include <algorithm>
#include <array>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/user_dir.h"
#include "table/file_io.h"

namespace zelt {

namespace {

// The upper half moves in four blocks so that the 64 Cyrillic letters of code page 866 land
// on their places in code page 1251 and the mapping stays one-to-one.
constexpr uint8_t OemToAnsiOf(int b) {
  if (b < 0x80) return uint8_t(b);
  if (b < 0xB0) return uint8_t(b + 0x40);
  if (b < 0xE0) return uint8_t(b - 0x30);
  if (b < 0xF0) return uint8_t(b + 0x10);
  return uint8_t(b - 0x40);
}

constexpr std::array<uint8_t, 256> MakeOemToAnsi() {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[size_t(b)] = OemToAnsiOf(b);
  return t;
}
constexpr std::array<uint8_t, 256> MakeAnsiToOem() {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[OemToAnsiOf(b)] = uint8_t(b);
  return t;
}
constexpr std::array<uint8_t, 256> kOemToAnsi = MakeOemToAnsi();
constexpr std::array<uint8_t, 256> kAnsiToOem = MakeAnsiToOem();
static_assert(kOemToAnsi[0x80] == 0xC0 && kAnsiToOem[0xC0] == 0x80);
static_assert(kOemToAnsi[0xB3] == 0x83 && kAnsiToOem[0x83] == 0xB3);

void Translate(const std::array<uint8_t, 256>& table, const uint8_t* source, uint8_t* target, size_t count) {
  for (size_t i = 0; i < count; ++i) target[i] = table[source[i]];
}

constexpr size_t kTitleLength = 128;
constexpr size_t kMaxCodeTables = 1021;

}  // namespace

void OemToAnsi(const uint8_t* source, uint8_t* target, size_t count) { Translate(kOemToAnsi, source, target, count); }
void AnsiToOem(const uint8_t* source, uint8_t* target, size_t count) { Translate(kAnsiToOem, source, target, count); }
uint8_t OemToAnsiByte(uint8_t byte) { return kOemToAnsi[byte]; }
uint8_t AnsiToOemByte(uint8_t byte) { return kAnsiToOem[byte]; }

std::string OemToAnsi(std::string text) {
  auto* p = reinterpret_cast<uint8_t*>(text.data());
  OemToAnsi(p, p, text.size());
  return text;
}

std::string AnsiToOem(std::string text) {
  auto* p = reinterpret_cast<uint8_t*>(text.data());
  AnsiToOem(p, p, text.size());
  return text;
}

TranslateHook MakeTranslateHook(const std::string& table) {
  std::array<uint8_t, 128> upper{};
  for (size_t i = 0; i < upper.size() && i < table.size(); ++i) upper[i] = uint8_t(table[i]);
  return [upper](uint8_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
      if (text[i] >= 0x80) text[i] = upper[text[i] - 0x80u];
    }
  };
}

bool InstallTranslationHooks(OpenTable& table, const std::string& toAnsi, const std::string& toOem) {
  if (toAnsi.size() != kTitleLength || toOem.size() != kTitleLength) return false;
  table.writeTranslate = MakeTranslateHook(toAnsi);
  table.readTranslate = MakeTranslateHook(toOem);
  return true;
}

void TranslateFromTable(const OpenTable& table, uint8_t* text, size_t length) {
  if (table.readTranslate) {
    table.readTranslate(text, length);
  } else {
    AnsiToOem(text, text, length);
  }
}

void TranslateToTable(const OpenTable& table, uint8_t* text, size_t length) {
  if (table.writeTranslate) {
    table.writeTranslate(text, length);
  } else {
    OemToAnsi(text, text, length);
  }
}

int GuessCodePage(const uint8_t* bytes, size_t length) {
  // А О Е У а о е у in code page 1251 and in code page 866.
  static constexpr uint8_t kAnsiVowels[] = {0xC0, 0xCE, 0xC5, 0xD3, 0xE0, 0xEE, 0xE5, 0xF3};
  static constexpr uint8_t kOemVowels[] = {0x80, 0x8E, 0x85, 0x93, 0xA0, 0xAE, 0xA5, 0xE3};
  std::array<int8_t, 256> weight{};
  for (uint8_t b : kAnsiVowels) weight[b] = 1;
  for (uint8_t b : kOemVowels) weight[b] = -1;
  long balance = 0;
  for (size_t i = 0; i < length; ++i) balance += weight[bytes[i]];
  return balance > 0 ? 1 : balance < 0 ? -1 : 0;
}

std::vector<std::string> ListCodeTablesIn(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(directory.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".tbl") == 0) names.push_back(name);
    }
    ::closedir(dir);
  }
  // Directory order on POSIX file systems is arbitrary; name order keeps the list stable.
  std::sort(names.begin(), names.end());
  std::vector<std::string> titles{"&Default"};
  for (const std::string& name : names) {
    if (titles.size() > kMaxCodeTables) break;
    std::string path = directory + "/" + name;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) continue;
    char head[kTitleLength];
    ssize_t got = ReadAt(file.get(), head, sizeof head, 0);
    if (got < 0) continue;
    std::string title(head, size_t(got));
    title = title.substr(0, title.find('\0'));
    // Trailing spaces go, but never the first byte: a title of spaces stays one space long.
    size_t end = title.size();
    while (end > 1 && title[end - 1] == ' ') --end;
    title.resize(end);
    titles.push_back(title);
  }
  return titles;
}

std::vector<std::string> ListCodeTables() {
  std::string directory = FindDataFile("tbl");
  if (directory.empty()) return {"&Default"};
  return ListCodeTablesIn(directory);
}

namespace {

// Single-byte code pages by the code-page mark of a table header (dBase language driver).
struct MarkedPage {
  uint8_t mark;
  const char* name;  // the iconv name, also written in an XML declaration
};
constexpr MarkedPage kMarkedPages[] = {
    {0x01, "CP437"},        {0x02, "CP850"},        {0x03, "windows-1252"}, {0x08, "CP865"},
    {0x09, "CP437"},        {0x0A, "CP850"},        {0x0B, "CP437"},        {0x0D, "CP437"},
    {0x0E, "CP850"},        {0x0F, "CP437"},        {0x10, "CP850"},        {0x11, "CP437"},
    {0x12, "CP850"},        {0x14, "CP850"},        {0x15, "CP437"},        {0x16, "CP850"},
    {0x17, "CP865"},        {0x18, "CP437"},        {0x19, "CP437"},        {0x1A, "CP850"},
    {0x1B, "CP437"},        {0x1C, "CP863"},        {0x1D, "CP850"},        {0x1F, "CP852"},
    {0x22, "CP852"},        {0x23, "CP852"},        {0x24, "CP860"},        {0x25, "CP850"},
    {0x26, "CP866"},        {0x37, "CP850"},        {0x40, "CP852"},        {0x57, "windows-1252"},
    {0x58, "windows-1252"}, {0x59, "windows-1252"}, {0x64, "CP852"},        {0x65, "CP866"},
    {0x66, "CP865"},        {0x67, "CP861"},        {0x6A, "CP737"},        {0x6B, "CP857"},
    {0x7D, "windows-1255"}, {0x7E, "windows-1256"}, {0xC8, "windows-1250"}, {0xC9, "windows-1251"},
    {0xCA, "windows-1254"}, {0xCB, "windows-1253"},
};

}  // namespace

const char* TableCodePageName(const OpenTable& table) {
  const uint8_t mark = table.header.codePageMark;
  // A Cyrillic mark may be wrong: what the table's text was taken for decides between the two.
  const bool cyrillic = mark == 0x26 || mark == 0x65 || mark == 0xC9;
  if (!cyrillic)
    for (const MarkedPage& p : kMarkedPages)
      if (p.mark == mark) return p.name;
  return table.ansiText ? "windows-1251" : "CP866";
}

}  // namespace zelt
