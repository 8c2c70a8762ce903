// MessageBox: the program's one modal question-and-answer box, a framed window with a
// title, lines of text, a separator and a row of buttons chosen with the arrow keys.
#pragma once

#include <string_view>

namespace zelt {

// style bit 0: error colours; style >> 8: the button selected at the start (the last one
// when beyond). Returns the index of the button chosen with Enter, or -1 for Esc and F10.
// The caller's screen is unchanged afterwards.
int MessageBox(std::string_view text, std::string_view title, std::string_view buttons, int style,
               int helpTopic);

}  // namespace zelt
