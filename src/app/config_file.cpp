// Reading and writing keys of an initialisation file held as lines in memory.
#include "app/config_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <strings.h>

#include "app/user_dir.h"
#include "table/file_io.h"

namespace zelt {

namespace {

// Whether `line` begins with `prefix`, ASCII case ignored over the prefix's length.
bool BeginsWith(const std::string& line, const std::string& prefix) {
  return line.size() >= prefix.size() && ::strncasecmp(line.c_str(), prefix.c_str(), prefix.size()) == 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%x" after the "0x": up to eight hexadecimal digits, read as the bits of an int.
std::optional<int> ParseHex(const std::string& text) {
  size_t p = 2;
  unsigned long long value = 0;
  size_t digits = 0;
  for (; p < text.size() && HexDigit(text[p]) >= 0; ++p, ++digits) {
    value = value * 16 + unsigned(HexDigit(text[p]));
    if (digits >= 8) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  return int(static_cast<unsigned int>(value));
}

// "%d": leading blanks, a sign, at least one digit; the number ends at the first non-digit.
std::optional<int> ParseDecimal(const std::string& text) {
  size_t p = 0;
  while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  long long value = 0;
  size_t digits = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p, ++digits) {
    value = value * 10 + (text[p] - '0');
    if (value > 1LL + INT_MAX) return std::nullopt;
  }
  if (digits == 0) return std::nullopt;
  value = negative ? -value : value;
  if (value > INT_MAX || value < INT_MIN) return std::nullopt;
  return int(value);
}

// A value is one line: a line end in it would split the file's structure.
std::string OneLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

}  // namespace

ConfigFile ConfigFile::FromText(const std::string& text) {
  ConfigFile file;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Empty lines are not kept; they come back as nothing when the file is written.
    if (!line.empty()) file.lines_.push_back(line);
    start = end + 1;
  }
  return file;
}

ConfigFile ConfigFile::Load(const std::string& path, Source* source) {
  Source found = Source::kUnreadable;
  std::string text;
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    if (errno == ENOENT || errno == ENOTDIR) found = Source::kMissing;
  } else {
    char buffer[16384];
    ssize_t got = 0;
    off_t at = 0;
    while ((got = ReadAt(file.get(), buffer, sizeof buffer, at)) > 0) {
      text.append(buffer, size_t(got));
      at += got;
    }
    if (got == 0) found = Source::kRead;
  }
  if (source) *source = found;
  return found == Source::kRead ? FromText(text) : ConfigFile();
}

ConfigFile::Position ConfigFile::Find(const std::string& section, const std::string& key) const {
  Position at;
  const std::string header = "[" + section + "]";
  size_t i = 0;
  for (; i < lines_.size(); ++i) {
    if (lines_[i].starts_with('[') && BeginsWith(lines_[i], header)) break;
  }
  if (i == lines_.size()) return at;
  at.header = int(i);
  for (++i; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    if (line.starts_with('[')) break;
    if (line.starts_with(';')) continue;
    if (BeginsWith(line, key)) {
      at.key = int(i);
      break;
    }
  }
  return at;
}

std::optional<std::string> ConfigFile::Value(const std::string& section, const std::string& key) const {
  Position at = Find(section, key);
  if (at.key < 0) return std::nullopt;
  const std::string& line = lines_[size_t(at.key)];
  // The character after the key name (normally "=") is not looked at.
  return line.size() > key.size() + 1 ? line.substr(key.size() + 1) : std::string();
}

int ConfigFile::ReadIntKey(const std::string& section, const std::string& key, int fallback) const {
  std::optional<std::string> value = Value(section, key);
  if (!value) return fallback;
  std::optional<int> number = value->starts_with("0x") ? ParseHex(*value) : ParseDecimal(*value);
  return number.value_or(fallback);
}

std::string ConfigFile::ReadTextKey(const std::string& section, const std::string& key, const std::string& fallback,
                                    size_t maxLength) const {
  std::optional<std::string> value = Value(section, key);
  std::string text = value ? value->substr(0, maxLength) : fallback.substr(0, maxLength);
  if (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

void ConfigFile::WriteTextKey(const std::string& section, const std::string& key, const std::string& text) {
  std::string line = key + "=" + OneLine(text);
  Position at = Find(section, key);
  if (at.key >= 0) {
    lines_[size_t(at.key)] = line;
  } else if (at.header >= 0) {
    // Right below the header: keys added later stand above keys added earlier.
    lines_.insert(lines_.begin() + at.header + 1, line);
  } else {
    lines_.push_back(";");
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
  }
}

void ConfigFile::WriteIntKey(const std::string& section, const std::string& key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WriteTextKey(section, key, text);
}

std::string ConfigFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

bool ConfigFile::Save(const std::string& path) const { return ReplaceFileContents(path, Text()); }

}  // namespace zelt
