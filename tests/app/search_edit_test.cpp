// A cell edit still pending when F7, Ctrl+F7 or Ctrl+S runs is written first: the search
// leaves the record with its new text stored, the replace walk sees the typed text in the
// file, and the sort orders by it.
#include <gtest/gtest.h>

#include "app/edit_harness.h"
#include "app/search_commands.h"

namespace zelt {
namespace {

constexpr uint16_t kF7 = 0x4100, kCtrlF7 = 0x6400, kCtrlS = 0x1F13, kEnter = 0x1C0D, kRight = 0x4D00;

class SearchWhileEditing : public test::EditTest {
 protected:
  OpenTable& ThreeRecords() {
    OpenTable& t = Open(test::WriteTestTable(dir_.File("three.dbf"), {{"NAME", 'C', 10}},
                                             {{{"ALPHA"}}, {{"BETA"}}, {{"GAMMA"}}}));
    DrawAll();
    return t;
  }
  void Run(uint16_t key, std::initializer_list<KeyCode> script) {
    backend().PushKeys(script);
    Press(key);
    EXPECT_EQ(backend().ScriptLeft(), 0u);
  }
};

TEST_F(SearchWhileEditing, TheSearchWritesThePendingEditBeforeMoving) {
  OpenTable& t = ThreeRecords();
  Press(test::kF4);
  Type("Zed");
  App().options.searchExpression = "GAMMA";
  Run(kF7, {kEnter});
  EXPECT_EQ(t.currentRow, 2);
  EXPECT_EQ(FileRecord(t, 0), " Zed       ");
}

TEST_F(SearchWhileEditing, TheReplaceWalkSeesTheTypedText) {
  OpenTable& t = ThreeRecords();
  Press(test::kF4);
  Type("Zed");
  App().options.searchExpression = "Zed";
  App().options.replaceExpression = "Yo";
  // OK, All at the first hit, OK on "not found".
  Run(kCtrlF7, {kEnter, kRight, kRight, kEnter, kEnter});
  EXPECT_EQ(FileRecord(t, 0), " Yo        ");
  EXPECT_EQ(FileRecord(t, 1), " BETA      ");
}

TEST_F(SearchWhileEditing, TheSortOrdersByTheTypedText) {
  OpenTable& t = ThreeRecords();
  Press(test::kF4);
  Type("Zed");
  Run(kCtrlS, {kEnter});
  EXPECT_EQ(FileRecord(t, 0), " Zed       ");
  ASSERT_TRUE(t.hasSortMap);
  EXPECT_EQ(t.sortMap, (std::vector<int32_t>{1, 2, 0}));
}

}  // namespace
}  // namespace zelt
