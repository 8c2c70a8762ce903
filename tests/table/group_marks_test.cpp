// Group marks on the file: delete, recall and inverse over the view or listed rows, in plain
// and reversed views; only changed marks count.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "support/browse_tables.h"
#include "support/temp_dir.h"
#include "table/group_marks.h"
#include "table/table_file.h"

namespace zelt {
namespace {

std::string Marks(const std::string& path, const OpenTable& t) {
  std::vector<uint8_t> bytes = test::ReadFileBytes(path);
  std::string marks;
  for (uint32_t r = 0; r < t.header.recordCount; ++r) marks.push_back(char(bytes[t.header.headerLength + r * t.header.recordLength]));
  return marks;
}

TEST(GroupMarks, ActionsOnFileMarks) {
  struct Case {
    int action;
    std::vector<int32_t> rows;  // empty: the whole view; marks before: "* * "
    bool reverse;
    std::string marks;
    int32_t changed;
  };
  const Case cases[] = {
      {kGroupDelete, {}, false, "****", 2},
      {kGroupRecall, {}, false, "    ", 2},
      {kGroupInverse, {}, false, " * *", 4},
      {kGroupInverse, {0, 1}, true, "*  *", 2},  // view rows 0, 1 of a reversed view: records 3, 2
      {kGroupDelete, {1, 99}, false, "*** ", 1},
      {kGroupInverse, {1, 1, 3}, false, "* **", 3},  // listed twice: toggled twice
      {kGroupInverse, {3, 0}, false, "  **", 2},     // listed once each, not in file order
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    auto path = test::WriteTestTable(dir.File("g.dbf"), {{"A", 'C', 2}},
                                     {{{"a"}, true}, {{"b"}}, {{"c"}, true}, {{"d"}}});
    auto t = OpenTableFile(path);
    ASSERT_TRUE(t);
    t->reverseOrder = c.reverse ? 1 : 0;
    GroupResult r = ApplyGroupAction(*t, c.action, c.rows.empty() ? nullptr : &c.rows);
    EXPECT_EQ(Marks(path, *t), c.marks) << c.action;
    EXPECT_EQ(r.changed, c.changed) << c.action;
    EXPECT_EQ(r.unreadable, std::count(c.rows.begin(), c.rows.end(), 99));  // rows past the view
  }
}

}  // namespace
}  // namespace zelt
