// Keeping the cursor on its record across filter runs and sort orders, in both directions
// of the view, after a refresh and with the option that turns it off.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/app_state.h"
#include "browse/keep_position.h"
#include "expr/small_table.h"
#include "table/filter.h"
#include "table/sort.h"

namespace zelt {
namespace {

class KeepPositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = test::OpenFiveRecordTable(dir_);
    ASSERT_TRUE(table_);
    App().options.dontKeepPos = 0;
    App().rememberedRecord = 0;
  }
  void TearDown() override { App().rememberedRecord = 0; }
  // Physical record under the cursor.
  int32_t Current() { return test::ViewOrder(*table_)[size_t(table_->currentRow)]; }
  test::TempDir dir_;
  std::unique_ptr<OpenTable> table_;
};

TEST_F(KeepPositionTest, CursorStaysOnItsRecord) {
  table_->currentRow = 3;  // record 3
  RememberCurrentRecord(*table_);
  SetFilter(*table_, "A=1");
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(table_->currentRow, 2);
  EXPECT_EQ(Current(), 3);
  RememberCurrentRecord(*table_);
  SortBy(*table_, "NAME");  // A, C, D
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(table_->currentRow, 0);
  table_->reverseOrder = 1;
  table_->currentRow = 0;  // record 0 (D) at the top of the reversed view
  RememberCurrentRecord(*table_);
  SortBy(*table_, "B");
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(App().rememberedRecord, 0);
}

TEST_F(KeepPositionTest, WithoutMapsTheRecordIsTheRow) {
  SetFilter(*table_, "A=1");  // records 0, 1, 3
  table_->currentRow = 2;
  RememberCurrentRecord(*table_);
  ClearFilter(*table_);
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(table_->currentRow, 3);
  SetFilter(*table_, "A=1");
  table_->reverseOrder = 1;
  table_->currentRow = 0;  // record 3 at the top of the reversed view
  RememberCurrentRecord(*table_);
  ClearFilter(*table_);
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(table_->currentRow, 1);
}

TEST_F(KeepPositionTest, RefreshAndDontKeepPos) {
  table_->currentRow = 3;
  App().rememberedRecord = -1;  // as after a refresh: this time the position is not kept
  RememberCurrentRecord(*table_);
  SetFilter(*table_, "A=1");
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(table_->currentRow, 3);
  EXPECT_EQ(App().rememberedRecord, 0);
  App().options.dontKeepPos = 1;
  table_->currentRow = 0;
  RememberCurrentRecord(*table_);
  SortBy(*table_, "NAME");
  RestoreCurrentRecord(*table_);
  EXPECT_EQ(table_->currentRow, 0);
  App().options.dontKeepPos = 0;
  SetFilter(*table_, "A=2");  // nothing passes
  RememberCurrentRecord(*table_);
  EXPECT_EQ(App().rememberedRecord, -1);
}

}  // namespace
}  // namespace zelt
