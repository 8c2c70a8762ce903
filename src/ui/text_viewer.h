// The text viewer and editor: a multi-line text in a framed window or on the whole screen,
// moved through and changed line by line, left with or without saving. Memo fields and
// text files are edited in it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ui/text_lines.h"
#include "ui/text_viewer_line.h"

namespace zelt {

// A rectangle of screen cells, corners included.
struct TextArea {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct TextViewer {
  TextLines lines;
  int64_t currentLine = 0;
  int64_t topLine = 0;
  bool modified = false;
  // The text area in use: left column, top row, width - 1 and height - 1.
  int areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0;
  int64_t leftColumn = 0;
  TextArea normal;  // the area given when the viewer was made
  bool zoomed = false;
  std::string title;
  std::string joined;  // the text to save, made when the viewer is left with saving
  // Typing, splitting, joining, cutting and pasting change nothing; moving and leaving work.
  bool readOnly = false;

  // Working state of the window between keys.
  TextViewerLine editor;
  bool haveCut = false;
  std::string cutText;
};

// Splits the text into lines and places the text area (zoomed when the last viewer was).
std::unique_ptr<TextViewer> OpenTextViewer(std::string text, const TextArea& area, std::string_view title);
// 1 when the user left without saving (or changed nothing); 0 or 10 when the text is to be
// saved, which is then in `joined`. `context` selects the key-bar labels and the help topic.
int RunTextViewer(TextViewer& viewer, int context);
// Remembers the viewer's zoom state for the next one.
void CloseTextViewer(std::unique_ptr<TextViewer> viewer);

// The zoom state the next viewer starts with.
bool& TextViewerZoomed();

// Places the text area from the zoom state: the normal area, or the rows between the status
// line and the key bar over the whole width of the screen.
void SetTextArea(TextViewer& viewer);

}  // namespace zelt
