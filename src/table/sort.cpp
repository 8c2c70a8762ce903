// Sorting. Every key ends, in effect, with its record's position, so the order is fully
// determined by the keys: each record's key is built once (or, when the keys of all records
// do not fit in memory, when it is compared), then the positions are sorted by key with an
// in-place quicksort that reports every comparison to sortProgress.
#include "table/sort.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "table/expression_hooks.h"
#include "table/field_value.h"
#include "table/filter.h"
#include "table/table_file.h"

namespace zelt {

void DropSortOrder(OpenTable& table) {
  table.sortMap = {};
  table.hasSortMap = false;
  table.pendingKeyCount = 0;
}

int ParseSortKeys(const OpenTable& table, std::string_view text, int32_t& count,
                  std::array<int32_t, kMaxSortKeys>& keys) {
  count = 0;
  size_t i = 0;
  while (count < kMaxSortKeys) {
    i = text.find_first_not_of(";, \t\n\r", i);
    if (i == std::string_view::npos) break;
    size_t end = std::min(text.find_first_of(";, \t\n\r", i), text.size());
    std::string word(text.substr(i, end - i));
    i = end;
    int field = FieldIndexByName(table, word);
    if (field < 0 && TableExpressionHooks().findColumn) field = TableExpressionHooks().findColumn(table, word);
    if (field < 0) break;  // the keys found so far stay
    keys[size_t(count++)] = field;
  }
  return count > 0 ? 0 : 1;
}

namespace {

void FoldKey(const OpenTable& table, std::string& key) {
  if (TableExpressionHooks().foldUpper) TableExpressionHooks().foldUpper(table, key.data(), key.size());
}

// Builds keys with buffers kept across records.
class KeyBuilder {
 public:
  void Build(OpenTable& table, std::string& key) {
    key.clear();
    for (int32_t k = 0; k < table.sortKeyCount && table.sortKeyList; ++k) {
      size_t start = key.size();
      int field = table.sortKeyList[k];
      AppendField(table, field, key);
      if (IsNumericField(table, field) && key.find('-', start) != std::string::npos) {
        // Negative numbers below positive ones, larger magnitudes below smaller: blank and
        // "-" become 0x0A, "." stays, every other character c becomes 58 - c.
        for (size_t p = start; p < key.size(); ++p) {
          char c = key[p];
          if (c == ' ' || c == '-') key[p] = '\x0A';
          else if (c != '.') key[p] = char(58 - c);
        }
      }
      if (key.size() >= kMaxSortKeyText) {
        key.resize(kMaxSortKeyText);
        break;
      }
    }
  }

 private:
  void AppendField(OpenTable& table, int field, std::string& key) {
    if (field >= table.fieldCount) {
      const ExpressionHooks& hooks = TableExpressionHooks();
      if (hooks.columnText && hooks.columnText(table, field, computed_)) key.append(computed_);
      return;
    }
    const FieldDescriptor& d = table.fields[size_t(field)];
    switch (d.type) {
      case 'C': case 'L': case '0': {
        // The stored bytes with NUL bytes read as blanks, so a NUL cannot end the key early.
        size_t start = key.size();
        const char* bytes = reinterpret_cast<const char*>(table.recordBuffer.data()) + d.Offset();
        key.append(bytes, size_t(FieldWidth(table, field)));
        std::replace(key.begin() + long(start), key.end(), '\0', ' ');
        return;
      }
      case 'T':
        if (d.Width16() == 8) {
          // A binary date-time's stored bytes are a little-endian day number; the key uses
          // its decoded digits so it sorts chronologically like the text date-times.
          key.append(BinaryDateTimeDigits(table, field));
          return;
        }
        [[fallthrough]];
      case 'D': {
        // Formats from 4 on show dates as stored: YYYYMMDD and YYYYMMDDhhmmss. The ordinary
        // formats 0-3 are raised by 4; any other value (a damaged configuration) becomes 4,
        // so that it can neither overflow nor land on a day-first display format.
        const int32_t format = table.dateFormat;
        table.dateFormat = format >= 0 && format <= 3 ? format + 4 : 4;
        key.append(FieldText(table, field));
        table.dateFormat = format;
        return;
      }
      default:
        key.append(FieldText(table, field));
        return;
    }
  }

