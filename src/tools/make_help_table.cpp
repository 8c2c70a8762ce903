// make_help_table: turns the plain-text help source into the help table, a dBase III table
// (english.dbf) with its memo file (english.dbt). Run at build time; same source, same bytes.
//
// Source format: a line ".topic NUMBER TITLE" starts a topic; the lines up to the next
// ".topic" are its text (leading and trailing empty lines dropped). Lines starting with "#"
// before the first topic are comments. The order of the topics in the source is the order
// of the contents list (the ORDER field).
//
// Usage: make_help_table SOURCE OUTPUT.dbf   (the memo file is OUTPUT with ".dbt")
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kTitleWidth = 40;
constexpr size_t kMaxLineWidth = 68;  // the help window's text width on an 80-column screen
constexpr size_t kMemoBlock = 512;

struct Topic {
  long number = 0;
  std::string title;
  std::vector<std::string> lines;
  int sourceLine = 0;
};

void PutLE(std::string& out, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text.substr(0, width) : std::string(width - text.size(), ' ') + text;
}

std::string LeftAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

bool Fail(const std::string& source, int line, const std::string& what) {
  std::cerr << source << ":" << line << ": " << what << "\n";
  return false;
}

bool ReadSource(const std::string& path, std::vector<Topic>& topics) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, 0, "cannot read the help source");
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (unsigned char c : line) {
      if (c < 0x20 || c > 0x7E) return Fail(path, lineNumber, "only printable ASCII is allowed");
    }
    if (line.rfind(".topic ", 0) == 0) {
      std::istringstream fields(line.substr(7));
      Topic topic;
      topic.sourceLine = lineNumber;
      if (!(fields >> topic.number) || topic.number < 0 || topic.number > 99999)
        return Fail(path, lineNumber, "a topic needs a number from 0 to 99999");
      std::getline(fields >> std::ws, topic.title);
      if (topic.title.empty()) return Fail(path, lineNumber, "a topic needs a title");
      if (topic.title.size() > kTitleWidth) return Fail(path, lineNumber, "the title is longer than 40 characters");
      topics.push_back(std::move(topic));
      continue;
    }
    if (topics.empty()) {
      if (line.empty() || line[0] == '#') continue;
      return Fail(path, lineNumber, "text before the first topic");
    }
    if (line.size() > kMaxLineWidth) return Fail(path, lineNumber, "the line is wider than the help window");
    topics.back().lines.push_back(line);
  }
  std::set<long> numbers;
  std::set<std::string> titles;
  for (Topic& t : topics) {
    while (!t.lines.empty() && t.lines.front().empty()) t.lines.erase(t.lines.begin());
    while (!t.lines.empty() && t.lines.back().empty()) t.lines.pop_back();
    if (t.lines.empty()) return Fail(path, t.sourceLine, "the topic has no text");
    if (!numbers.insert(t.number).second) return Fail(path, t.sourceLine, "the topic number is used twice");
    if (!titles.insert(t.title).second) return Fail(path, t.sourceLine, "the title is used twice");
  }
  if (topics.empty()) return Fail(path, lineNumber, "no topics");
  return true;
}

// dBase III memo file: block 0 holds the next free block; each memo starts on a block and
// ends with two 0x1A bytes.
std::string MemoFile(const std::vector<Topic>& topics, std::vector<uint32_t>& blocks) {
  std::string memo(kMemoBlock, '\0');
  for (const Topic& t : topics) {
    blocks.push_back(uint32_t(memo.size() / kMemoBlock));
    std::string text;
    for (size_t i = 0; i < t.lines.size(); ++i) {
      if (i) text += "\r\n";
      text += t.lines[i];
    }
    memo += text;
    memo += "\x1A\x1A";
    memo.resize((memo.size() + kMemoBlock - 1) / kMemoBlock * kMemoBlock, '\0');
  }
  PutLE(memo, 0, uint32_t(memo.size() / kMemoBlock), 4);
  return memo;
}

struct Field {
  const char* name;
  char type;
  uint8_t length;
};

// Field 0 the topic number, field 1 the title, ORDER the place in the contents list, the
// first memo field the text.
constexpr Field kFields[] = {{"TOPIC", 'N', 5}, {"TITLE", 'C', kTitleWidth}, {"ORDER", 'N', 5}, {"TEXT", 'M', 10}};

std::string TableFile(const std::vector<Topic>& topics, const std::vector<uint32_t>& blocks) {
  const size_t fieldCount = sizeof kFields / sizeof kFields[0];
  const size_t headerLength = 32 + 32 * fieldCount + 1;
  size_t recordLength = 1;
  for (const Field& f : kFields) recordLength += f.length;
  std::string out(32, '\0');
  out[0] = char(0x83);  // dBase III with a memo file
  // A fixed date of last update (2000-01-01) keeps the bytes the same on every build.
  out[1] = char(100);
  out[2] = char(1);
  out[3] = char(1);
  PutLE(out, 4, uint32_t(topics.size()), 4);
  PutLE(out, 8, uint32_t(headerLength), 2);
  PutLE(out, 10, uint32_t(recordLength), 2);
  for (const Field& f : kFields) {
    std::string d(32, '\0');
    for (size_t i = 0; f.name[i]; ++i) d[i] = f.name[i];
    d[11] = f.type;
    d[16] = char(f.length);
    out += d;
  }
  out += '\r';
  for (size_t i = 0; i < topics.size(); ++i) {
    out += ' ';
    out += RightAligned(std::to_string(topics[i].number), 5);
    out += LeftAligned(topics[i].title, kTitleWidth);
    out += RightAligned(std::to_string(i + 1), 5);
    out += RightAligned(std::to_string(blocks[i]), 10);
  }
  out += '\x1A';
  return out;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) std::cerr << path << ": cannot write\n";
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_help_table SOURCE OUTPUT.dbf\n";
    return 2;
  }
  const std::string table = argv[2];
  if (table.size() < 4 || table.substr(table.size() - 4) != ".dbf") {
    std::cerr << "the output name must end in .dbf\n";
    return 2;
  }
  std::vector<Topic> topics;
  if (!ReadSource(argv[1], topics)) return 1;
  std::vector<uint32_t> blocks;
  const std::string memo = MemoFile(topics, blocks);
  const std::string memoPath = table.substr(0, table.size() - 4) + ".dbt";
  return WriteFile(memoPath, memo) && WriteFile(table, TableFile(topics, blocks)) ? 0 : 1;
}
