// Code-page translation tables and hooks, code-page guessing and the code-table list.
#include "export/code_page.h"

#include <algorithm>
#include <array>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>

#include "console/code_page.h"
#include "console/page_unicode.h"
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

// Each DOS page with its Windows partner, and each Windows page with its DOS one.
struct Partner {
  int dos;
  int windows;
};
constexpr Partner kDosPartners[] = {{437, 1252}, {850, 1252}, {852, 1250}, {857, 1254}, {860, 1252},
                                    {861, 1252}, {863, 1252}, {865, 1252}, {866, 1251}, {737, 1253},
                                    {775, 1257}, {862, 1255}, {864, 1256}, {620, 1250}, {895, 1250}};
constexpr Partner kWindowsPartners[] = {{852, 1250}, {866, 1251}, {850, 1252}, {737, 1253},
                                        {857, 1254}, {862, 1255}, {864, 1256}, {775, 1257}};

// Header byte 29 (the language driver mark of dBase and FoxPro) and the page it names.
struct Mark {
  uint8_t mark;
  int page;
};
constexpr Mark kMarks[] = {
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x08, 865},  {0x09, 437},  {0x0A, 850},  {0x0B, 437},
    {0x0C, 850},  {0x0D, 437},  {0x0E, 850},  {0x0F, 437},  {0x10, 850},  {0x11, 437},  {0x12, 850},
    {0x14, 850},  {0x15, 437},  {0x16, 850},  {0x17, 865},  {0x18, 437},  {0x19, 437},  {0x1A, 850},
    {0x1B, 437},  {0x1C, 863},  {0x1D, 850},  {0x1F, 852},  {0x22, 852},  {0x23, 852},  {0x24, 860},
    {0x25, 850},  {0x26, 866},  {0x37, 850},  {0x40, 852},  {0x57, 1252}, {0x58, 1252}, {0x59, 1252},
    {0x5E, 437},  {0x5F, 437},  {0x60, 850},  {0x61, 1252}, {0x62, 1252}, {0x64, 852},  {0x65, 866},
    {0x66, 865},  {0x67, 861},  {0x68, 895},  {0x69, 620},  {0x6A, 737},  {0x6B, 857},  {0x6C, 863},
    {0x7D, 1255}, {0x7E, 1256}, {0x85, 862},  {0x86, 737},  {0x87, 852},  {0x88, 857},  {0x9B, 1250},
    {0x9C, 850},  {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253}, {0xCC, 1257}};

// Matches the characters both pages have, then pairs the bytes left over on each side in
// byte order, so the result is one-to-one whatever the pages hold.
std::unique_ptr<CodePagePair> BuildPair(int oemPage, int ansiPage) {
  const UpperHalf* dos = PageUpperHalf(oemPage);
  const UpperHalf* windows = PageUpperHalf(ansiPage);
  if (!dos || !windows) return nullptr;
  auto pair = std::make_unique<CodePagePair>();
  pair->oemPage = oemPage;
  pair->ansiPage = ansiPage;
  std::map<char32_t, int> windowsByte;
  for (int w = 0; w < 128; ++w) {
    if ((*windows)[size_t(w)]) windowsByte.emplace((*windows)[size_t(w)], w + 0x80);
  }
  std::array<bool, 256> dosDone{}, windowsDone{};
  for (int b = 0; b < 0x80; ++b) {
    pair->toAnsi[size_t(b)] = pair->toOem[size_t(b)] = uint8_t(b);
  }
  for (int d = 0x80; d < 0x100; ++d) {
    char32_t c = (*dos)[size_t(d - 0x80)];
    auto it = c ? windowsByte.find(c) : windowsByte.end();
    if (it == windowsByte.end() || windowsDone[size_t(it->second)]) continue;
    pair->toAnsi[size_t(d)] = uint8_t(it->second);
    pair->toOem[size_t(it->second)] = uint8_t(d);
    dosDone[size_t(d)] = windowsDone[size_t(it->second)] = true;
  }
  int w = 0x80;
  for (int d = 0x80; d < 0x100; ++d) {
    if (dosDone[size_t(d)]) continue;
    while (windowsDone[size_t(w)]) ++w;
    pair->toAnsi[size_t(d)] = uint8_t(w);
    pair->toOem[size_t(w)] = uint8_t(d);
    windowsDone[size_t(w)] = true;
  }
  return pair;
}

