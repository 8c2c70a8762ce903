// A browse-view harness for screen tests: a fresh program state, tables opened into slots, and
// the frame and view drawn as the main loop draws them, with helpers to read the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "app/slots.h"
#include "browse/console_stand_in.h"
#include "browse/redraw.h"
#include "browse/redraw_flags.h"
#include "support/browse_tables.h"
#include "support/temp_dir.h"

namespace zelt::test {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App() = AppState();
    ::setenv("ZELT_HOME", home_.path().c_str(), 1);
    ResetStandInScreen();
  }
  void TearDown() override { App() = AppState(); }

  // Opens a table into the next slot and makes it current.
  OpenTable& Open(const std::string& path) {
    int slot = OpenTableSlot(path);
    EXPECT_GE(slot, 0) << path;
    App().currentSlot = slot;
    return *App().slots[size_t(slot)];
  }
  // The frame and the whole view, as after opening.
  void DrawAll() {
    App().redrawFlags = kRedrawFrame;
    RedrawFrameAndView(CurrentTable());
  }
  // Whatever the last command asked for.
  void Redraw() { RedrawFrameAndView(CurrentTable()); }
  // Text of screen row y from column x, `length` cells.
  std::string Text(int x, int y, int length) { return RowText(y).substr(size_t(x), size_t(length)); }

  TempDir dir_;
  TempDir home_;
};

}  // namespace zelt::test
