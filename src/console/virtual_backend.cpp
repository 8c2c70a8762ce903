// The scripted test backend.
#include "console/virtual_backend.h"

#include <cstdio>
#include <cstdlib>

namespace zelt {

VirtualBackend::VirtualBackend(int columns, int lastRow) : columns_(columns), rows_(lastRow + 1) {
  start.columns = columns;
  start.lastRow = lastRow;
}

void VirtualBackend::PushKey(KeyCode code, uint8_t mods) {
  Entry e{Entry::Kind::kKey, {}, 0};
  e.key.code = code;
  e.key.mods = mods;
  script_.push_back(e);
}

void VirtualBackend::PushKeys(std::initializer_list<KeyCode> codes) {
  for (KeyCode c : codes) PushKey(c);
}

void VirtualBackend::PushPaste(std::string text) {
  Entry e{Entry::Kind::kKey, {}, 0};
  e.key.code = kKeyPaste;
  e.key.paste = std::move(text);
  script_.push_back(std::move(e));
}

void VirtualBackend::PushIdle() { script_.push_back(Entry{Entry::Kind::kIdle, {}, 0}); }

void VirtualBackend::PushModifiers(uint8_t mods) {
  script_.push_back(Entry{Entry::Kind::kModifiers, {}, mods});
}

void VirtualBackend::PushResize(int columns, int rows) {
  Entry e{Entry::Kind::kResize, {}, 0};
  e.columns = columns;
  e.rows = rows;
  script_.push_back(e);
}

void VirtualBackend::ScriptEnded() {
  if (onScriptEnd) onScriptEnd();
  std::fprintf(stderr, "virtual console: the key script ran out\n");
  std::abort();
}

StartScreen VirtualBackend::TakeOver() { return start; }

void VirtualBackend::Present(const ScreenFrame& frame, const std::vector<uint8_t>& touchedRows) {
  ++presents_;
  if (userScreenShowing_) {
    userScreenSeen_.assign(frame.cells, frame.cells + static_cast<size_t>(frame.columns) * frame.rows);
    return;
  }
  shown_.assign(frame.cells, frame.cells + static_cast<size_t>(frame.columns) * frame.rows);
  cursorX_ = frame.cursorX;
  cursorY_ = frame.cursorY;
  cursorShape_ = frame.cursorShape;
  lastTouchedRows_.clear();
  for (size_t y = 0; y < touchedRows.size(); ++y)
    if (touchedRows[y]) lastTouchedRows_.push_back(static_cast<int>(y));
  lastBytes_.clear();
  renderer_.Render(frame, lastBytes_);
}

bool VirtualBackend::WaitForKey(int) {
  if (script_.empty()) ScriptEnded();
  Entry& e = script_.front();
  if (e.kind == Entry::Kind::kKey) return true;
  if (e.kind == Entry::Kind::kModifiers) modifiers_ = e.mods;
  if (e.kind == Entry::Kind::kResize) {
    columns_ = e.columns;
    rows_ = e.rows;
    changed_ = true;
  }
  script_.pop_front();
  return false;
}

bool VirtualBackend::KeyReady() {
  return !script_.empty() && script_.front().kind == Entry::Kind::kKey;
}

KeyEvent VirtualBackend::TakeKey() {
  while (!KeyReady()) WaitForKey(0);
  KeyEvent k = script_.front().key;
  script_.pop_front();
  return k;
}

void VirtualBackend::ShowUserScreen(const std::vector<uint16_t>& userScreen) {
  userScreenShowing_ = true;
  userScreenSeen_ = userScreen;
  ++userScreenShows_;
}

void VirtualBackend::HideUserScreen() { userScreenShowing_ = false; }

bool VirtualBackend::TakeScreenChange(int& columns, int& rows) {
  if (!changed_) return false;
  changed_ = false;
  columns = columns_;
  rows = rows_;
  renderer_.Invalidate();
  return true;
}

void VirtualBackend::Suspend() {
  ++suspends_;
  changed_ = true;
}

void VirtualBackend::GiveBack(const ScreenFrame& frame) {
  Present(frame, std::vector<uint8_t>(static_cast<size_t>(frame.rows), 1));
  givenBack_ = true;
}

}  // namespace zelt