constexpr size_t kTitleLength = 128;
constexpr size_t kMaxCodeTables = 1021;

}  // namespace

const CodePagePair& BuiltInPair() {
  static const CodePagePair pair = [] {
    CodePagePair p;
    p.oemPage = 866;
    p.ansiPage = 1251;
    p.toAnsi = kOemToAnsi;
    p.toOem = kAnsiToOem;
    return p;
  }();
  return pair;
}

const CodePagePair* CodePagePairOf(int oemPage, int ansiPage) {
  if (oemPage == 866 && ansiPage == 1251) return &BuiltInPair();
  static std::map<std::pair<int, int>, std::unique_ptr<CodePagePair>> built;
  auto key = std::make_pair(oemPage, ansiPage);
  auto it = built.find(key);
  if (it == built.end()) it = built.emplace(key, BuildPair(oemPage, ansiPage)).first;
  return it->second.get();
}

const CodePagePair* CodePagePairFor(int page) {
  if (IsWindowsPage(page)) return CodePagePairOf(DosPartnerOf(page), page);
  int windows = WindowsPartnerOf(page);
  return windows ? CodePagePairOf(page, windows) : nullptr;
}

int WindowsPartnerOf(int dosPage) {
  for (const Partner& p : kDosPartners) {
    if (p.dos == dosPage) return p.windows;
  }
  return 0;
}

int DosPartnerOf(int windowsPage) {
  for (const Partner& p : kWindowsPartners) {
    if (p.windows == windowsPage) return p.dos;
  }
  return 0;
}

bool IsWindowsPage(int page) { return DosPartnerOf(page) != 0; }

std::vector<int> KnownCodePages() {
  std::vector<int> dos, windows;
  for (const Partner& p : kDosPartners)
    if (p.dos == 866 || PageUpperHalf(p.dos)) dos.push_back(p.dos);
  for (const Partner& p : kWindowsPartners)
    if (p.windows == 1251 || PageUpperHalf(p.windows)) windows.push_back(p.windows);
  std::sort(dos.begin(), dos.end());
  std::sort(windows.begin(), windows.end());
  dos.insert(dos.end(), windows.begin(), windows.end());
  return dos;
}

int CodePageOfMark(uint8_t mark) {
  for (const Mark& m : kMarks) {
    if (m.mark == mark) return m.page;
  }
  return 0;
}

