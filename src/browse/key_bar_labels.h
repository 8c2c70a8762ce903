// The 48 function-key labels of the key bar (twelve per shift state) and the five that
// change while the program runs (view, edit mode, code pages, lock).
#pragma once

#include <array>
#include <string>

namespace zelt {

// Index bases of the four shift states in the label table.
constexpr int kLabelsPlain = 0;
constexpr int kLabelsAlt = 12;
constexpr int kLabelsCtrl = 24;
constexpr int kLabelsShift = 36;

// The labels that commands change.
constexpr int kLabelView = kLabelsPlain + 1;        // F2: "Fields" in the grid, "Browse" in the form
constexpr int kLabelEdit = kLabelsPlain + 3;        // F4: "EditON" / "EditOF"
constexpr int kLabelTableText = kLabelsPlain + 11;  // F12: "Ansi  " / "OEM   "
constexpr int kLabelLock = kLabelsCtrl + 0;         // Ctrl+F1: "Lock  " / "Unlock"
constexpr int kLabelTitles = kLabelsShift + 11;     // Shift+F12: "Ansi  " / "OEM   "

inline constexpr const char* kInitialKeyBarLabels[48] = {
    // plain
    "Help  ", "Fields", "Load  ", "EditON", "Append", "Insert", "Search", "Delete", "Menu  ", "Quit  ",
    "      ", "Ansi  ",
    // Alt
    "      ", "SysInf", "Filter", "Go fld", "UsrScr", "Go to ", "Search", "Pack  ", "Column", "      ",
    "      ", "      ",
    // Ctrl
    "Lock  ", "Sum   ", "Create", "Modify", "AppenD", "InserD", "Replac", "Zap   ", "Export", "Trunc ",
    "      ", "      ",
    // Shift
    "Help  ", "Info  ", "Histry", "Calc  ", "Append", "Insert", "Search", "Delete", "SvSetp", "      ",
    "      ", "Ansi  ",
};

struct KeyBarLabels {
  std::array<std::string, 48> text;
  KeyBarLabels() {
    for (size_t i = 0; i < text.size(); ++i) text[i] = kInitialKeyBarLabels[i];
  }
};

// The F2 label names the layout the key switches to: "Browse" in the form, "Fields" in the grid.
inline const char* ViewKeyLabel(int formView) { return formView ? "Browse" : "Fields"; }

// "Ansi  " while the text is in the OEM code page (the key switches to ANSI), "OEM   " otherwise.
inline const char* CodePageLabel(int ansi) { return ansi ? "OEM   " : "Ansi  "; }

}  // namespace zelt
