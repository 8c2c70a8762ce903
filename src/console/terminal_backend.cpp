// The terminal backend: takes the terminal over (raw mode, alternate screen, the keyboard
// protocols that tell more keys apart), flushes frames in one write each, reads and decodes
// keys, and gives everything back.
#include "console/terminal_backend.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/keyboard.h"
#include "console/terminal_restore.h"

namespace zelt {

namespace {

// Alternate screen (saving the cursor); Alt sends ESC (xterm, saved for restoring).
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?1036s\x1b[?1036h";
// Bracketed paste: a paste arrives between ESC [200~ and ESC [201~, so it is one event and
// never a storm of typed keys. Asked for with the screen, given back with it.
constexpr std::string_view kEnterPaste = "\x1b[?2004h";
constexpr std::string_view kLeavePaste = "\x1b[?2004l";
// Kitty keyboard protocol (all five flags: disambiguate, event types, alternate keys, all
// keys as escapes, associated text; pushed, so popping restores the terminal's own) and
// xterm modifyOtherKeys level 2. Terminals that know neither ignore both.
constexpr std::string_view kEnterKeyboard = "\x1b[>31u\x1b[>4;2m";
constexpr std::string_view kLeaveKeyboard = "\x1b[<u\x1b[>4m";
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?1036r\x1b[0 q\x1b[?25h\x1b[?1049l";

volatile sig_atomic_t g_resized = 0;
void OnResize(int) { g_resized = 1; }

long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? uint8_t(bytes[i + k]) : 0);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

bool WriteAll(int fd, const char* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    ssize_t n = write(fd, data + done, length - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

class TerminalBackend : public ConsoleBackend {
 public:
  TerminalBackend(int inFd, int outFd) : in_(inFd), out_(outFd) {}
  ~TerminalBackend() override {
    if (active_) Leave();
  }

  StartScreen TakeOver() override {
    StartScreen s;
    int columns = 80, rows = 25;
    QuerySize(columns, rows);
    s.columns = columns;
    s.lastRow = rows - 1;
    if (active_) return s;
    renderer_.SetTerminalSize(columns, rows);
    char arg = 6;  // TIOCLINUX subcode 6: the shift state of the Linux console
    linuxConsole_ = ioctl(in_, TIOCLINUX, &arg) == 0;
    const char* term = std::getenv("TERM");
    bool linuxTerm = linuxConsole_ || (term && std::strncmp(term, "linux", 5) == 0);
    // Older Linux consoles read the private '>' sequences as colour changes: ask only others.
    requestKeyboard_ = !linuxTerm;
    exitBytes_.clear();
    if (requestKeyboard_) exitBytes_ += kLeaveKeyboard;
    exitBytes_ += kLeavePaste;
    exitBytes_ += kLeaveScreen;
    haveModes_ = tcgetattr(in_, &original_) == 0;
    if (haveModes_) {
      raw_ = original_;
      raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
      raw_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
      raw_.c_cflag |= CS8;
      raw_.c_cc[VMIN] = 1;
      raw_.c_cc[VTIME] = 0;
    }
    struct sigaction sa;
    std::memset(&sa, 0, sizeof(sa));
    sa.sa_handler = OnResize;  // no SA_RESTART: a resize ends the wait and repaints
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, nullptr);
    Enter();
    active_ = true;
    return s;
  }

  void Present(const ScreenFrame& frame, const std::vector<uint8_t>&) override {
    if (!active_ || userScreen_) return;
    output_.clear();
    renderer_.Render(frame, output_);
    if (!output_.empty()) WriteAll(out_, output_.data(), output_.size());
  }

  bool WaitForKey(int timeoutMs) override {
    RetakeAfterStop();
    if (decoder_.HasKey()) return true;
    const long deadline = NowMs() + timeoutMs;
    for (;;) {
      long now = NowMs();
      int wait = static_cast<int>(deadline > now ? deadline - now : 0);
      if (decoder_.HasPartial()) {
        long escapeLeft = lastInput_ + EscapeDelay() - now;
        if (escapeLeft < wait) wait = escapeLeft > 0 ? static_cast<int>(escapeLeft) : 0;
      }
      pollfd p{in_, POLLIN, 0};
      int r = poll(&p, 1, wait);
      if (r < 0) {
        if (errno == EINTR) return false;  // a resize: let the caller repaint
        HangUp();
      }
      if (r > 0) {
        uint8_t before = decoder_.modifiers();
        ReadInput();
        if (decoder_.HasKey()) return true;
        if (decoder_.modifiers() != before) return false;
        continue;
      }
      if (decoder_.HasPartial() && NowMs() - lastInput_ >= EscapeDelay()) {
        decoder_.Decode(true, ScreenGlyphs());
        if (decoder_.HasKey()) return true;
      }
      if (NowMs() >= deadline) return false;
    }
  }

  bool KeyReady() override {
    if (decoder_.HasKey()) return true;
    pollfd p{in_, POLLIN, 0};
    if (poll(&p, 1, 0) > 0) ReadInput();
    if (!decoder_.HasKey() && decoder_.HasPartial() && NowMs() - lastInput_ >= EscapeDelay())
      decoder_.Decode(true, ScreenGlyphs());
    return decoder_.HasKey();
  }

  KeyEvent TakeKey() override {
    while (!decoder_.HasKey()) WaitForKey(1000);
    KeyEvent e = decoder_.PopKey();
    // The Linux console sends the same bytes for F1 and Ctrl+F1, Left and Ctrl+Left; the
    // shift state it reports tells them apart.
    if (linuxConsole_ && e.key.named != NamedKey::kNone && e.mods == 0) {
      uint8_t held = HeldModifiers();
      if (held) {
        e.key.mods = held;
        e.mods = held;
        e.code = LogicalKeyCode(e.key, ScreenGlyphs());
      }
    }
    return e;
  }

  uint8_t HeldModifiers() override {
    if (!linuxConsole_) return decoder_.modifiers();
    char arg = 6;
    if (ioctl(in_, TIOCLINUX, &arg) != 0) return 0;
    uint8_t flags = 0;
    if (arg & 0x01) flags |= kModLeftShift;  // KG_SHIFT
    if (arg & 0x04) flags |= kModCtrl;       // KG_CTRL
    if (arg & 0x08) flags |= kModAlt;        // KG_ALT
    return flags;
  }

  int IdleTimeoutMs() const override { return linuxConsole_ ? 100 : 250; }

  // The kitty protocol keeps one stack of keyboard modes per screen: the modes are given
  // back on the alternate screen before leaving it and asked for again on return, so an
  // exit while the user's screen shows leaves no mode behind on either screen.
  void ShowUserScreen(const std::vector<uint16_t>&) override {
    if (!active_) return;
    LeaveForUserScreen();
    userScreen_ = true;
  }

  void HideUserScreen() override {
    if (!active_) return;
    std::string hide = "\x1b[?1049h";
    hide += kEnterPaste;
    if (requestKeyboard_) hide += kEnterKeyboard;
    WriteAll(out_, hide.data(), hide.size());
    userScreen_ = false;
    renderer_.Invalidate();  // the alternate screen comes back cleared
  }

  void GiveBack(const ScreenFrame&) override {
    if (active_) Leave();
  }

  void SetClipboard(std::string_view utf8) override {
    if (!active_) return;
    const std::string osc = "\x1b]52;c;" + Base64(utf8) + "\x07";
    WriteAll(out_, osc.data(), osc.size());
  }

  // Keys are read from the input and the screen drawn on the output: both must be terminals.
  bool CanTakeOver() const override { return isatty(in_) == 1 && isatty(out_) == 1; }

  bool TakeScreenChange(int& columns, int& rows) override {
    RetakeAfterStop();
    const bool changed = continued_ || g_resized != 0;
    continued_ = false;
    g_resized = 0;
    if (!active_ || !changed) return false;
    columns = 80;
    rows = 25;
    QuerySize(columns, rows);
    renderer_.SetTerminalSize(columns, rows);
    renderer_.Invalidate();
    return true;
  }

  void Suspend() override {
    // The SIGTSTP handler gives the terminal back and stops; raise returns after SIGCONT.
    if (active_) raise(SIGTSTP);
  }

 private:
  void QuerySize(int& columns, int& rows) {
    winsize ws;
    if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
      columns = ws.ws_col;
      rows = ws.ws_row;
    }
  }

  void ReadInput() {
    uint8_t buf[4096];
    ssize_t n = read(in_, buf, sizeof(buf));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) HangUp();
    decoder_.Feed(std::span<const uint8_t>(buf, static_cast<size_t>(n)));
    decoder_.Decode(false, ScreenGlyphs());
    lastInput_ = NowMs();
  }

  // The terminal is gone (end of input, read error): nothing more can be asked or shown.
  [[noreturn]] void HangUp() {
    RestoreTerminalNow();
    _exit(1);
  }

  void LeaveForUserScreen() {
    std::string show;
    if (requestKeyboard_) show += kLeaveKeyboard;
    show += kLeavePaste;
    show += "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";
    WriteAll(out_, show.data(), show.size());
  }

  // After a stop (which gave the terminal back) and SIGCONT: the terminal is taken again at
  // once, so keys are read raw even before the screen is repainted; the user's screen stays
  // in view when it was showing.
  void RetakeAfterStop() {
    if (!TakeContinued() || !active_) return;
    Enter();
    if (userScreen_) LeaveForUserScreen();
    continued_ = true;
  }

  // Raw mode, the alternate screen and the keyboard protocols; armed to be undone on exit.
  void Enter() {
    ArmTerminalRestore(in_, out_, original_, exitBytes_);
    if (haveModes_) tcsetattr(in_, TCSADRAIN, &raw_);
    std::string enter(kEnterScreen);
    enter += kEnterPaste;
    if (requestKeyboard_) enter += kEnterKeyboard;
    WriteAll(out_, enter.data(), enter.size());
  }

  void Leave() {
    RestoreTerminalNow();
    active_ = false;
  }

  int in_, out_;
  bool active_ = false;
  bool linuxConsole_ = false;
  bool requestKeyboard_ = false;
  bool userScreen_ = false;
  bool haveModes_ = false;
  bool continued_ = false;
  termios original_{};
  termios raw_{};
  std::string exitBytes_;
  FrameRenderer renderer_;
  KeyDecoder decoder_;
  std::string output_;
  long lastInput_ = 0;
};

}  // namespace

std::unique_ptr<ConsoleBackend> MakeTerminalBackend(int inFd, int outFd) {
  return std::make_unique<TerminalBackend>(inFd, outFd);
}

}  // namespace zelt
