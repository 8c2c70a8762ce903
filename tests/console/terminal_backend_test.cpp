// The terminal backend on a pseudo-terminal: raw mode and the requests it sends on take-over,
// one frame's bytes, keys read and decoded (a lone Esc after its short wait, modifier
// events ending the wait early), and the modes and screen given back.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "console/terminal_backend.h"

namespace zelt {
namespace {

class Pty {
 public:
  Pty() { ok_ = openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0; }
  ~Pty() {
    if (ok_) {
      close(master_);
      close(slave_);
    }
  }
  bool ok() const { return ok_; }
  int slave() const { return slave_; }
  // Everything the program wrote, until nothing more comes for a moment.
  std::string Drain() {
    std::string out;
    char buf[4096];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 100) > 0) {
      ssize_t n = read(master_, buf, sizeof(buf));
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  void Type(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

 private:
  int master_ = -1, slave_ = -1;
  bool ok_ = false;
};

TEST(TerminalBackend, TakesOverReadsKeysAndGivesBack) {
  Pty pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
  setenv("TERM", "xterm-256color", 1);
  termios before;
  ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
  auto backend = MakeTerminalBackend(pty.slave(), pty.slave());

  StartScreen start = backend->TakeOver();
  std::string enter = pty.Drain();
  EXPECT_NE(enter.find("\x1b[?1049h"), std::string::npos);  // alternate screen
  EXPECT_NE(enter.find("\x1b[>31u"), std::string::npos);    // kitty keyboard protocol
  EXPECT_NE(enter.find("\x1b[>4;2m"), std::string::npos);   // modifyOtherKeys
  EXPECT_NE(enter.find("\x1b[?2004h"), std::string::npos);   // bracketed paste
  termios raw;
  ASSERT_EQ(tcgetattr(pty.slave(), &raw), 0);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
  EXPECT_GT(start.columns, 0);

  std::vector<uint16_t> cells(static_cast<size_t>(start.columns) * (start.lastRow + 1), 0x0720);
  ScreenFrame frame{cells.data(), start.columns, start.lastRow + 1, 0, 0, 0x2000};
  std::vector<uint8_t> touched(static_cast<size_t>(start.lastRow + 1), 1);
  backend->Present(frame, touched);
  pty.Drain();
  backend->Present(frame, touched);
  EXPECT_EQ(pty.Drain(), "");  // nothing changed, nothing sent
  cells[start.columns + 2] = 0x1FC9;
  backend->Present(frame, touched);
  EXPECT_EQ(pty.Drain(), "\x1b[2;3H\x1b[97;44m╔");

  pty.Type("\x1b[1;5P");
  ASSERT_TRUE(backend->WaitForKey(2000));
  EXPECT_EQ(backend->TakeKey().code, 0x5E00);

  pty.Type("\x1b");  // a lone Esc becomes the key once nothing follows
  ASSERT_TRUE(backend->WaitForKey(2000));
  EXPECT_EQ(backend->TakeKey().code, 0x011B);

  // A sequence split over a slow link: its tail comes 40 ms after the ESC, well inside the
  // lone-ESC wait, and the two halves are one key, not Esc followed by "[B".
  std::thread slowLink([&pty] {
    pty.Type("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    pty.Type("[B");
  });
  ASSERT_TRUE(backend->WaitForKey(2000));
  EXPECT_EQ(backend->TakeKey().code, 0x50E0);  // grey Down
  slowLink.join();
  EXPECT_FALSE(backend->KeyReady());
  pty.Type("\x1b\x1b[B");  // rxvt's Alt+Down
  ASSERT_TRUE(backend->WaitForKey(2000));
  EXPECT_EQ(backend->TakeKey().code, 0xA000);
  EXPECT_FALSE(backend->KeyReady());

  pty.Type("\x1b[200~A\tB\rC\x1b[201~x");  // a bracketed paste is one event, its text whole
  ASSERT_TRUE(backend->WaitForKey(2000));
  KeyEvent paste = backend->TakeKey();
  EXPECT_EQ(paste.code, kKeyPaste);
  EXPECT_EQ(paste.paste, "A\tB\rC");
  ASSERT_TRUE(backend->KeyReady() || backend->WaitForKey(2000));
  EXPECT_EQ(backend->TakeKey().code, 0x2D78);

  // The terminal's clipboard is set with OSC 52, the text in base64.
  backend->SetClipboard("Caf\xC3\xA9!");
  EXPECT_EQ(pty.Drain(), "\x1b]52;c;Q2Fmw6kh\x07");

  pty.Type("\x1b[57441;2u");  // kitty: left Shift pressed; the wait ends without a key
  EXPECT_FALSE(backend->WaitForKey(2000));
  EXPECT_EQ(backend->HeldModifiers() & kModShift, kModLeftShift);
  pty.Type("\x1b[57441;1:3u");
  EXPECT_FALSE(backend->WaitForKey(2000));
  EXPECT_EQ(backend->HeldModifiers(), 0);

  pty.Type("ab");
  EXPECT_TRUE(backend->KeyReady() || backend->WaitForKey(2000));
  EXPECT_EQ(backend->TakeKey().code, 0x1E61);
  EXPECT_TRUE(backend->KeyReady());
  EXPECT_EQ(backend->TakeKey().code, 0x3062);
  EXPECT_FALSE(backend->WaitForKey(30));  // times out without input

  // Leaving for the user's screen gives the keyboard modes back on the alternate screen
  // first (the kitty protocol keeps a stack per screen) and asks for them again on return.
  backend->ShowUserScreen({});
  std::string show = pty.Drain();
  EXPECT_NE(show.find("\x1b[?1049l"), std::string::npos);
  EXPECT_LT(show.find("\x1b[<u"), show.find("\x1b[?1049l"));
  EXPECT_LT(show.find("\x1b[?2004l"), show.find("\x1b[?1049l"));
  backend->Present(frame, touched);  // nothing is drawn over the user's screen
  EXPECT_EQ(pty.Drain(), "");
  backend->HideUserScreen();
  backend->Present(frame, touched);  // back on the cleared alternate screen: all repainted
  std::string repaint = pty.Drain();
  EXPECT_NE(repaint.find("\x1b[?1049h"), std::string::npos);
  EXPECT_GT(repaint.find("\x1b[>31u"), repaint.find("\x1b[?1049h"));
  EXPECT_GT(repaint.find("\x1b[?2004h"), repaint.find("\x1b[?1049h"));
  EXPECT_NE(repaint.find("\x1b[>31u"), std::string::npos);
  EXPECT_NE(repaint.find("╔"), std::string::npos);

  backend->GiveBack(frame);
  std::string leave = pty.Drain();
  EXPECT_NE(leave.find("\x1b[<u"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?2004l"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?1049l"), std::string::npos);
  termios after;
  ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

}  // namespace
}  // namespace zelt
