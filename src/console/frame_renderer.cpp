// Diffed rendering of the cell array into ECMA-48 bytes.
#include "console/frame_renderer.h"

#include <algorithm>

namespace zelt {

namespace {

// PC colour order (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey)
// to ANSI order (red and blue swapped, cyan and brown swapped).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Unchanged cells between two changes are written again rather than skipped with a cursor
// move when that is shorter; no move is shorter than this.
constexpr int kMaxRewriteGap = 4;

void AppendNumber(std::string& out, int n) {
  char buf[12];
  int len = 0;
  unsigned v = n < 0 ? 0u : static_cast<unsigned>(n);
  do {
    buf[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (len > 0) out += buf[--len];
}

}  // namespace

std::string SgrForAttribute(uint8_t attribute) {
  int fg = attribute & 0x0F;
  int bg = (attribute >> 4) & 0x07;
  std::string s;
  AppendNumber(s, (fg < 8 ? 30 : 90) + kPcToAnsi[fg & 7]);
  s += ';';
  AppendNumber(s, 40 + kPcToAnsi[bg]);
  return s;
}

int CursorStyle(uint16_t shape) {
  int start = (shape >> 8) & 0x1F;
  int end = shape & 0x1F;
  if ((shape & 0x2000) || start > end) return 0;
  return (end - start + 1) <= 2 ? 3 : 1;
}

void FrameRenderer::SetTerminalSize(int columns, int rows) {
  if (columns != termColumns_ || rows != termRows_) valid_ = false;
  termColumns_ = columns;
  termRows_ = rows;
}

void FrameRenderer::MoveTo(int x, int y, std::string& out) {
  if (x == atX_ && y == atY_) return;
  // Candidates, cheapest first; absolute positioning always works.
  if (y == atY_ && x == 0) {
    out += '\r';
  } else if (y == atY_ + 1 && atY_ >= 0 && x == 0) {
    out += "\r\n";
  } else if (y == atY_ + 1 && atY_ >= 0 && x == atX_) {
    out += '\n';
  } else if (y == atY_ && atX_ >= 0 && x > atX_ && x - atX_ < 10) {
    out += "\x1b[";
    if (x - atX_ > 1) AppendNumber(out, x - atX_);
    out += 'C';
  } else {
    out += "\x1b[";
    if (y > 0 || x > 0) AppendNumber(out, y + 1);
    if (x > 0) {
      out += ';';
      AppendNumber(out, x + 1);
    }
    out += 'H';
  }
  atX_ = x;
  atY_ = y;
}

void FrameRenderer::SetAttribute(uint8_t attribute, std::string& out) {
  // The blink bit is not shown: attributes that differ only there look the same, and an
  // empty SGR between them would reset the colours to the terminal's defaults.
  if (SameLook(attribute)) return;
  int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
  int oldFg = attribute_ < 0 ? -1 : attribute_ & 0x0F;
  int oldBg = attribute_ < 0 ? -1 : (attribute_ >> 4) & 0x07;
  out += "\x1b[";
  if (fg != oldFg) AppendNumber(out, (fg < 8 ? 30 : 90) + kPcToAnsi[fg & 7]);
  if (fg != oldFg && bg != oldBg) out += ';';
  if (bg != oldBg) AppendNumber(out, 40 + kPcToAnsi[bg]);
  out += 'm';
  attribute_ = attribute;
}

void FrameRenderer::PutGlyph(uint8_t ch, std::string& out) {
  out += glyphs_->Utf8(ch);
  ++atX_;
  if (atX_ >= visibleColumns_) atX_ = -1;  // pending wrap: position unknown until moved
}

void FrameRenderer::Render(const ScreenFrame& frame, std::string& out) {
  glyphs_ = &ScreenGlyphs();
  if (glyphs_->number() != page_) valid_ = false;  // another code page: every glyph differs
  page_ = glyphs_->number();
  const size_t cellCount = static_cast<size_t>(frame.columns) * static_cast<size_t>(frame.rows);
  if (shownColumns_ != frame.columns || shownRows_ != frame.rows) valid_ = false;
  visibleColumns_ = termColumns_ > 0 ? std::min(termColumns_, frame.columns) : frame.columns;
  visibleRows_ = termRows_ > 0 ? std::min(termRows_, frame.rows) : frame.rows;

  const bool repaint = !valid_;
  if (repaint) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    atX_ = atY_ = 0;
    attribute_ = -1;
    shown_.assign(frame.cells, frame.cells + cellCount);
    shownColumns_ = frame.columns;
    shownRows_ = frame.rows;
    valid_ = true;
  }

  for (int y = 0; y < visibleRows_; ++y) {
    const uint16_t* row = frame.cells + static_cast<size_t>(y) * frame.columns;
    uint16_t* old = shown_.data() + static_cast<size_t>(y) * frame.columns;
    int x = 0;
    while (x < visibleColumns_) {
      if (!repaint && row[x] == old[x]) {
        ++x;
        continue;
      }
      MoveTo(x, y, out);
      // Write this change and go on through a short unchanged stretch when another change
      // follows soon and rewriting the stretch costs no more than a cursor move.
      while (x < visibleColumns_) {
        SetAttribute(static_cast<uint8_t>(row[x] >> 8), out);
        PutGlyph(static_cast<uint8_t>(row[x]), out);
        old[x] = row[x];
        ++x;
        if (repaint) continue;
        int next = x;
        while (next < visibleColumns_ && next - x < kMaxRewriteGap && row[next] == old[next]) ++next;
        if (next >= visibleColumns_ || row[next] == old[next]) break;
        bool cheap = true;
        for (int k = x; k < next && cheap; ++k)
          cheap = SameLook(static_cast<uint8_t>(row[k] >> 8)) && glyphs_->Utf8(static_cast<uint8_t>(row[k])).size() == 1;
        if (!cheap) break;
        for (; x < next; ++x) PutGlyph(static_cast<uint8_t>(row[x]), out);
      }
    }
  }

  int style = CursorStyle(frame.cursorShape);
  bool onScreen = frame.cursorX >= 0 && frame.cursorX < visibleColumns_ && frame.cursorY >= 0 &&
                  frame.cursorY < visibleRows_;
  if (style == 0 || !onScreen) {
    if (cursorVisible_ != 0) out += "\x1b[?25l";
    cursorVisible_ = 0;
    return;
  }
  MoveTo(frame.cursorX, frame.cursorY, out);
  if (style != cursorStyle_) {
    out += "\x1b[";
    AppendNumber(out, style);
    out += " q";
    cursorStyle_ = style;
  }
  if (cursorVisible_ != 1) out += "\x1b[?25h";
  cursorVisible_ = 1;
}

}  // namespace zelt
