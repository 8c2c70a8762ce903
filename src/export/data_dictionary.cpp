// Reading table and field descriptions from a 1C:Enterprise 7 data dictionary.
#include "export/data_dictionary.h"

#include <cctype>
#include <cstring>

#include "export/code_page.h"
#include "table/sibling_path.h"
#include "table/table_file.h"

namespace zelt {

namespace {

constexpr const char* kDictionaryName = "1Cv7.DD";

// One line without its line end; false at the end of the file. Lines are read whole,
// however long, so no piece of a long line is ever taken for a line of its own.
bool ReadLine(DataDictionary& dictionary, std::string& line) {
  line.clear();
  if (!dictionary.file) return false;
  int c;
  bool any = false;
  while ((c = std::fgetc(dictionary.file.get())) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(char(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

std::string TrimTrailingSpaces(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return text;
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// For a "T=" or "F=" line: whether the name before the first "|" (trailing spaces removed)
// equals `key`; `rest` receives the text after that "|".
bool NameMatches(const std::string& line, const std::string& key, std::string& rest) {
  size_t bar = line.find('|');
  if (bar == std::string::npos) return false;
  if (TrimTrailingSpaces(line.substr(0, bar)) != key) return false;
  rest = line.substr(bar + 1);
  return true;
}

// The text before the next "|", trailing spaces removed; false when there is no "|".
bool TextToBar(const std::string& text, std::string& out) {
  size_t bar = text.find('|');
  if (bar == std::string::npos) return false;
  out = TrimTrailingSpaces(text.substr(0, bar));
  return true;
}

}  // namespace

std::unique_ptr<DataDictionary> OpenDataDictionary(const std::string& tablePath) {
  size_t slash = tablePath.rfind('/');
  if (slash == std::string::npos) return nullptr;
  std::string found = FindCaseInsensitive(tablePath.substr(0, slash + 1), kDictionaryName);
  if (found.empty()) return nullptr;
  auto dictionary = std::make_unique<DataDictionary>();
  dictionary->file.reset(std::fopen(found.c_str(), "rb"));
  if (!dictionary->file) return nullptr;
  return dictionary;
}

std::string DictionaryTableAlias(DataDictionary& dictionary, const std::string& tablePath) {
  if (!dictionary.file) return "";
  std::rewind(dictionary.file.get());
  dictionary.fieldLinesEnded = false;
  const std::string key = "T=" + UpperAscii(SplitPath(tablePath).base);
  bool ansi = false;
  bool first = true;
  std::string line, rest, description;
  while (ReadLine(dictionary, line)) {
    // The code-page mark counts from the second line on, and only for what follows it.
    if (!first && line.find("DDCP=") != std::string::npos) ansi = true;
    first = false;
    if (!StartsWith(line, "T=") || !NameMatches(line, key, rest)) continue;
    if (!TextToBar(rest, description)) continue;
    return ansi ? AnsiToOem(description) : description;
  }
  return "";
}

void SkipDictionaryLines(DataDictionary& dictionary) {
  std::string line;
  ReadLine(dictionary, line);
  ReadLine(dictionary, line);
}

std::string DictionaryFieldAlias(DataDictionary& dictionary, const std::string& fieldName) {
  const std::string key = "F=" + UpperAscii(fieldName);
  std::string line, rest, description;
  while (!dictionary.fieldLinesEnded) {
    if (!ReadLine(dictionary, line) || StartsWith(line, "#")) {
      dictionary.fieldLinesEnded = true;
      break;
    }
    if (!StartsWith(line, "F=") || !NameMatches(line, key, rest)) continue;
    // An optional four-character prefix such as "(12)" stands before the description.
    if (StartsWith(rest, "(")) rest.erase(0, std::min<size_t>(4, rest.size()));
    if (!TextToBar(rest, description)) continue;
    return AnsiToOem(description);
  }
  return "";
}

bool LoadDictionaryAliases(OpenTable& table) {
  auto dictionary = OpenDataDictionary(table.tablePath);
  if (!dictionary) return false;
  std::string alias = DictionaryTableAlias(*dictionary, table.tablePath);
  if (alias.empty()) return false;
  table.tableAlias = alias;
  SkipDictionaryLines(*dictionary);
  for (int i = 0; i < table.fieldCount; ++i) {
    std::string fieldAlias = DictionaryFieldAlias(*dictionary, table.fields[size_t(i)].Name());
    if (fieldAlias.empty()) continue;
    auto& slot = table.aliases[size_t(i)];
    slot.fill('\0');
    std::memcpy(slot.data(), fieldAlias.data(), std::min<size_t>(fieldAlias.size(), slot.size() - 1));
  }
  return true;
}

}  // namespace zelt
