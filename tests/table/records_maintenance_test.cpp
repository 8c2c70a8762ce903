// Operations that change the shape of the table file: append (joining the filter and sort
// maps), insert, physical delete, truncate, zap, pack of the records, header write and
// record count refresh. Every case is checked on the file bytes.
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include "table/records.h"
#include "table/records_test_tables.h"

namespace zelt {
namespace {

using namespace test;

// These share the sample layout: 13-byte records behind a header of kSampleHeaderLength bytes.
constexpr size_t kRecordLength = kSampleRecordLength;
constexpr size_t kHeaderLength = kSampleHeaderLength;
std::string Record(int i, char mark = ' ') { return SampleRecord(i, mark); }
size_t At(size_t record) { return SampleOffset(record); }

// The file as it should be: the header bytes of `bytes` with `records` behind them and a
// final 0x1A.
std::vector<uint8_t> WithRecords(std::vector<uint8_t> bytes, const std::vector<std::string>& records) {
  // The header is taken from the file under test, so the comparison covers only the records and
  // the end byte. The count at offset 4 is checked separately.
  bytes.resize(kHeaderLength);
  for (const std::string& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  bytes.push_back(0x1A);
  return bytes;
}

class Maintenance : public ::testing::Test {
 protected:
  // rows is the expected model of the records. Each test edits it alongside the table and then
  // compares.
  void Build(std::vector<std::string> records) {
    rows = std::move(records);
    path = BuildTable(dir, "t.dbf", kSampleFields, rows);
    table = OpenTableFile(path);
    ASSERT_TRUE(table);
  }
  void Build(int n) { Build(SampleRecords(n)); }
  void Put(const std::string& record) { std::copy(record.begin(), record.end(), table->recordBuffer.begin()); }
  std::string Buffer() const { return Slice(table->recordBuffer, 0, kRecordLength); }
  // Compares the records and the end byte; the header is compared separately.
  void ExpectRecords(const std::vector<std::string>& records) {
    // Bytes 4 to 7 hold the little-endian record count. It must agree with the in-memory header
    // and with a file size of exactly the records plus one end byte.
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    EXPECT_EQ(LE32At(bytes, 4), records.size());
    EXPECT_EQ(table->header.recordCount, records.size());
    ASSERT_EQ(bytes.size(), At(records.size()) + 1);
    EXPECT_TRUE(bytes == WithRecords(bytes, records));
  }
  TempDir dir;
  std::string path;
  std::vector<std::string> rows;
  std::unique_ptr<OpenTable> table;
};

TEST_F(Maintenance, AppendWritesTheRecordTheCountAndTheEndByte) {
  Build(3);
  std::vector<uint8_t> before = ReadFileBytes(path);
  // The first append writes a blank record. The second writes the current buffer.
  ASSERT_EQ(AppendRecord(*table, true), 1);
  Put(Record(7));
  ASSERT_EQ(AppendRecord(*table, false), 1);
  // A blank record is the blank mark followed by 12 spaces.
  rows.push_back(" " + std::string(12, ' '));
  rows.push_back(Record(7));
  ExpectRecords(rows);
  std::vector<uint8_t> after = ReadFileBytes(path);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // Header bytes 2 and 3 must carry today's local month and day after an append. The year byte is
  // not checked.
  localtime_r(&now, &local);
  EXPECT_EQ(after[2], local.tm_mon + 1);
  EXPECT_EQ(after[3], local.tm_mday);
  EXPECT_EQ(Slice(after, 8, kHeaderLength - 8), Slice(before, 8, kHeaderLength - 8));  // descriptors untouched
}

TEST_F(Maintenance, AppendJoinsTheFilterAndSortMapsAndComesLast) {
  struct Case {
    const char* what;
    std::vector<int32_t> filter;
    size_t filterCapacity;  // the filter map may hold more entries than filterCount
    std::vector<int32_t> sort;
    bool reverse;
  };
  // For "sort into the filter", sort {2,0,1} indexes filter {0,2,3}. The appended record 4 must
  // end up last in that order.
  const Case cases[] = {
      {"filter", {0, 2}, 2, {}, false},
      {"filter with spare entries", {0, 2}, 5, {}, false},
      {"sort into the filter", {0, 2, 3}, 3, {2, 0, 1}, false},
      {"sort without filter", {}, 0, {3, 2, 1, 0}, false},
      {"filter and reverse order", {1, 3}, 2, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(4);
    table->hasFilterMap = !c.filter.empty();
    table->filterMap = c.filter;
    table->filterCount = int32_t(c.filter.size());
    // Entries beyond filterCount are padded with -7. An append that read past filterCount would
    // pick up these entries and show up as a wrong position below.
    table->filterMap.resize(c.filterCapacity, -7);
    table->hasSortMap = !c.sort.empty();
    table->sortMap = c.sort;
    table->reverseOrder = c.reverse;
    const int32_t visible = VisibleCount(*table);
    Put(Record(9));
    ASSERT_EQ(AppendRecord(*table, false), 1);
    // After the append the filter map is in use again, whatever it was before.
    EXPECT_EQ(table->useFilterMap, 1);
    EXPECT_EQ(VisibleCount(*table), visible + 1);
    // The new record is visible and last in the current order (first when reversed).
    int32_t row = c.reverse ? 0 : visible;
    // Four records were built, so the appended record is physical record 4.
    EXPECT_EQ(RecordPosition(*table, row), off_t(At(4)));
    ASSERT_EQ(ReadRecord(*table, row), 1);
    EXPECT_EQ(Buffer(), Record(9));
    rows.push_back(Record(9));
    ExpectRecords(rows);
  }
}

TEST_F(Maintenance, AppendCostDoesNotGrowWithTheMaps) {
  Build(2);
  table->hasFilterMap = true;
  table->filterMap = {1};
  table->filterCount = 1;
  // Each blank append adds its physical index (2, 3, then 4) to the filter map and raises
  // filterCount.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(AppendRecord(*table, true), 1);
  EXPECT_EQ(table->filterMap, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(table->filterCount, 4);
}

TEST_F(Maintenance, InsertMovesTheTailAndWritesTheNewRecord) {
  struct Case {
    const char* what;
    bool reverse;
    int32_t row;
    size_t position;  // where the new record lands
  };
  // In reverse order over four records, row 0 is record 3, so the new record lands at position 3
  // ahead of it. Row 3 is record 0, so the new record goes first.
  const Case cases[] = {
      {"at the front", false, 0, 0},
      {"in the middle", false, 2, 2},
      {"after the last record", false, 4, 4},
      {"reverse order: row 0 goes before the last record", true, 0, 3},
      {"reverse order: last row goes first", true, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rebuilds a fresh four-record table, so earlier inserts do not shift the positions.
    Build(4);
    table->reverseOrder = c.reverse;
    Put(Record(9));
    ASSERT_EQ(InsertRecord(*table, c.row, false), 1);
    rows.insert(rows.begin() + ptrdiff_t(c.position), Record(9));
    ExpectRecords(rows);
  }
}

TEST_F(Maintenance, InsertIntoAnEmptyTableAndABlankInsert) {
  // Row 0 of an empty table is valid even in reverse order.
  Build(0);
  table->reverseOrder = 1;
  ASSERT_EQ(InsertRecord(*table, 0, true), 1);
  ExpectRecords({" " + std::string(12, ' ')});
}

TEST_F(Maintenance, InsertWithATailFarLargerThanTheTransferBufferKeepsEveryByte) {
  const int n = 30000;  // 390,000 bytes of records behind the insertion point
  Build(n);
  ASSERT_GT(size_t(n) * kRecordLength, 2 * kMoveBufferSize);
  // The second row, 12345, counts the record already inserted at the front, and the model is
  // updated the same way.
  for (int32_t row : {0, 12345}) {
    Put(Record(77777, '*'));
    ASSERT_EQ(InsertRecord(*table, row, false), 1);
    rows.insert(rows.begin() + row, Record(77777, '*'));
  }
  ExpectRecords(rows);
}

TEST_F(Maintenance, InsertIsRefusedWhileMapsExist) {
  Build(3);
  // Any filter or sort map makes InsertRecord refuse, and the file bytes must not change.
  table->hasFilterMap = true;
  table->filterMap = {0, 1};
  table->filterCount = 2;
  std::vector<uint8_t> before = ReadFileBytes(path);
  EXPECT_EQ(InsertRecord(*table, 0, true), 0);
  table->hasFilterMap = false;
  table->hasSortMap = true;
  table->sortMap = {2, 1, 0};
  EXPECT_EQ(InsertRecord(*table, 0, true), 0);
  table->hasSortMap = false;
  // With three records the last valid insert row is 3, so row 5 is refused.
  EXPECT_EQ(InsertRecord(*table, 5, true), 0);  // beyond the end
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(Maintenance, PhysicalDeleteClosesTheGap) {
  Build(30000);  // the moved part spans several transfer buffers
  ASSERT_EQ(DeleteRecordPhysically(*table, 1), 1);
  rows.erase(rows.begin() + 1);
  // The last row is counted after the first delete has already shrunk the table by one.
  ASSERT_EQ(DeleteRecordPhysically(*table, int32_t(rows.size() - 1)), 1);
  rows.pop_back();
  ExpectRecords(rows);
}

TEST_F(Maintenance, RowChangingOperationsAreRefusedInARemappedView) {
  struct Case {
    const char* what;
    bool reverse, filter, sort;
  };
  const Case views[] = {{"reverse", true, false, false}, {"filter", false, true, false}, {"sort", false, false, true}};
  for (const Case& v : views) {
    SCOPED_TRACE(v.what);
    Build(3);
    table->reverseOrder = v.reverse;
    table->hasFilterMap = v.filter;
    // The maps are the identity, yet the operations are refused because a remapping flag is set,
    // not because of the map contents.
    table->filterMap = {0, 1, 2};
    table->filterCount = 3;
    table->hasSortMap = v.sort;
    table->sortMap = {0, 1, 2};
    std::vector<uint8_t> before = ReadFileBytes(path);
    EXPECT_EQ(DeleteRecordPhysically(*table, 0), 0);
    EXPECT_EQ(TruncateTable(*table, 1), 0);
    EXPECT_EQ(ZapTable(*table), 0);
    // Pack is left out for reverse order because it accepts a reversed view, as a later test
    // shows.
    if (!v.reverse) {
      EXPECT_EQ(PackTable(*table, 0), 0);
    }
    EXPECT_EQ(ReadFileBytes(path), before);
  }
}

TEST_F(Maintenance, TruncateKeepsTheFirstRecords) {
  Build(5);
  // Asking to keep 6 of 5 records is refused rather than padding the file.
  EXPECT_EQ(TruncateTable(*table, 6), 0);  // never grows the file
  ASSERT_EQ(TruncateTable(*table, 2), 1);
  rows.resize(2);
  ExpectRecords(rows);
}

TEST_F(Maintenance, ZapLeavesTheHeaderAndOneEndByte) {
  Build(5);
  ASSERT_EQ(ZapTable(*table), 1);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  // After the zap only the header and the 0x1A end byte remain, and the count is zero both in the
  // file and in memory.
  ASSERT_EQ(bytes.size(), kHeaderLength + 1);
  EXPECT_EQ(bytes.back(), 0x1A);
  EXPECT_EQ(LE32At(bytes, 4), 0u);
  EXPECT_EQ(table->header.recordCount, 0u);
}

TEST_F(Maintenance, PackRemovesDeletedRecordsAndCutsTheFile) {
  // Records 0, 2, 3 and 5 are deleted, so only records 1 and 4 should survive.
  Build({Record(0, '*'), Record(1), Record(2, '*'), Record(3, '*'), Record(4), Record(5, '*')});
  table->reverseOrder = 1;
  ASSERT_EQ(PackTable(*table, 1), 1);
  // The pack keeps the reverse view and leaves the filter map in use.
  EXPECT_EQ(table->reverseOrder, 1);
  EXPECT_EQ(table->useFilterMap, 1);
  ExpectRecords({Record(1), Record(4)});
}

TEST_F(Maintenance, PackOfManyRecordsMatchesRecordByRecordCompaction) {
  std::vector<std::string> records, kept;
  for (int i = 0; i < 40000; ++i) {
    // Every seventh record from 3, plus records 20001 to 20099, are deleted. This spreads the gaps
    // across many move buffers.
    bool deleted = i % 7 == 3 || (i > 20000 && i < 20100);
    records.push_back(Record(i, deleted ? '*' : ' '));
    if (!deleted) kept.push_back(records.back());
  }
  Build(records);
  ASSERT_EQ(PackTable(*table, 0), 1);  // no memo field: kind 0 packs the records only
  ExpectRecords(kept);
}

TEST_F(Maintenance, PackWithoutDeletedRecordsWritesNothing) {
  Build(50);
  table->bakEnabled = 1;
  std::vector<uint8_t> before = ReadFileBytes(path);
  // A byte after the end marker is added so the test can prove the file is neither rewritten nor
  // cut.
  before.push_back('x');  // a byte after the end marker must survive too
  WriteFileBytes(path, before);
  int writes = 0;
  // Counting beforeWriteRecord calls shows that no record was rewritten during the pack.
  table->beforeWriteRecord = [&](OpenTable&) { ++writes; };
  ASSERT_EQ(PackTable(*table, 1), 1);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(ReadFileBytes(path), before);
  // Kind 2 concerns the memo file, which this table lacks, so the call succeeds without touching
  // anything.
  EXPECT_EQ(PackTable(*table, 2), 1);  // no memo field: nothing to do
  EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(Maintenance, PackDecidesOnTheDecodedMarkOfAnEncodedTable) {
  // XOR with 0x0F undoes itself, so the same hook decodes after each read and encodes before each
  // write.
  auto code = [](OpenTable& t) {
    for (size_t i = 0; i < kRecordLength; ++i) t.recordBuffer[i] ^= 0x0F;
  };
  auto encode = [](std::string r) {
    for (char& ch : r) ch = char(ch ^ 0x0F);
    return r;
  };
  // In the file, the mark of record 1 is '*' XOR 0x0F. The pack only finds it deleted by reading
  // the mark after afterReadRecord has decoded it.
  Build({encode(Record(0)), encode(Record(1, '*')), encode(Record(2))});
  table->afterReadRecord = code;
  table->beforeWriteRecord = code;
  ASSERT_EQ(PackTable(*table, 1), 1);
  // The kept records must still be stored encoded.
  ExpectRecords({encode(Record(0)), encode(Record(2))});
}

TEST_F(Maintenance, WriteHeaderPutsTheEndByteAfterTheLastRecordAndCutsNothing) {
  Build(3);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  // The end byte is overwritten with 'Q' and four bytes are added after it, to see what
  // WriteHeader restores and what it keeps.
  bytes.back() = 'Q';
  bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
  WriteFileBytes(path, bytes);
  ASSERT_EQ(WriteHeader(*table), 1);
  std::vector<uint8_t> after = ReadFileBytes(path);
  // The size is unchanged: the end byte is rewritten at At(3) and the trailing "tail" is left in
  // place.
  ASSERT_EQ(after.size(), bytes.size());
  EXPECT_EQ(after[At(3)], 0x1A);
  EXPECT_EQ(Slice(after, At(3) + 1, 4), "tail");
}

TEST_F(Maintenance, RefreshRecordCountSeesRecordsAddedByAnotherProgram) {
  Build(2);
  // A return of 0 means the count did not change since the table was opened.
  EXPECT_EQ(RefreshRecordCount(*table), 0);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  // Two records are added in place of the end byte, while the header count at offset 4 still says
  // 2.
  bytes.pop_back();
  for (const std::string& r : {Record(2), Record(3)}) bytes.insert(bytes.end(), r.begin(), r.end());
  bytes.push_back(0x1A);
  WriteFileBytes(path, bytes);
  // The refresh reports 1 and finds four records even though the count field in the file was never
  // updated.
  EXPECT_EQ(RefreshRecordCount(*table), 1);
  EXPECT_EQ(table->header.recordCount, 4u);
  ASSERT_EQ(ReadRecord(*table, 3), 1);
  EXPECT_EQ(Buffer(), Record(3));
}

TEST_F(Maintenance, WritesToAReadOnlyTableFailAndChangeNothing) {
  Build(3);
  // As after the read-write open failed and the table fell back to read-only.
  ::close(table->tableFile);
  // The descriptor is reopened read-only so that every write attempt fails at the file level.
  table->tableFile = ::open(path.c_str(), O_RDONLY);
  table->readOnlyFile = true;
  std::vector<uint8_t> before = ReadFileBytes(path);
  // Each change is refused with 0, the in-memory count stays 3, and the file is byte for byte the
  // same.
  EXPECT_EQ(AppendRecord(*table, true), 0);
  EXPECT_EQ(InsertRecord(*table, 0, true), 0);
  EXPECT_EQ(MarkDeleted(*table, 0), 0);
  EXPECT_EQ(ZapTable(*table), 0);
  EXPECT_EQ(table->header.recordCount, 3u);
  EXPECT_EQ(ReadFileBytes(path), before);
}

}  // namespace
}  // namespace zelt