int CodePageOfCpg(std::string_view text) {
  std::string upper;
  for (char c : text) {
    if (c == '-' || c == '_' || c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    upper += char(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  if (upper == "UTF8" || upper == "65001") return kCodePageUtf8;
  for (std::string_view prefix : {"WINDOWS", "ANSI", "CP", "IBM", "OEM", "DOS"}) {
    if (upper.compare(0, prefix.size(), prefix) == 0) {
      upper.erase(0, prefix.size());
      break;
    }
  }
  if (upper.empty() || upper.size() > 5 || upper.find_first_not_of("0123456789") != std::string::npos) return 0;
  int page = std::stoi(upper);
  if (page == 866 || page == 1251) return page;
  return (WindowsPartnerOf(page) || DosPartnerOf(page)) && PageUpperHalf(page) ? page : 0;
}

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
    Translate(PairOf(table).toOem, text, text, length);
  }
}

void TranslateToTable(const OpenTable& table, uint8_t* text, size_t length) {
  if (table.writeTranslate) {
    table.writeTranslate(text, length);
  } else {
    Translate(PairOf(table).toAnsi, text, text, length);
  }
}

std::string TextToOem(const OpenTable& table, std::string text) {
  auto* bytes = reinterpret_cast<uint8_t*>(text.data());
  if (table.utf8Text && table.readTranslate) {
    table.readTranslate(bytes, text.size());
    // The hook pads with spaces for the bytes a shorter text freed (trailing spaces go too).
    text.erase(text.find_last_not_of(' ') + 1);
  } else {
    Translate(PairOf(table).toOem, bytes, bytes, text.size());
  }
  return text;
}

std::string TextToAnsi(const OpenTable& table, std::string text) {
  auto* bytes = reinterpret_cast<uint8_t*>(text.data());
  Translate(PairOf(table).toAnsi, bytes, bytes, text.size());
  return text;
}

const CodePagePair& PairOf(const OpenTable& table) {
  if (table.codePages) return *table.codePages;
  // Not decided (a table the engine opened on its own): the pair its header mark names.
  const CodePagePair* marked = CodePagePairFor(CodePageOfMark(table.header.codePageMark));
  return marked ? *marked : BuiltInPair();
}

Utf8ToPage::Utf8ToPage(int page) {
  if (const UpperHalf* half = PageUpperHalf(page))
    for (int b = 0; b < 128; ++b)
      if ((*half)[size_t(b)]) bytes_[(*half)[size_t(b)]] = char(0x80 + b);
}

std::string Utf8ToPage::operator()(std::string_view text) const {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const uint8_t c = uint8_t(text[i]);
    if (c < 0x80) {
      out += char(c);
      ++i;
      continue;
    }
    // A lead byte and its continuation bytes; anything malformed is one "?" per byte.
    const size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    size_t k = 1;
    char32_t code = c & (n == 4 ? 0x07 : n == 3 ? 0x0F : 0x1F);
    for (; n && k < n && i + k < text.size() && (uint8_t(text[i + k]) & 0xC0) == 0x80; ++k)
      code = (code << 6) | (uint8_t(text[i + k]) & 0x3F);
    if (n == 0 || k < n) {
      out += '?';
      ++i;
      continue;
    }
    const auto found = bytes_.find(code);
    out += found == bytes_.end() ? '?' : found->second;
    i += n;
  }
  return out;
}

std::string TextFromUtf8(int page, std::string_view text) { return Utf8ToPage(page)(text); }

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

namespace {

// The name iconv and XML declarations know a page by: "CP850", "windows-1252".
const char* PageName(int page) {
  static std::map<int, std::string> names;
  auto it = names.find(page);
  if (it == names.end()) {
    char name[24];
    std::snprintf(name, sizeof name, IsWindowsPage(page) ? "windows-%d" : "CP%d", page);
    it = names.emplace(page, name).first;
  }
  return it->second.c_str();
}

}  // namespace

const char* TableCodePageName(const OpenTable& table) {
  if (table.utf8Text) return "UTF-8";
  const CodePagePair& pair = PairOf(table);
  return PageName(table.ansiText ? pair.ansiPage : pair.oemPage);
}

const char* CodePageName(int page) { return page == kCodePageUtf8 ? "UTF-8" : PageName(page); }

uint8_t MarkOfCodePage(int page) {
  static constexpr Mark kPreferred[] = {{0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x64, 852},  {0x65, 866},
                                        {0x66, 865},  {0x67, 861},  {0x68, 895},  {0x69, 620},  {0x6A, 737},
                                        {0x6B, 857},  {0x6C, 863},  {0x24, 860},  {0x7D, 1255}, {0x7E, 1256},
                                        {0x85, 862},  {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},
                                        {0xCC, 1257}};
  for (const Mark& m : kPreferred) {
    if (m.page == page) return m.mark;
  }
  return 0;
}

std::string TextInUtf8(int page, std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const UpperHalf* upper = PageUpperHalf(page);
  for (char ch : text) {
    uint8_t b = uint8_t(ch);
    char32_t c = b < 0x80 ? b : upper && (*upper)[b - 0x80u] ? (*upper)[b - 0x80u] : 0xFFFD;
    char bytes[4];
    out.append(bytes, size_t(EncodeUtf8(c, bytes)));
  }
  return out;
}

}  // namespace zelt
