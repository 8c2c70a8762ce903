// Text that comes from outside the screen's code page: file names and paths are bytes,
// usually UTF-8, and are shown in the screen code page; a name typed on the screen goes back
// to UTF-8 before the file system sees it.
#pragma once

#include <string>
#include <string_view>

namespace zelt {

// One screen byte per character of the UTF-8 text: printable ASCII as it is, other
// characters as the screen code page shows them, "?" for a character the page cannot show,
// for a control character and for each byte that is not valid UTF-8.
std::string Utf8ToScreen(std::string_view utf8);
// A file name or path for the screen. Names are bytes, usually UTF-8: each character shows
// as its screen byte, "?" where the screen page has none or the bytes are no UTF-8.
std::string PathToScreen(std::string_view path);
// The UTF-8 form of screen text (the characters the screen code page shows).
std::string ScreenToUtf8(std::string_view screen);

}  // namespace zelt
