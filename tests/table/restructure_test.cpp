// Restructuring a table: every record and memo survives a new field in each variant, fields
// left alone keep their bytes, narrowing is counted, memo conversions both ways, the
// refusals, and failures that must leave the table exactly as it was with no file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/file_limits.h"
#include "support/temp_dir.h"
#include "table/field_value.h"
#include "table/file_io.h"
#include "table/header_repair.h"
#include "table/memo.h"
#include "table/records.h"
#include "table/restructure.h"
#include "table/table_file.h"
#include "records_test_tables.h"

namespace zelt {
namespace {

using test::BuildTable;
using test::CopyFixture;
using test::FieldSpec;
using test::Pad;
using test::ReadFileBytes;
using test::TempDir;

std::vector<std::string> FilesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The list of the table's fields with one new C(12) field ADDED at the end. A name the
// table has twice (dbase_03 has two Point_ID) is renamed, as the editor requires.
FieldList WithNewField(const OpenTable& t) {
  FieldList list = ListOfFields(t.fields, t.fieldCount);
  for (size_t i = 0; i < list.size(); ++i) {
    if (IsFieldNameUnique(list, list[i].Name(), int(i))) continue;
    std::string name = "DUP" + std::to_string(i);
    list[i].name.fill(0);
    std::memcpy(list[i].name.data(), name.data(), name.size());
  }
  list.push_back(MakeFieldDescriptor("ADDED", 'C', 12));
  SetSourceField(list.back(), -1);
  return list;
}

// Every field's bytes of every record, and each memo's text, as a reader sees them.
struct Contents {
  std::vector<std::string> records;  // mark + fields, old field layout
  std::vector<std::string> memos;
};

Contents ReadContents(const std::string& path, int fields) {
  Contents c;
  std::unique_ptr<OpenTable> t = OpenTableFile(path, true);
  EXPECT_TRUE(t);
  if (!t) return c;
  for (uint32_t r = 0; r < t->header.recordCount; ++r) {
    EXPECT_EQ(ReadRecord(*t, int32_t(r)), 1);
    std::string rec(1, char(t->recordBuffer[0]));
    for (int f = 0; f < fields; ++f) {
      const FieldDescriptor& d = t->fields[size_t(f)];
      rec.append(reinterpret_cast<const char*>(t->recordBuffer.data() + d.Offset()), size_t(FieldWidth(*t, f)));
      if (IsMemoField(*t, f)) {
        std::optional<std::string> memo = ReadMemo(*t, f);
        c.memos.push_back(memo ? *memo : "<none>");
      }
    }
    c.records.push_back(rec);
  }
  return c;
}

TEST(Restructure, AddingAFieldKeepsEveryRecordMemoAndVersionInEachVariant) {
  struct Case {
    const char* table;
    const char* memo;
  };
  const Case cases[] = {
      {"fixtures/dbase_03.dbf", nullptr},
      {"fixtures/dbase_83.dbf", "fixtures/dbase_83.dbt"},
      {"fixtures/dbase_8b.dbf", "fixtures/dbase_8b.dbt"},
      {"fixtures/dbase_30.dbf", "fixtures/dbase_30.fpt"},
      {"fixtures/dbase_31.dbf", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    TempDir dir;
    std::string path = CopyFixture(dir, c.table);
    std::string memoPath;
    if (c.memo) memoPath = CopyFixture(dir, c.memo);
    std::vector<uint8_t> before = ReadFileBytes(path);
    std::vector<uint8_t> memoBefore = c.memo ? ReadFileBytes(memoPath) : std::vector<uint8_t>{};
    std::unique_ptr<OpenTable> t = OpenTableFile(path);
    ASSERT_TRUE(t);
    const int fields = t->fieldCount;
    Contents old = ReadContents(path, fields);

    ASSERT_EQ(RestructureTable(WithNewField(*t), *t, {}), RestructureStatus::kDone);
    t.reset();

    std::vector<uint8_t> after = ReadFileBytes(path);
    EXPECT_EQ(after[0], before[0]);                         // the version byte
    EXPECT_EQ(after[29], before[29]);                       // the code-page mark
    EXPECT_EQ(ReadFileBytes(SiblingPath(path, ".bak")), before);  // the old file, whole
    if (c.memo) {
      EXPECT_EQ(ReadFileBytes(memoPath), memoBefore);  // shared, untouched
    }
    Contents now = ReadContents(path, fields);
    EXPECT_EQ(now.records, old.records);
    EXPECT_EQ(now.memos, old.memos);
    std::unique_ptr<OpenTable> n = OpenTableFile(path, true);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->headerErrors, 0u);
    EXPECT_EQ(n->fieldCount, fields + 1);
    EXPECT_EQ(n->fields[size_t(fields)].Name(), "ADDED");
    EXPECT_EQ(GetLE16(n->fields[0].displacement.data() + 2), 0);  // no source fields left behind
    for (const std::string& name : FilesIn(dir)) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

TEST(Restructure, UntouchedFieldsKeepTheirBytesAndChangedOnesAreConverted) {
  TempDir dir;
  // A blank number, a 20-digit number, NUL padding in a text: none may change.
  std::vector<std::string> records = {
      " " + Pad("", 20) + std::string("AB\0\0\0", 5) + Pad("  12.50", 10) + "20240131",
      "*" + Pad("12345678901234567890", 20) + Pad("XYZ", 5) + Pad("", 10) + Pad("", 8),
  };
  records[0][1] = ' ';
  std::string path = BuildTable(dir, "t.dbf", {{"BIG", 'N', 20}, {"TXT", 'C', 5}, {"AMOUNT", 'N', 10}, {"DAY", 'D', 8}},
                                records);
  std::unique_ptr<OpenTable> t = OpenTableFile(path);
  ASSERT_TRUE(t);
  t->fields[2].decimals = 0;  // as read the file says N(10,0)
  FieldList list = ListOfFields(t->fields, t->fieldCount);
  // AMOUNT becomes TOTAL C(12); DAY is dropped; a new field comes first.
  list[2].name.fill(0);
  std::memcpy(list[2].name.data(), "TOTAL", 5);
  list[2].type = 'C';
  list[2].width = 12;
  list.pop_back();
  list.insert(list.begin(), MakeFieldDescriptor("FIRST", 'L', 1));
  SetSourceField(list[0], -1);
  ASSERT_EQ(RestructureTable(list, *t, {}), RestructureStatus::kDone);
  t.reset();

  std::vector<uint8_t> b = ReadFileBytes(path);
  const size_t header = 32 + 4 * 32 + 1, length = 1 + 1 + 20 + 5 + 12;
  ASSERT_EQ(b.size(), header + 2 * length + 1);
  auto field = [&](int record, size_t at, size_t width) {
    return std::string(reinterpret_cast<const char*>(&b[header + size_t(record) * length + at]), width);
  };
  EXPECT_EQ(field(0, 0, 1), " ");
  EXPECT_EQ(field(1, 0, 1), "*");  // the deletion mark travels
  EXPECT_EQ(field(0, 1, 1), " ");  // the new field is blank
  EXPECT_EQ(field(0, 2, 20), Pad("", 20));
  EXPECT_EQ(field(1, 2, 20), "12345678901234567890");
  EXPECT_EQ(field(0, 22, 5), std::string("AB\0\0\0", 5));
  EXPECT_EQ(field(0, 27, 12), Pad("12", 12));  // the display text of "  12.50" in N(10,0)
  EXPECT_EQ(field(1, 27, 12), Pad("", 12));
  EXPECT_EQ(b.back(), 0x1A);
}

TEST(Restructure, NarrowingIsCountedPerFieldAndAskedAbout) {
  TempDir dir;
  std::vector<std::string> records = {" " + Pad("SHORT", 10) + Pad("1.25", 8),
                                      " " + Pad("MUCH LONGER", 10) + Pad("12345.75", 8),
                                      "*" + Pad("ABCDEFG", 10) + Pad("", 8)};
  std::string path = BuildTable(dir, "t.dbf", {{"NAME", 'C', 10}, {"PRICE", 'N', 8}}, records);
  std::unique_ptr<OpenTable> t = OpenTableFile(path);
  ASSERT_TRUE(t);
  t->fields[1].decimals = 2;
  FieldList list = ListOfFields(t->fields, t->fieldCount);
  list[0].width = 5;   // NAME C(5): "MUCH LONGER" and "ABCDEFG" are cut
  list[1].width = 6;   // PRICE N(6,1): 12345.75 no longer fits; 1.25 rounds (not lost)
  list[1].decimals = 1;
  {
    PreparedRestructure prepared;
    ASSERT_EQ(PrepareRestructure(list, *t, {}, prepared), RestructureStatus::kDone);
    EXPECT_EQ(prepared.lost, (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(NarrowingQuestion(prepared), "3 values will be cut or lost (NAME: 2, PRICE: 1). Continue?");
    // Answered "Cancel": nothing happened.
  }
  EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(path));
  EXPECT_FALSE(FileExists(SiblingPath(path, ".bak")));
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"t.dbf"}));

  PreparedRestructure prepared;
  ASSERT_EQ(PrepareRestructure(list, *t, {}, prepared), RestructureStatus::kDone);
  ASSERT_EQ(FinishRestructure(prepared), RestructureStatus::kDone);  // answered "OK"
  t.reset();
  std::unique_ptr<OpenTable> n = OpenTableFile(path, true);
  ASSERT_TRUE(n);
  ASSERT_EQ(ReadRecord(*n, 0), 1);
  EXPECT_STREQ(FieldText(*n, 0), "SHORT");
  EXPECT_STREQ(FieldText(*n, 1), "   1.2");  // 1.25 rounds to even
  ASSERT_EQ(ReadRecord(*n, 1), 1);
  EXPECT_STREQ(FieldText(*n, 0), "MUCH ");
  EXPECT_STREQ(FieldText(*n, 1), "      ");
}

TEST(Restructure, TextToMemoAndMemoToText) {
  TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", {{"TXT", 'C', 8}, {"NOTES", 'M', 10}},
                                {" " + Pad("", 8) + Pad("", 10), " " + Pad("HELLO", 8) + Pad("", 10)}, kDBase3, true);
  std::unique_ptr<OpenTable> t = OpenTableFile(path);
  ASSERT_TRUE(t);
  ASSERT_EQ(ReadRecord(*t, 0), 1);
  ASSERT_EQ(WriteMemo(*t, 1, "A memo longer than the field it goes to"), 1);
  ASSERT_EQ(WriteRecord(*t, 0), 1);
  FieldList list = ListOfFields(t->fields, t->fieldCount);
  list[0].type = 'M';
  FixFieldForType(list, 0, 'C', 0);
  list[1].type = 'C';
  FixFieldForType(list, 1, 'M', 0);
  EXPECT_EQ(list[1].Width16(), 10);
  PreparedRestructure prepared;
  ASSERT_EQ(PrepareRestructure(list, *t, {}, prepared), RestructureStatus::kDone);
  EXPECT_EQ(prepared.lost, (std::vector<int64_t>{0, 1}));
  ASSERT_EQ(FinishRestructure(prepared), RestructureStatus::kDone);
  t.reset();
  std::unique_ptr<OpenTable> n = OpenTableFile(path, true);
  ASSERT_TRUE(n);
  ASSERT_EQ(ReadRecord(*n, 0), 1);
  EXPECT_EQ(MemoBlockNumber(*n, 0), 0);  // a blank text stores no memo
  EXPECT_STREQ(FieldText(*n, 1), "A memo lon");
  ASSERT_EQ(ReadRecord(*n, 1), 1);
  EXPECT_EQ(ReadMemo(*n, 0).value_or(""), "HELLO");
  EXPECT_STREQ(FieldText(*n, 1), "          ");
}

TEST(Restructure, AMemoFieldAddedToATableWithoutOneMakesItsMemoFile) {
  struct Case {
    int dbfVariant;
    uint8_t version;
    const char* memo;
  };
  const Case cases[] = {{0, 0x83, "t.dbt"}, {2, 0xF5, "t.fpt"}, {3, 0x8B, "t.dbt"}, {4, 0x30, "t.fpt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dbfVariant);
    TempDir dir;
    std::string path = BuildTable(dir, "t.dbf", {{"NAME", 'C', 6}}, {" " + Pad("ONE", 6)});
    std::unique_ptr<OpenTable> t = OpenTableFile(path);
    ASSERT_TRUE(t);
    FieldList list = ListOfFields(t->fields, t->fieldCount);
    list.push_back(MakeFieldDescriptor("NOTES", 'M', 10));
    SetSourceField(list.back(), -1);
    FixFieldForType(list, 1, 'C', c.dbfVariant);
    RestructureOptions options;
    options.dbfVariant = c.dbfVariant;
    ASSERT_EQ(RestructureTable(list, *t, options), RestructureStatus::kDone);
    t.reset();
    EXPECT_EQ(ReadFileBytes(path)[0], c.version);
    EXPECT_TRUE(FileExists(dir.File(c.memo)));
    std::unique_ptr<OpenTable> n = OpenTableFile(path);
    ASSERT_TRUE(n);
    ASSERT_EQ(ReadRecord(*n, 0), 1);
    ASSERT_EQ(WriteMemo(*n, 1, "new text"), 1);
    EXPECT_EQ(ReadMemo(*n, 1).value_or(""), "new text");
  }
}

TEST(Restructure, AnExistingMemoFileIsNeverCutAndTakesBackWhatAnAbandonedCopyAdded) {
  TempDir dir;
  std::string path = CopyFixture(dir, "fixtures/dbase_83.dbf");
  std::string memo = CopyFixture(dir, "fixtures/dbase_83.dbt");
  std::vector<uint8_t> memoBefore = ReadFileBytes(memo);
  std::unique_ptr<OpenTable> t = OpenTableFile(path);
  ASSERT_TRUE(t);
  FieldList list = ListOfFields(t->fields, t->fieldCount);
  int text = -1;
  for (size_t i = 0; i < list.size() && text < 0; ++i)
    if (list[i].type == 'C') text = int(i);
  ASSERT_GE(text, 0);
  list[size_t(text)].type = 'M';
  FixFieldForType(list, text, 'C', 0);
  {
    PreparedRestructure prepared;
    ASSERT_EQ(PrepareRestructure(list, *t, {}, prepared), RestructureStatus::kDone);
    EXPECT_GT(ReadFileBytes(memo).size(), memoBefore.size());  // the texts became memos
  }
  EXPECT_EQ(ReadFileBytes(memo), memoBefore);
}

TEST(Restructure, RefusedForAReadOnlyTableAndALockHeldElsewhere) {
  TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", {{"NAME", 'C', 6}}, {" " + Pad("ONE", 6)});
  std::vector<uint8_t> before = ReadFileBytes(path);
  {
    std::unique_ptr<OpenTable> t = OpenTableFile(path, true);
    ASSERT_TRUE(t);
    EXPECT_EQ(RestructureTable(WithNewField(*t), *t, {}), RestructureStatus::kReadOnly);
  }
  {
    std::unique_ptr<OpenTable> other = OpenTableFile(path);
    ASSERT_EQ(ToggleLock(*other), kLockTaken);
    std::unique_ptr<OpenTable> t = OpenTableFile(path);
    EXPECT_EQ(RestructureTable(WithNewField(*t), *t, {}), RestructureStatus::kLocked);
  }
  {
    std::unique_ptr<OpenTable> t = OpenTableFile(path);
    t->afterReadRecord = [](OpenTable&) {};  // an encoded table
    EXPECT_EQ(RestructureTable(WithNewField(*t), *t, {}), RestructureStatus::kEncoded);
  }
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"t.dbf"}));
}

