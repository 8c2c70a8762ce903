// A browse-view harness for screen tests: a fresh program state on the virtual console,
// tables opened into slots, and the frame and view drawn as the main loop draws them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/slots.h"
#include "browse/redraw.h"
#include "browse/redraw_flags.h"
#include "support/browse_tables.h"
#include "support/screen_helpers.h"
#include "support/temp_dir.h"

namespace zelt::test {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App() = AppState();
    ::setenv("ZELT_HOME", home_.path().c_str(), 1);
    console_ = std::make_unique<VirtualConsole>();
  }
  void TearDown() override {
    console_.reset();
    App() = AppState();
  }
  VirtualBackend& backend() { return console_->backend(); }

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
  std::string Text(int x, int y, int length) { return RowText(y, x, length); }

  TempDir dir_;
  TempDir home_;
  std::unique_ptr<VirtualConsole> console_;
};

}  // namespace zelt::test