  std::string computed_;
};

// Quicksort of positions [0, n): the middle element is the pivot, the larger part waits on
// an explicit stack while the smaller one is sorted, ranges of up to 8 are finished by
// moving their largest element to the end. Stops at once after an abort.
template <class Ops>
void QuickSort(Ops& ops, int32_t n) {
  struct Range {
    int32_t lo, hi;
  };
  Range stack[64];  // the smaller part is always done first, so 32 levels cover 2^31 rows
  int top = 0;
  int32_t lo = 0, hi = n - 1;
  for (;;) {
    while (hi - lo + 1 > 8) {
      ops.Swap(lo, lo + (hi - lo) / 2);
      int32_t i = lo + 1, j = hi;
      for (;;) {
        while (i <= j && ops.Compare(i, lo) <= 0) ++i;
        while (j >= i && ops.Compare(j, lo) >= 0) --j;
        if (i > j) break;
        ops.Swap(i, j);
        ++i;
        --j;
      }
      ops.Swap(lo, j);
      if (ops.aborted) return;
      if (j - lo < hi - j) {
        stack[top++] = {j + 1, hi};
        hi = j - 1;
      } else {
        stack[top++] = {lo, j - 1};
        lo = j + 1;
      }
    }
    for (int32_t end = hi; end > lo; --end) {
      int32_t largest = lo;
      for (int32_t k = lo + 1; k <= end; ++k)
        if (ops.Compare(k, largest) > 0) largest = k;  // later ones win only when larger
      if (largest != end) ops.Swap(largest, end);
    }
    if (ops.aborted || top == 0) return;
    --top;
    lo = stack[top].lo;
    hi = stack[top].hi;
  }
}

int Sign(int r) { return (r > 0) - (r < 0); }

// Comparison shared by both key layouts: key bytes first (shorter key first when one is a
// prefix of the other), the direction applied to them only, then the position ascending, so
// equal keys keep their list order in both directions.
struct Comparer {
  const SortProgress* progress;
  bool descending;
  bool aborted = false;

  int Compare(const uint8_t* a, size_t aLength, int32_t aPosition, const uint8_t* b, size_t bLength,
              int32_t bPosition) {
    if (aborted) return 0;
    size_t n = std::min(aLength, bLength);
    int r = Sign(n ? std::memcmp(a, b, n) : 0);
    if (r == 0) r = (aLength > bLength) - (aLength < bLength);
    int result = descending ? -r : r;
    if (r == 0) result = r = (aPosition > bPosition) - (aPosition < bPosition);
    if (*progress && (*progress)(r)) aborted = true;
    return result;
  }
};

// Keys of equal length, each stored with its position (4 bytes, big-endian) behind it, and
// moved whole while sorting: the comparisons then read memory in order.
struct EntryOps : Comparer {
  uint8_t* base;
  size_t keyLength;
  size_t stride;
  std::vector<uint8_t> scratch;

  int32_t PositionAt(const uint8_t* entry) const { return int32_t(GetBE32(entry + keyLength)); }
  int Compare(int32_t i, int32_t j) {
    const uint8_t* a = base + size_t(i) * stride;
    const uint8_t* b = base + size_t(j) * stride;
    return Comparer::Compare(a, keyLength, PositionAt(a), b, keyLength, PositionAt(b));
  }
  void Swap(int32_t i, int32_t j) {
    uint8_t* a = base + size_t(i) * stride;
    uint8_t* b = base + size_t(j) * stride;
    std::swap_ranges(a, a + stride, b);
  }
};

// Keys of differing lengths: stored one after another, found through offsets; the
// positions are sorted by key.
struct IndexOps : Comparer {
  const uint8_t* keys;
  const uint32_t* offsets;
  int32_t* positions;

  int Compare(int32_t i, int32_t j) {
    int32_t a = positions[i], b = positions[j];
    return Comparer::Compare(keys + offsets[a], offsets[a + 1] - offsets[a], a, keys + offsets[b],
                             offsets[b + 1] - offsets[b], b);
  }
  void Swap(int32_t i, int32_t j) { std::swap(positions[i], positions[j]); }
};

// Keys built when they are compared, for tables whose keys do not fit in memory together:
// the keys of the two positions last compared are kept (the pivot stays in B), so memory is
// two keys, and each comparison reads at most two records.
struct LazyOps : Comparer {
  OpenTable* table;
  VisibleRecordScan* scan;
  KeyBuilder* builder;
  int32_t* positions;
  int32_t cachedA = -2, cachedB = -2;
  std::string keyA, keyB;