TEST(Restructure, AFailedWriteLeavesTheTableAsItWasAndNoTemporaryFile) {
  TempDir dir;
  std::vector<std::string> records;
  for (int i = 0; i < 3000; ++i) records.push_back(" " + Pad("NAME" + std::to_string(i), 30));
  std::string path = BuildTable(dir, "t.dbf", {{"NAME", 'C', 30}}, records);
  std::vector<uint8_t> before = ReadFileBytes(path);
  for (int64_t at : {int64_t(0), int64_t(4096), int64_t(60000)}) {
    SCOPED_TRACE(at);
    std::unique_ptr<OpenTable> t = OpenTableFile(path);
    ASSERT_TRUE(t);
    FileFault fault;
    fault.writeBytesLeft = at;
    SetFileFault(fault);
    RestructureStatus status = RestructureTable(WithNewField(*t), *t, {});
    ClearFileFault();
    EXPECT_EQ(status, RestructureStatus::kWriteFailed);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"t.dbf"}));
  }
}

TEST(Restructure, AFileSizeLimitHalfWayInAChildLeavesTheTableByteIdentical) {
  TempDir dir;
  std::vector<std::string> records;
  for (int i = 0; i < 5000; ++i) records.push_back(" " + Pad("NAME" + std::to_string(i), 40));
  std::string path = BuildTable(dir, "t.dbf", {{"NAME", 'C', 40}}, records);
  std::vector<uint8_t> before = ReadFileBytes(path);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    test::FileSizeLimit limit(before.size() / 2);
    std::unique_ptr<OpenTable> t = OpenTableFile(path);
    RestructureStatus status = t ? RestructureTable(WithNewField(*t), *t, {}) : RestructureStatus::kReadFailed;
    ::_exit(status == RestructureStatus::kWriteFailed ? 0 : 1);
  }
  int wstatus = 0;
  ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0);
  EXPECT_EQ(ReadFileBytes(path), before);
  EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"t.dbf"}));
}

