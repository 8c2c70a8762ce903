// The input history file as lines: finding a section and its ItemNN keys (section and key
// names compared without regard to ASCII case, over their length), and writing one section
// back through a temporary file and a rename.
#include "ui/input_history.h"

#include <strings.h>

#include <cstdio>

#include "table/file_io.h"
#include "ui/edit_text_file.h"

namespace zelt {

namespace {

struct HistoryLines {
  bool readable = false;
  std::vector<std::string> lines;
};

// The file split at LF, a CR before the LF dropped; empty lines are not kept.
HistoryLines LoadLines(const std::string& path) {
  HistoryLines file;
  TextFileRead read = ReadTextFile(path, 0);
  if (read.status == TextFileRead::Status::kUnreadable) return file;
  file.readable = true;
  std::string_view text = read.text;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) file.lines.emplace_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return file;
}

bool StartsWithNoCase(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() && ::strncasecmp(line.data(), prefix.data(), prefix.size()) == 0;
}

std::string ItemKey(int n) {
  char key[16];
  std::snprintf(key, sizeof key, "Item%02d", n);
  return key;
}

// The lines [first, end) of a section's body; first = -1 when the section is missing.
struct SectionSpan {
  int header = -1, first = -1, end = -1;
};

SectionSpan FindSection(const std::vector<std::string>& lines, std::string_view section) {
  const std::string header = "[" + std::string(section) + "]";
  SectionSpan span;
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) {
    if (lines[i].starts_with('[') && StartsWithNoCase(lines[i], header)) {
      span.header = i;
      break;
    }
  }
  if (span.header < 0) return span;
  span.first = span.end = span.header + 1;
  while (span.end < count && !lines[span.end].starts_with('[')) ++span.end;
  return span;
}

// Whether a body line holds one of the history keys (comments never do).
bool IsItemLine(const std::string& line) {
  if (line.starts_with(';') || !StartsWithNoCase(line, "Item")) return false;
  for (int n = 0; n < kHistoryEntries; ++n)
    if (StartsWithNoCase(line, ItemKey(n))) return true;
  return false;
}

// Entries Item00 to Item19 in order, each the value of the first line of the section that
// starts with its key; the character after the key (normally "=") is not looked at.
std::vector<std::string> Entries(const std::vector<std::string>& lines, const SectionSpan& span) {
  std::vector<std::string> entries;
  if (span.header < 0) return entries;
  for (int n = 0; n < kHistoryEntries; ++n) {
    const std::string key = ItemKey(n);
    for (int i = span.first; i < span.end; ++i) {
      const std::string& line = lines[i];
      if (line.starts_with(';') || !StartsWithNoCase(line, key)) continue;
      if (line.size() > key.size() + 1) entries.push_back(line.substr(key.size() + 1));
      break;
    }
  }
  return entries;
}

}  // namespace

std::vector<std::string> ReadHistory(const std::string& path, std::string_view section) {
  HistoryLines file = LoadLines(path);
  return Entries(file.lines, FindSection(file.lines, section));
}

bool AddToHistory(const std::string& path, std::string_view section, std::string_view text) {
  const std::string target = CanonicalPath(path);
  HistoryLines file = LoadLines(target);
  // Something is there that could not be read: writing would lose it.
  if (!file.readable) return false;
  const std::string newest(text.substr(0, text.find_first_of("\r\n")));
  SectionSpan span = FindSection(file.lines, section);
  std::vector<std::string> items{"Item00=" + newest};
  for (const std::string& entry : Entries(file.lines, span)) {
    if (static_cast<int>(items.size()) == kHistoryEntries) break;
    if (entry != newest) items.push_back(ItemKey(static_cast<int>(items.size())) + "=" + entry);
  }
  std::vector<std::string>& lines = file.lines;
  if (span.header < 0) {
    lines.push_back("[" + std::string(section) + "]");
    lines.insert(lines.end(), items.begin(), items.end());
  } else {
    // The section's old history keys go; its other lines stay after the new entries.
    std::vector<std::string> body = items;
    for (int i = span.first; i < span.end; ++i)
      if (!IsItemLine(lines[i])) body.push_back(lines[i]);
    lines.erase(lines.begin() + span.first, lines.begin() + span.end);
    lines.insert(lines.begin() + span.first, body.begin(), body.end());
  }
  std::string contents;
  for (const std::string& line : lines) contents += line + "\r\n";
  return ReplaceFileContents(target, contents);
}

}  // namespace zelt
