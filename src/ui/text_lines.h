// The lines of a text being viewed or edited, without any drawing: how a text is cut into
// lines, how lines are changed, split, joined, cut and inserted, and how they become a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelt {

// Every LF ends a line, so blank lines are kept; a CR just before the LF belongs to the
// line end. A line that was ended by an LF is written back with CR LF; a text without any
// line end (a new, empty text) gives one empty line that is written back with LF. Text
// after the last LF is a line of its own.
//
// The loaded text stays in one buffer and the lines refer to slices of it; a changed line
// gets its own string. Lines are kept in blocks of a few thousand, so a split or join costs
// the same at the top of a 100 MB file as at its end.
class TextLines {
 public:
  TextLines();  // one empty line marked LF
  explicit TextLines(std::string text);

  size_t Count() const { return count_; }  // at least 1
  std::string_view Line(size_t i) const;
  // True when line i is written back with CR LF, false for LF alone.
  bool EndsWithCrLf(size_t i) const;

  void SetLine(size_t i, std::string text);
  // The part of line i from byte `at` on becomes a new line after it, with line i's end.
  void Split(size_t i, size_t at);
  // Line i + 1 is appended to line i, which takes its line end; nothing on the last line.
  void JoinNext(size_t i);
  // A new line before line i (i may be Count() to add one at the end).
  void Insert(size_t i, std::string text, bool crLf);

  // The text: each line followed by its line end, except that a text whose lines are all
  // empty, with just one of them, is the empty text.
  std::string Join() const;
  size_t JoinedSize() const;

 private:
  // One line: a slice [start, start + length) of the loaded text, or, when `owned`, the
  // string owned_[start].
  struct LineRef {
    uint64_t start = 0;
    uint64_t length : 62 = 0;
    uint64_t owned : 1 = 0;
    uint64_t crLf : 1 = 0;
  };
  static constexpr size_t kBlockLines = 4096;

  struct Place {
    size_t block, index;
  };
  Place Locate(size_t i) const;
  LineRef& Ref(size_t i);
  const LineRef& Ref(size_t i) const;
  LineRef MakeOwned(std::string text, bool crLf);
  void Release(const LineRef& ref);
  void Erase(size_t i);
  void InsertRef(size_t i, LineRef ref);

  std::string loaded_;
  std::vector<std::string> owned_;
  std::vector<uint64_t> freeOwned_;
  std::vector<std::vector<LineRef>> blocks_;
  size_t count_ = 0;
};

}  // namespace zelt
