// HTML for a text: escaping, line breaks, and mail addresses and web names made into links.
#include <string>
#include <string_view>
#include <vector>

#include "export/export_engine.h"

namespace zelt {

std::string TextToHtml(const std::string& text) {
  // Pass 1: escape. "<" and ">" get a blank beside them so that an address in angle
  // brackets becomes a word of its own.
  std::string escaped;
  escaped.reserve(text.size() + 16);
  for (char c : text) {
    switch (c) {
      case '\n': escaped += " <br>\n "; break;
      case '<': escaped += " &lt;"; break;
      case '>': escaped += "&gt; "; break;
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      case '\r': break;
      default: escaped += c;
    }
  }
  // Pass 2: word by word, each followed by one blank.
  std::string out;
  out.reserve(escaped.size() + 16);
  size_t k = 0;
  while (k < escaped.size()) {
    while (k < escaped.size() && (escaped[k] == ' ' || escaped[k] == '\t')) ++k;
    if (k >= escaped.size()) break;
    size_t end = escaped.find_first_of(" \t", k);
    if (end == std::string::npos) end = escaped.size();
    std::string word = escaped.substr(k, end - k);
    k = end;
    size_t at = word.find('@');
    if (at != std::string::npos && word.find('.', at + 1) != std::string::npos) {
      std::string address = word;
      if (address.find("&lt;") != std::string::npos) address = address.size() > 4 ? address.substr(4) : "";
      if (size_t gt = address.find("&gt;"); gt != std::string::npos) address.erase(gt);
      out += "<a href=\"mailto:" + address + "\">" + word + "</a> ";
      continue;
    }
    auto begins = [&](const char* prefix) { return word.rfind(prefix, 0) == 0; };
    bool web = begins("http://") || begins("ftp://");
    bool bare = word.size() > 4 && (begins("www.") || begins("ftp.")) && word.find('.', 4) != std::string::npos;
    if (web || bare) {
      std::string target = word;
      if (!web) target = (begins("www.") ? "http://" : "ftp://") + word;
      out += "<a href=\"" + target + "\">" + word + "</a> ";
      continue;
    }
    out += word + " ";
  }
  return out;
}

namespace {

// True when TextToHtml would give the text itself and one blank: no byte it escapes or
// drops, no tab, no leading or doubled blank, no "@" and no word that may become a link.
bool IsPlainForHtml(std::string_view text) {
  bool wordStart = true;
  for (size_t k = 0; k < text.size(); ++k) {
    char c = text[k];
    switch (c) {
      case '\n': case '<': case '>': case '&': case '"': case '\r': case '\t': case '@': return false;
      case ' ':
        if (wordStart) return false;  // a leading or a second blank
        wordStart = true;
        continue;
      default: break;
    }
    if (wordStart) {
      std::string_view rest = text.substr(k);
      for (std::string_view prefix : {"www.", "ftp.", "http://", "ftp://"})
        if (rest.substr(0, prefix.size()) == prefix) return false;
    }
    wordStart = false;
  }
  return !text.empty() && !wordStart;  // a trailing blank would be dropped
}

}  // namespace

void AppendTextAsHtml(std::string& out, std::string_view text) {
  if (!IsPlainForHtml(text)) {
    out += TextToHtml(std::string(text));
    return;
  }
  out += text;
  out += ' ';
}

}  // namespace zelt