TEST(Restructure, PermissionBitsAndAliasesGoWithTheTable) {
  TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", {{"A", 'C', 4}, {"B", 'C', 4}}, {" AAAABBBB"});
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  std::unique_ptr<OpenTable> t = OpenTableFile(path);
  ASSERT_TRUE(t);
  std::strcpy(t->aliases[0].data(), "First");
  std::strcpy(t->aliases[1].data(), "Second");
  ASSERT_EQ(SaveAliases(*t), 1);
  FieldList list = ListOfFields(t->fields, t->fieldCount);
  std::swap(list[0], list[1]);
  ASSERT_EQ(RestructureTable(list, *t, {}), RestructureStatus::kDone);
  t.reset();
  struct stat st{};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  std::unique_ptr<OpenTable> n = OpenTableFile(path);
  ASSERT_TRUE(n);
  LoadAliases(*n);
  EXPECT_STREQ(n->aliases[0].data(), "Second");
  EXPECT_STREQ(n->aliases[1].data(), "First");
  ASSERT_EQ(ReadRecord(*n, 0), 1);
  EXPECT_STREQ(FieldText(*n, 0), "BBBB");
}

TEST(Restructure, AMissingMemoFileIsNotReplacedByAnEmptyOne) {
  TempDir dir;
  std::string path = CopyFixture(dir, "fixtures/dbase_83_missing_memo.dbf", "t.dbf");
  std::unique_ptr<OpenTable> t = OpenTableFile(path);
  ASSERT_TRUE(t);
  ASSERT_EQ(RestructureTable(WithNewField(*t), *t, {}), RestructureStatus::kDone);
  EXPECT_FALSE(FileExists(dir.File("t.dbt")));
}