  void KeyOf(int32_t position, int32_t& cached, std::string& key) {
    if (cached == position) return;
    cached = position;
    key.clear();
    if (scan->LoadSingle(position)) builder->Build(*table, key);
    if (table->ignoreCase) FoldKey(*table, key);
  }
  int Compare(int32_t i, int32_t j) {
    if (aborted) return 0;
    int32_t a = positions[i], b = positions[j];
    KeyOf(a, cachedA, keyA);
    KeyOf(b, cachedB, keyB);
    return Comparer::Compare(reinterpret_cast<const uint8_t*>(keyA.data()), keyA.size(), a,
                             reinterpret_cast<const uint8_t*>(keyB.data()), keyB.size(), b);
  }
  void Swap(int32_t i, int32_t j) { std::swap(positions[i], positions[j]); }
};

// Key memory allowed for a sort: half the physical memory (1 GiB when it cannot be told).
size_t DefaultKeyBudget() {
  long pages = ::sysconf(_SC_PHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return size_t(1) << 30;
  return size_t(pages) / 2 * size_t(size);
}

// All keys of a sort. While every key has the same length they are kept as fixed entries
// with their positions; the first key of another length turns the store into a list of
// keys with offsets. Either way the memory is the keys plus 8 bytes per record at most.
class KeyStore {
 public:
  // `budget`: the most bytes the keys may take; Add refuses a key beyond it.
  KeyStore(int32_t count, size_t budget) : count_(count), budget_(budget) {}

  bool Add(const std::string& key) {
    const size_t n = added_;
    if (uniform_) {
      if (n == 0) {
        keyLength_ = key.size();
        if ((keyLength_ + 4) > budget_ / std::max<size_t>(1, size_t(count_))) return false;
        bytes_.reserve(size_t(count_) * (keyLength_ + 4));
      }
      if (key.size() == keyLength_) {
        bytes_.insert(bytes_.end(), key.begin(), key.end());
        uint8_t position[4];
        PutBE32(position, uint32_t(n));
        bytes_.insert(bytes_.end(), position, position + 4);
        ++added_;
        return true;
      }
      MakeVariable();
    }
    const size_t needed = bytes_.size() + key.size();
    if (needed > UINT32_MAX || needed > budget_) return false;
    if (needed > bytes_.capacity()) bytes_.reserve(std::min(budget_, std::max(needed, 2 * bytes_.capacity())));
    bytes_.insert(bytes_.end(), key.begin(), key.end());
    offsets_.push_back(uint32_t(bytes_.size()));
    ++added_;
    return true;
  }

  // Sorts and returns the positions in their new order; false when aborted.
  bool Sort(const SortProgress& progress, bool descending, std::vector<int32_t>& order) {
    const int32_t n = int32_t(added_);
    if (uniform_) {
      EntryOps ops;
      ops.progress = &progress;
      ops.descending = descending;
      ops.base = bytes_.data();
      ops.keyLength = keyLength_;
      ops.stride = keyLength_ + 4;
      QuickSort(ops, n);
      if (ops.aborted) return false;
      order.resize(size_t(n));
      for (int32_t i = 0; i < n; ++i) order[size_t(i)] = ops.PositionAt(ops.base + size_t(i) * ops.stride);
      return true;
    }
    order.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) order[size_t(i)] = i;
    IndexOps ops;
    ops.progress = &progress;
    ops.descending = descending;
    ops.keys = bytes_.data();
    ops.offsets = offsets_.data();
    ops.positions = order.data();
    QuickSort(ops, n);
    return !ops.aborted;
  }

 private:
  void MakeVariable() {
    uniform_ = false;
    const size_t n = added_;
    for (size_t e = 0; e < n; ++e)
      std::memmove(bytes_.data() + e * keyLength_, bytes_.data() + e * (keyLength_ + 4), keyLength_);
    bytes_.resize(n * keyLength_);
    offsets_.reserve(size_t(count_) + 1);
    for (size_t e = 0; e <= n; ++e) offsets_.push_back(uint32_t(e * keyLength_));
  }

  int32_t count_;
  size_t budget_;
  size_t added_ = 0;
  bool uniform_ = true;
  size_t keyLength_ = 0;
  std::vector<uint8_t> bytes_;
  std::vector<uint32_t> offsets_;
};

}  // namespace

void BuildSortKey(OpenTable& table, std::string& out) {
  KeyBuilder builder;
  builder.Build(table, out);
}

int SortBy(OpenTable& table, std::string_view text, const SortProgress& progress) {
  return SortBy(table, text, progress, DefaultKeyBudget());
}

int SortBy(OpenTable& table, std::string_view text, const SortProgress& progress, size_t keyBudget) {
  int32_t count = 0;
  std::array<int32_t, kMaxSortKeys> keys{};
  if (ParseSortKeys(table, text, count, keys) != 0) return 0;
  table.pendingKeyCount = count;
  table.pendingKeys = keys;
  table.sortKeyCount = count;
  table.sortKeyList = table.pendingKeys.data();
  table.sortMap = {};
  table.hasSortMap = false;
  table.sortProgress = progress;

  VisibleRecordScan scan(table);
  KeyBuilder builder;
  const bool descending = table.sortDescending != 0;
  std::vector<int32_t> order;
  bool complete = true, sorted = false;
  {
    KeyStore store(scan.count(), keyBudget);
    std::string key;
    key.reserve(kSortKeyBufferSize);
    for (int32_t position = 0; position < scan.count() && complete; ++position) {
      key.clear();
      if (scan.Load(position)) builder.Build(table, key);  // an unreadable record sorts first
      if (table.ignoreCase) FoldKey(table, key);
      complete = store.Add(key);
    }
    if (complete) sorted = store.Sort(table.sortProgress, descending, order);
  }
  if (!complete) {
    // The keys do not fit in memory together (the store is gone again): build them as they
    // are compared instead, the same order at the price of reading records again.
    order.resize(size_t(scan.count()));
    for (int32_t i = 0; i < scan.count(); ++i) order[size_t(i)] = i;
    LazyOps ops;
    ops.progress = &table.sortProgress;
    ops.descending = descending;
    ops.table = &table;
    ops.scan = &scan;
    ops.builder = &builder;
    ops.positions = order.data();
    QuickSort(ops, scan.count());
    sorted = !ops.aborted;
  }
  if (sorted) {
    table.sortMap = std::move(order);
    table.hasSortMap = true;
  }
  table.sortProgress = nullptr;
  return 1;
}

}  // namespace zelt
