// ViewState: the browse view's slice of the one program state: the slots of open tables, the
// view's modes, marks and redraw requests, the key-bar labels, the record kept across changes
// of the maps, and the options from the configuration.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "browse/config_options.h"
#include "browse/key_bar_labels.h"
#include "table/open_table.h"
#include "ui/edit_line.h"

namespace zelt {

constexpr int kMaxSlots = 100;

struct ViewState {
  ViewState() = default;
  ViewState(ViewState&&) = default;
  ViewState& operator=(ViewState&&) = default;
  virtual ~ViewState() = default;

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
  int quitRequested = 0;
  int recordModified = 0;   // a typed value was stored into editCopy
  int reloadRecord = 0;     // the edited record must be read again before the next draw
  // --- cell editing ---
  std::optional<EditLine> cellEditor;  // the one editor over the cursor cell while editing
  const OpenTable* editorTable = nullptr;  // the cell the editor was made for
  int32_t editorRow = -1;
  int editorColumn = -1;
  std::vector<uint8_t> editStored;  // the edited record as the file holds it (untranslated)
  int editErrorShown = 0;           // an edit or write error was told during the current key
  int blockAnchorRow = 0;
  int blockAnchorColumn = 0;
  std::vector<int32_t> selectionList;  // marked logical rows, ascending
  int formValueColumn = 0;  // form: screen column where the values start
  KeyBarLabels keyBarLabels;
  int lastShiftState = -1;   // shift state of the last key-bar drawing; -1 forces one
  int lastClockSecond = -1;  // second of the last clock drawing
  int clockBlink = 0;

  // --- filter and order ---
  // Physical record to return to after the maps change; -1 skips the next return once
  // (set by a refresh). It starts at 0 so the first filter or sort keeps the position.
  int32_t rememberedRecord = 0;

  // --- configuration (zelt.ini): options, translation tables, frames, dialog defaults ---
  ConfigOptions options;
};

// The program state as the view sees it. It is made on first use by the maker installed
// before (the program's whole state derives from ViewState), else as a ViewState alone.
ViewState& View();
using ViewStateMaker = std::unique_ptr<ViewState> (*)();
void SetViewStateMaker(ViewStateMaker maker);

// The current table, or none when no slot is in use.
OpenTable* CurrentTable();

}  // namespace zelt
