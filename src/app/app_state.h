// AppState: the single record of the running program: switches, screen geometry, the slots
// of open tables, view state and options. Each subsystem adds the fields it owns in its group.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/config_options.h"
#include "browse/key_bar_labels.h"
#include "console/color_scheme.h"
#include "console/frame_chars.h"
#include "table/open_table.h"

namespace zelt {

constexpr int kMaxSlots = 100;

struct AppState {
  // --- command-line switches ---
  int readOnlySwitch = 0;
  int noMouseSwitch = 0;
  int createSwitch = 0;
  int modifySwitch = 0;
  int autoCorrectMode = 0;  // 0 ask, 1 correct without asking, 2 batch
  int reviewOrder = 0;      // 0 none, 1 "/r-", 2 "/r+"

  // --- screen (the geometry, colours and frames live in ConsoleState) ---
  int lastShiftState = -1;  // shift state of the last key-bar drawing; -1 forces one

  // --- open tables ---
  std::array<std::unique_ptr<OpenTable>, kMaxSlots> slots;
  int lastSlot = -1;
  int currentSlot = 0;

  // --- view state ---
  uint16_t redrawFlags = 0;
  int editMode = 0;
  int blockMode = 0;
  int hexPaneRows = 0;
  int headerAnsi = 0;
  int unknownScreenCodePage = 0;  // a ScreenCodePage no page answers to, told once at start
  int quitRequested = 0;
  int recordModified = 0;   // a typed value was stored into editCopy
  int reloadRecord = 0;     // the edited record must be read again before the next draw
  int blockAnchorRow = 0;
  int blockAnchorColumn = 0;
  std::vector<int32_t> selectionList;  // marked logical rows, ascending
  int formValueColumn = 0;  // form: screen column where the values start
  KeyBarLabels keyBarLabels;
  int lastClockSecond = -1;  // second of the last clock drawing
  int clockBlink = 0;

  // --- filter and order ---
  // Physical record to return to after the maps change; -1 skips the next return once
  // (set by a refresh). It starts at 0 so the first filter or sort keeps the position.
  int32_t rememberedRecord = 0;

  // --- configuration (zelt.ini): options, translation tables, frames, dialog defaults ---
  ConfigOptions options;
};

AppState& App();
// True when nothing may be written in this run: "/ro" or the ReadOnly option.
bool ReadOnlyRun();

}  // namespace zelt