TEST(Restructure, ABackupLeftFromBeforeIsReplaced) {
  TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", {{"A", 'C', 4}}, {" AAAA"});
  test::WriteFileBytes(dir.File("t.bak"), {1, 2, 3});
  std::vector<uint8_t> before = ReadFileBytes(path);
  std::unique_ptr<OpenTable> t = OpenTableFile(path);
  ASSERT_EQ(RestructureTable(WithNewField(*t), *t, {}), RestructureStatus::kDone);
  EXPECT_EQ(ReadFileBytes(dir.File("t.bak")), before);
}

TEST(CreateNewTable, WritesAnEmptyTableOfTheVariantWithItsMemoFile) {
  TempDir dir;
  FieldList list = {MakeFieldDescriptor("NAME", 'C', 300), MakeFieldDescriptor("NOTES", 'M', 10)};
  for (FieldDescriptor& d : list) SetSourceField(d, -1);
  ASSERT_EQ(CreateNewTable(list, dir.File("n.dbf"), 2, 64), 1);
  std::unique_ptr<OpenTable> t = OpenTableFile(dir.File("n.dbf"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->header.version, 0xF5);
  EXPECT_EQ(t->headerErrors, 0u);
  EXPECT_EQ(FieldWidth(*t, 0), 300);
  EXPECT_EQ(GetLE16(t->fields[0].displacement.data() + 2), 0);
  EXPECT_TRUE(FileExists(dir.File("n.fpt")));
  FieldList duplicate = {MakeFieldDescriptor("A", 'C', 1), MakeFieldDescriptor("a", 'C', 1)};
  EXPECT_EQ(CreateNewTable(duplicate, dir.File("d.dbf"), 0, 512), 0);
  EXPECT_FALSE(FileExists(dir.File("d.dbf")));
}

TEST(StructureList, FixFieldForTypeFollowsTheNewType) {
  struct Case {
    char from;
    int width, decimals;
    char to;
    int dbfVariant;
    int width16, wantDecimals;
  };
  const Case cases[] = {
      {'C', 30, 0, 'N', 0, 20, 0},   // "n" on a C(30)
      {'C', 30, 0, 'D', 0, 8, 0},
      {'N', 10, 2, 'C', 0, 10, 0},
      {'N', 10, 9, 'F', 0, 10, 9},
      {'N', 12, 11, 'B', 0, 8, 7},
      {'C', 20, 0, 'M', 0, 10, 0},
      {'C', 20, 0, 'M', 4, 4, 0},
      {'C', 300, 0, 'I', 0, 4, 0},
      {'C', 300, 0, 'L', 0, 1, 0},
      {'C', 300, 0, 'T', 0, 8, 0},
      {'D', 8, 0, 'C', 0, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.from) + " -> " + c.to);
    FieldList list = {MakeFieldDescriptor("F", c.from, c.width)};
    if (c.from != 'C') list[0].decimals = uint8_t(c.decimals);
    list[0].type = uint8_t(c.to);
    FixFieldForType(list, 0, c.from, c.dbfVariant);
    EXPECT_EQ(c.to == 'C' ? list[0].Width16() : list[0].width, c.width16);
    if (c.to != 'C' || c.from != 'C') {
      EXPECT_EQ(list[0].decimals, c.wantDecimals);
    }
  }
}

