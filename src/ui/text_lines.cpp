// The lines of a text: cutting the loaded text at its line feeds, the edits on lines, and
// joining them back into a text with CR LF line ends.
#include "ui/text_lines.h"

#include <cstring>
#include <utility>

namespace zelt {

TextLines::TextLines() : TextLines(std::string()) {}

TextLines::TextLines(std::string text) : loaded_(std::move(text)) {
  blocks_.emplace_back();
  const char* base = loaded_.data();
  const size_t size = loaded_.size();
  size_t start = 0;
  auto add = [&](size_t begin, size_t length, bool crLf) {
    if (blocks_.back().size() >= kBlockLines) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlockLines);
    }
    LineRef ref;
    ref.start = begin;
    ref.length = length;
    ref.crLf = crLf;
    blocks_.back().push_back(ref);
    ++count_;
  };
  while (start < size) {
    const void* found = std::memchr(base + start, '\n', size - start);
    if (!found) {
      add(start, size - start, true);
      break;
    }
    size_t end = size_t(static_cast<const char*>(found) - base);
    size_t length = end - start;
    if (length > 0 && base[end - 1] == '\r') --length;
    add(start, length, true);
    start = end + 1;
  }
  if (count_ == 0) add(0, 0, false);
}

TextLines::Place TextLines::Locate(size_t i) const {
  size_t block = 0;
  while (block + 1 < blocks_.size() && i >= blocks_[block].size()) {
    i -= blocks_[block].size();
    ++block;
  }
  return {block, i};
}

TextLines::LineRef& TextLines::Ref(size_t i) {
  Place p = Locate(i);
  return blocks_[p.block][p.index];
}

const TextLines::LineRef& TextLines::Ref(size_t i) const {
  Place p = Locate(i);
  return blocks_[p.block][p.index];
}

std::string_view TextLines::Line(size_t i) const {
  if (i >= count_) return {};
  const LineRef& ref = Ref(i);
  if (ref.owned) return owned_[ref.start];
  return std::string_view(loaded_).substr(ref.start, ref.length);
}

bool TextLines::EndsWithCrLf(size_t i) const { return i < count_ && Ref(i).crLf; }

TextLines::LineRef TextLines::MakeOwned(std::string text, bool crLf) {
  LineRef ref;
  ref.owned = 1;
  ref.crLf = crLf;
  ref.length = text.size();
  if (!freeOwned_.empty()) {
    ref.start = freeOwned_.back();
    freeOwned_.pop_back();
    owned_[ref.start] = std::move(text);
  } else {
    ref.start = owned_.size();
    owned_.push_back(std::move(text));
  }
  return ref;
}

void TextLines::Release(const LineRef& ref) {
  if (!ref.owned) return;
  owned_[ref.start] = std::string();
  freeOwned_.push_back(ref.start);
}

void TextLines::SetLine(size_t i, std::string text) {
  if (i >= count_) return;
  LineRef& ref = Ref(i);
  if (ref.owned) {
    ref.length = text.size();
    owned_[ref.start] = std::move(text);
    return;
  }
  ref = MakeOwned(std::move(text), ref.crLf);
}

void TextLines::InsertRef(size_t i, LineRef ref) {
  Place p = i >= count_ ? Place{blocks_.size() - 1, blocks_.back().size()} : Locate(i);
  std::vector<LineRef>& block = blocks_[p.block];
  block.insert(block.begin() + ptrdiff_t(p.index), ref);
  ++count_;
  if (block.size() >= 2 * kBlockLines) {
    std::vector<LineRef> upper(block.begin() + ptrdiff_t(kBlockLines), block.end());
    block.resize(kBlockLines);
    blocks_.insert(blocks_.begin() + ptrdiff_t(p.block) + 1, std::move(upper));
  }
}

void TextLines::Erase(size_t i) {
  Place p = Locate(i);
  std::vector<LineRef>& block = blocks_[p.block];
  Release(block[p.index]);
  block.erase(block.begin() + ptrdiff_t(p.index));
  --count_;
  if (block.empty() && blocks_.size() > 1) blocks_.erase(blocks_.begin() + ptrdiff_t(p.block));
}

void TextLines::Split(size_t i, size_t at) {
  if (i >= count_) return;
  std::string_view line = Line(i);
  if (at > line.size()) at = line.size();
  const bool crLf = Ref(i).crLf;
  std::string tail(line.substr(at));
  std::string head(line.substr(0, at));
  SetLine(i, std::move(head));
  InsertRef(i + 1, MakeOwned(std::move(tail), crLf));
}

void TextLines::JoinNext(size_t i) {
  if (i + 1 >= count_) return;
  std::string joined(Line(i));
  joined.append(Line(i + 1));
  const bool crLf = Ref(i + 1).crLf;
  SetLine(i, std::move(joined));
  Ref(i).crLf = crLf;
  Erase(i + 1);
}

void TextLines::Insert(size_t i, std::string text, bool crLf) {
  if (i > count_) i = count_;
  InsertRef(i, MakeOwned(std::move(text), crLf));
}

size_t TextLines::JoinedSize() const {
  if (count_ == 1 && Line(0).empty()) return 0;
  size_t size = 0;
  for (const auto& block : blocks_)
    for (const LineRef& ref : block) size += ref.length + (ref.crLf ? 2 : 1);
  return size;
}

std::string TextLines::Join() const {
  std::string text;
  if (count_ == 1 && Line(0).empty()) return text;
  text.reserve(JoinedSize());
  for (const auto& block : blocks_) {
    for (const LineRef& ref : block) {
      if (ref.owned) text.append(owned_[ref.start]);
      else text.append(loaded_, ref.start, ref.length);
      text.append(ref.crLf ? "\r\n" : "\n");
    }
  }
  return text;
}

}  // namespace zelt
