// Key-bar drawing. It runs from the idle loop many times a second, so it returns at once
// while the shift state stays the one last drawn.
#include "browse/key_bar.h"

#include <array>
#include <cstdio>
#include <string>

#include "browse/key_bar_labels.h"
#include "browse/view_state.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace zelt {

namespace {

constexpr const char* kBlank = "      ";

struct ContextLabel {
  int context;
  int key;  // 1..12
  bool withShift;
  const char* text;
};

// Labels of the windows other than the main loop, written over the blank bar.
constexpr ContextLabel kContextLabels[] = {
    {35, 2, false, "Drives"}, {35, 9, false, "Filter"},
    {37, 2, false, "Save"},   {37, 3, false, "Zoom"},
    {46, 2, false, "Save"},   {46, 3, false, "Zoom"},
    {50, 2, false, "Save"},   {50, 3, false, "Zoom"},
    {71, 2, false, "Exec"},   {71, 3, false, "Zoom"},
    {40, 2, false, "As is"},  {40, 3, false, "PRG"},   {40, 4, false, "PRG(F)"}, {40, 5, false, "SQL"},
    {40, 6, false, "HTML"},   {40, 7, false, "DBF"},   {40, 8, false, "XML"},    {40, 9, false, "Miva"},
    {40, 5, true, "Setup"},   {40, 8, true, "Setup"},
    {69, 2, false, "Save"},   {69, 3, false, "Load"},  {69, 4, false, "Width"},  {69, 5, false, "Append"},
    {69, 6, false, "Insert"}, {69, 8, false, "Delete"}, {69, 9, false, "Setup"},
};

int LabelBase(int shiftState) {
  switch (shiftState) {
    case 8: return kLabelsAlt;
    case 4: return kLabelsCtrl;
    case 1: return kLabelsShift;
    default: return kLabelsPlain;
  }
}

std::array<std::string, 12> LabelsFor(int shiftState, int context) {
  const ViewState& view = View();
  std::array<std::string, 12> labels;
  if (context == kMainLoopContext) {
    int base = LabelBase(shiftState);
    for (int k = 0; k < 12; ++k) labels[size_t(k)] = view.keyBarLabels.text[size_t(base + k)];
    return labels;
  }
  labels.fill(kBlank);
  if (shiftState == 8) {
    labels[4] = "UsrScr";
    return labels;
  }
  if (shiftState == 0) {
    labels[0] = "Help  ";
    labels[9] = "Quit  ";
    if (context == 40) labels[11] = view.keyBarLabels.text[kLabelTitles];
  }
  if (shiftState != 0 && shiftState != 1) return labels;
  for (const ContextLabel& l : kContextLabels) {
    if (l.context != context || l.withShift != (shiftState == 1)) continue;
    std::string text = l.text;
    text.resize(6, ' ');
    labels[size_t(l.key - 1)] = text;
  }
  return labels;
}

}  // namespace

void ForceKeyBarRedraw() { View().lastShiftState = -1; }

void InstallKeyBarRedraw() { KeyServices().redrawKeyBar = ForceKeyBarRedraw; }

void DrawKeyBar(int shiftState, int context) {
  ViewState& view = View();
  if (shiftState == view.lastShiftState) return;
  view.lastShiftState = shiftState;
  const std::array<std::string, 12> labels = LabelsFor(shiftState, context);
  const int y = Console().rows - 1;
  for (int k = 1; k <= 12; ++k) {
    char number[8];
    std::snprintf(number, sizeof number, "%2d", k);
    int x = 8 * (k - 1);
    PutText(x, y, number, Console().colors.KeybarNumber);
    PutText(x + 2, y, labels[size_t(k - 1)].c_str(), Console().colors.KeybarText);
  }
}

}  // namespace zelt
