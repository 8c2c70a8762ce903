// Rows mapped to records (reverse order, sort map, filter map), record, mark and field
// transfers with the cipher hooks, blanking and the record clipboard, checked on the bytes.
#include <gtest/gtest.h>

#include "table/records.h"
#include "table/records_test_tables.h"

namespace zelt {
namespace {

using namespace test;

// A sample record is 13 bytes: the deletion byte, field 0 of width 8 at offset 1 and field 1 of
// width 4 at offset 9. The slices below rely on this layout.
constexpr size_t kRecordLength = kSampleRecordLength;
std::string Record(int i, char mark = ' ') { return SampleRecord(i, mark); }
// At(record) gives a record's offset in the file. At(6) in a six-record table is where the end
// byte sits, so At(n) + 1 is the whole file size.
size_t At(size_t record) { return SampleOffset(record); }

class RecordAccess : public ::testing::Test {
 protected:
  // Six records give the reverse and filter cases distinct first, middle and last rows.
  void SetUp() override {
    path = BuildTable(dir, "t.dbf", kSampleFields, SampleRecords(6));
    table = OpenTableFile(path);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->header.recordCount, 6u);
  }
  // filterCount is taken from the map size, so here the map never holds spare entries beyond the
  // count.
  void SetFilter(std::vector<int32_t> map) {
    table->filterCount = int32_t(map.size());
    table->filterMap = std::move(map);
    table->hasFilterMap = true;
  }
  void SetSort(std::vector<int32_t> map) {
    table->sortMap = std::move(map);
    table->hasSortMap = true;
  }
  test::TempDir dir;
  std::string path;
  std::unique_ptr<OpenTable> table;
};

TEST_F(RecordAccess, RecordPositionMapsRowsThroughReverseSortAndFilter) {
  struct Case {
    const char* what;
    bool reverse;
    std::vector<int32_t> sort;
    std::vector<int32_t> filter;
    int32_t useFilterMap;
    int32_t row;
    int64_t record;  // -1: no position
  };
  // Sort indexes into the filter list, and reverse counts visible rows. For example, with sort
  // {2,0,1} and filter {1,3,4}, row 0 takes sort[0] = 2, then filter[2] = record 4. With reverse
  // added, row 0 becomes row 2 of the 3 visible rows, sort[2] = 1, then filter[1] = record 3.
  const Case cases[] = {
      {"plain", false, {}, {}, 1, 2, 2},
      {"reverse: row 0 is the last record", true, {}, {}, 1, 0, 5},
      {"reverse: last row is the first record", true, {}, {}, 1, 5, 0},
      {"filter", false, {}, {1, 3, 4}, 1, 1, 3},
      {"filter and reverse count the visible rows", true, {}, {1, 3, 4}, 1, 0, 4},
      {"filter map skipped while useFilterMap is 0", false, {}, {1, 3, 4}, 0, 1, 1},
      {"sort into the filtered list", false, {2, 0, 1}, {1, 3, 4}, 1, 0, 4},
      {"sort, filter and reverse", true, {2, 0, 1}, {1, 3, 4}, 1, 0, 3},
      {"sort without filter", false, {5, 4, 3, 2, 1, 0}, {}, 1, 1, 4},
      {"row beyond the filter map", false, {}, {1, 3, 4}, 1, 3, -1},
      {"negative row", false, {}, {}, 1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table->reverseOrder = c.reverse;
    // Every view field is reset in each case so that no map or flag carries over into the next
    // one.
    table->hasSortMap = !c.sort.empty();
    table->sortMap = c.sort;
    table->hasFilterMap = !c.filter.empty();
    table->filterMap = c.filter;
    table->filterCount = int32_t(c.filter.size());
    table->useFilterMap = c.useFilterMap;
    // A missing position is expected as -1 itself, not as an offset.
    off_t expected = c.record < 0 ? -1 : off_t(At(size_t(c.record)));
    EXPECT_EQ(RecordPosition(*table, c.row), expected);
  }
}

TEST_F(RecordAccess, WriteRecordThroughReverseAndFilterTouchesOnlyThatRecord) {
  // Reverse over the visible list {0,2,4} makes row 0 the last visible row, filter[2], so the
  // write lands on record 4.
  table->reverseOrder = 1;
  SetFilter({0, 2, 4});
  ASSERT_EQ(ReadRecord(*table, 0), 1);
  EXPECT_EQ(std::string(table->recordBuffer.begin(), table->recordBuffer.begin() + kRecordLength), Record(4));
  std::vector<uint8_t> before = ReadFileBytes(path);
  std::string changed = Record(9, '*');
  std::copy(changed.begin(), changed.end(), table->recordBuffer.begin());
  ASSERT_EQ(WriteRecord(*table, 0), 1);
  std::vector<uint8_t> after = ReadFileBytes(path);
  // The expected file is the old bytes with only record 4's 13 bytes replaced, so neighbours,
  // header and end byte must stay as they were.
  std::copy(changed.begin(), changed.end(), before.begin() + ptrdiff_t(At(4)));
  EXPECT_EQ(after, before);
  // Row 3 is outside the filter, so the read reports 0 rather than reading record 3.
  EXPECT_EQ(ReadRecord(*table, 3), 0);  // beyond the three visible rows
}

TEST_F(RecordAccess, WriteRecordAtPhysicalIgnoresTheMaps) {
  table->reverseOrder = 1;
  // The reverse flag and a filter naming only record 5 are set so that a mapped write would miss
  // record 1.
  SetFilter({5});
  std::string changed = Record(7);
  std::copy(changed.begin(), changed.end(), table->recordBuffer.begin());
  ASSERT_EQ(WriteRecordAtPhysical(*table, 1), 1);
  EXPECT_EQ(Slice(ReadFileBytes(path), At(1), kRecordLength), changed);
}

// The same transformation encodes and decodes: the file only ever holds encoded bytes.
TEST_F(RecordAccess, CipherHooksRunAtEachOfTheSixPoints) {
  // XOR with 0x55 undoes itself, so one lambda both encodes and decodes.
  auto flip = [](uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) p[i] ^= 0x55;
  };
  // Each counter belongs to one hook in the order assigned below. The end of the test only
  // requires that each hook fired at least once.
  int calls[6] = {};
  table->afterReadRecord = [&](OpenTable& t) { ++calls[0]; flip(t.recordBuffer.data(), kRecordLength); };
  table->beforeWriteRecord = [&](OpenTable& t) { ++calls[1]; flip(t.recordBuffer.data(), kRecordLength); };
  table->afterReadField = [&](OpenTable& t, int f) { ++calls[2]; flip(t.recordBuffer.data() + FieldOffset(t, f), size_t(FieldWidth(t, f))); };
  table->beforeWriteField = [&](OpenTable& t, int f) { ++calls[3]; flip(t.recordBuffer.data() + FieldOffset(t, f), size_t(FieldWidth(t, f))); };
  table->afterReadMark = [&](OpenTable& t) { ++calls[4]; t.deletionByte ^= 0x55; };
  table->beforeWriteMark = [&](OpenTable& t) { ++calls[5]; t.deletionByte ^= 0x55; };

  std::string plain = Record(8);
  std::copy(plain.begin(), plain.end(), table->recordBuffer.begin());
  // The write encodes through beforeWriteRecord, so the file must hold the flipped bytes, while
  // the read decodes them back to the plain record.
  ASSERT_EQ(WriteRecord(*table, 2), 1);
  std::string encoded = plain;
  flip(reinterpret_cast<uint8_t*>(encoded.data()), encoded.size());
  EXPECT_EQ(Slice(ReadFileBytes(path), At(2), kRecordLength), encoded);
  ASSERT_EQ(ReadRecord(*table, 2), 1);
  EXPECT_EQ(std::string(table->recordBuffer.begin(), table->recordBuffer.begin() + kRecordLength), plain);

  // The field hooks flip only the four bytes of field 1 at offset 9. The buffer is zeroed before
  // ReadField, so a match proves the bytes came from the file and were decoded.
  SetFieldRaw(*table, 1, "4321", 4);
  ASSERT_EQ(WriteField(*table, 2, 1), 1);
  EXPECT_EQ(Slice(ReadFileBytes(path), At(2) + 9, 4), std::string("\x61\x66\x67\x64", 4));  // "4321" ^ 0x55
  std::fill(table->recordBuffer.begin(), table->recordBuffer.end(), 0);
  ASSERT_EQ(ReadField(*table, 2, 1), 1);
  EXPECT_EQ(Slice(table->recordBuffer, 9, 4), "4321");

  // The mark hooks act on deletionByte rather than the record buffer, so the file byte is the
  // encoded '*' and ReadMark restores '*'.
  ASSERT_EQ(MarkDeleted(*table, 2), 1);
  EXPECT_EQ(ReadFileBytes(path)[At(2)], uint8_t('*' ^ 0x55));
  ASSERT_EQ(ReadMark(*table, 2), 1);
  EXPECT_EQ(table->deletionByte, '*');
  for (int c : calls) EXPECT_GT(c, 0);
}

TEST_F(RecordAccess, MarksWriteOnlyWhenTheyChange) {
  int markWrites = 0;
  // Counting beforeWriteMark calls counts the mark writes that actually reach the file.
  table->beforeWriteMark = [&](OpenTable&) { ++markWrites; };
  table->bakEnabled = 1;
  std::vector<uint8_t> original = ReadFileBytes(path);

  ASSERT_EQ(Unmark(*table, 1), 1);  // not deleted: nothing to write
  EXPECT_EQ(markWrites, 0);
  ASSERT_EQ(MarkDeleted(*table, 1), 1);
  EXPECT_EQ(markWrites, 1);
  EXPECT_EQ(ReadFileBytes(path)[At(1)], '*');
  ASSERT_EQ(MarkDeleted(*table, 1), 1);  // already deleted: nothing written
  EXPECT_EQ(markWrites, 1);
  // Writes so far: MarkDeleted once (1). These two toggles make 3, and the Unmark of a deleted
  // record makes 4, ending with the original blank mark.
  ASSERT_EQ(ToggleMark(*table, 1), 1);
  EXPECT_EQ(ReadFileBytes(path)[At(1)], ' ');
  ASSERT_EQ(ToggleMark(*table, 1), 1);
  ASSERT_EQ(Unmark(*table, 1), 1);
  EXPECT_EQ(markWrites, 4);
  EXPECT_EQ(ReadFileBytes(path), original);
  // The backup was made by the first change and holds the table as opened.
  EXPECT_EQ(ReadFileBytes(dir.File("t.bak")), original);
}

TEST_F(RecordAccess, MarkOperationsOnRowsThatDoNotExistFail) {
  // Row 6 equals the record count, one past the last row, and -1 is below the first.
  for (auto op : {MarkDeleted, Unmark, ToggleMark}) {
    EXPECT_EQ(op(*table, 6), 0);
    EXPECT_EQ(op(*table, -1), 0);
  }
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  // At(6) + 1 is the six records plus the end byte, so a failed mark operation did not extend the
  // file.
  EXPECT_EQ(bytes.size(), At(6) + 1);  // nothing appended past the records
}

TEST_F(RecordAccess, OtherMarkBytesCountAsNotDeleted) {
  // 'x' is written raw as the mark byte. ToggleMark treats it as not deleted and so writes '*'.
  table->deletionByte = 'x';
  ASSERT_EQ(WriteMark(*table, 0), 1);
  ASSERT_EQ(ToggleMark(*table, 0), 1);
  EXPECT_EQ(ReadFileBytes(path)[At(0)], '*');
}

TEST(RecordBlanking, EachTypeGetsItsFillByte) {
  test::TempDir dir;
  // The table has one field of each blanking kind: character, memo, integer, double, logical and
  // datetime.
  std::string path = BuildTable(dir, "b.dbf",
                                {{"C", 'C', 3}, {"M", 'M', 10}, {"I", 'I', 4}, {"B", 'B', 8}, {"L", 'L', 1}, {"T", 'T', 8}},
                                {}, kVisualFoxPro);
  auto table = OpenTableFile(path);
  ASSERT_TRUE(table);
  // The buffer is pre-filled with 'x' so that any byte BlankRecord leaves alone stays visible.
  std::fill(table->recordBuffer.begin(), table->recordBuffer.end(), 'x');
  BlankRecord(*table);
  // M is forced to width 4 in Visual FoxPro tables; T keeps 8.
  std::string expected = std::string(" ") + "   " + std::string(4, '\0') + std::string(4, '\0') + std::string(8, '\0') + " " +
                         std::string(8, '\0');
  // The sizes are 1 + 3 + 4 + 4 + 8 + 1 + 8 = 29 bytes, and this must equal the header's record
  // length.
  ASSERT_EQ(size_t(table->header.recordLength), expected.size());
  EXPECT_EQ(Slice(table->recordBuffer, 0, expected.size()), expected);
  EXPECT_EQ(table->recordBuffer[expected.size()], 'x');  // nothing past the record
}

TEST_F(RecordAccess, SetFieldRawCopiesAtMostTheWidthAndKeepsTheRest) {
  // Blanking first makes field 0 eight spaces, so the bytes after "abc" show they were kept, not
  // padded by SetFieldRaw.
  BlankRecord(*table);
  SetFieldRaw(*table, 0, "abc", 3);
  EXPECT_EQ(Slice(table->recordBuffer, 1, 8), "abc     ");
  // Ten bytes go into a width of 8: only "01234567" is copied, and field 1 at offsets 9 to 12
  // stays blank.
  SetFieldRaw(*table, 0, "0123456789", 10);
  EXPECT_EQ(Slice(table->recordBuffer, 1, 12), "01234567    ");
  SetFieldRaw(*table, 5, "zz", 2);  // no such field
  // An unknown field index changes no byte of the record.
  EXPECT_EQ(Slice(table->recordBuffer, 0, kRecordLength), " 01234567    ");
}

TEST_F(RecordAccess, ClipboardCopiesOneRecord) {
  std::vector<uint8_t> before(table->recordBuffer.begin(), table->recordBuffer.begin() + kRecordLength);
  // With nothing copied yet, pasting must leave the buffer untouched.
  PasteFromClipboard(*table);  // nothing copied yet
  EXPECT_EQ(std::vector<uint8_t>(table->recordBuffer.begin(), table->recordBuffer.begin() + kRecordLength), before);
  ASSERT_EQ(ReadRecord(*table, 3), 1);
  CopyToClipboard(*table);
  // The clipboard holds exactly one record's length, taken from the buffer as last read.
  EXPECT_EQ(table->clipRecord.size(), kRecordLength);
  ASSERT_EQ(ReadRecord(*table, 0), 1);
  PasteFromClipboard(*table);
  EXPECT_EQ(Slice(table->recordBuffer, 0, kRecordLength), Record(3));
}

}  // namespace
}  // namespace zelt