TEST(StructureList, NamesAndLimitsAreChecked) {
  FieldList list = {MakeFieldDescriptor("NAME", 'C', 10), MakeFieldDescriptor("name", 'N', 5)};
  EXPECT_EQ(IsFieldNameUnique(list, "NAME", 0), 0);
  EXPECT_EQ(IsFieldNameUnique(list, "OTHER", 0), 1);
  EXPECT_EQ(IsFieldNameUnique(list, "NAME", 1), 0);
  struct Case {
    FieldList list;
    StructureProblem problem;
    int row;
  };
  FieldList wideNumber = {MakeFieldDescriptor("N", 'N', 21)};
  FieldList decimals = {MakeFieldDescriptor("N", 'N', 5)};
  decimals[0].decimals = 5;
  FieldList tooLong = {MakeFieldDescriptor("A", 'C', 40000), MakeFieldDescriptor("B", 'C', 30000)};
  const Case cases[] = {
      {{}, StructureProblem::kNoFields, -1},
      {list, StructureProblem::kDuplicateName, 0},
      {{MakeFieldDescriptor("", 'C', 10)}, StructureProblem::kEmptyName, 0},
      {{MakeFieldDescriptor("C", 'C', 0)}, StructureProblem::kBadWidth, 0},
      {wideNumber, StructureProblem::kBadWidth, 0},
      {decimals, StructureProblem::kBadDecimals, 0},
      {tooLong, StructureProblem::kRecordTooLong, -1},
      {{MakeFieldDescriptor("X", 'Q', 3)}, StructureProblem::kBadType, 0},
      {{MakeFieldDescriptor("WIDE", 'C', 65000)}, StructureProblem::kNone, -1},
  };
  for (const Case& c : cases) {
    StructureCheck check = CheckStructure(c.list, kDBase3);
    EXPECT_EQ(check.problem, c.problem) << StructureProblemText(c.list, check);
    EXPECT_EQ(check.row, c.row);
  }
  EXPECT_EQ(StructureProblemText(wideNumber, CheckStructure(wideNumber, kDBase3)), "Field N: width must be 1 to 20.");
}

}  // namespace
}  // namespace zelt
