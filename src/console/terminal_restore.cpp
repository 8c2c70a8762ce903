// Terminal restoration from exit handlers and signal handlers. Only async-signal-safe calls
// (write, tcsetattr, sigaction, sigprocmask, raise) happen on the signal path, on static
// storage.
#include "console/terminal_restore.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zelt {

namespace {

volatile sig_atomic_t g_armed = 0;
int g_inFd = 0;
int g_outFd = 1;
termios g_original;
char g_exitBytes[256];
size_t g_exitLength = 0;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                            SIGBUS,  SIGFPE, SIGILL, SIGABRT, SIGTRAP};

void OnSignal(int sig) {
  RestoreTerminalNow();
  // The handler was reset to the default on entry; raising again ends the process the way
  // the signal would have.
  raise(sig);
}

void OnExit() { RestoreTerminalNow(); }

volatile sig_atomic_t g_continued = 0;

// Gives the terminal back, stops the way SIGTSTP does by default, and after SIGCONT puts this
// handler back and leaves the retaking of the terminal to the program.
void OnStop(int) {
  const int savedErrno = errno;
  RestoreTerminalNow();
  struct sigaction stop, ours;
  std::memset(&stop, 0, sizeof(stop));
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  raise(SIGTSTP);  // pending while this handler runs; the unblocking stops the process
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  g_continued = 1;
  errno = savedErrno;
}

}  // namespace

void ArmTerminalRestore(int inFd, int outFd, const termios& original, std::string_view exitBytes) {
  static bool installed = false;
  g_inFd = inFd;
  g_outFd = outFd;
  g_original = original;
  g_exitLength = std::min(exitBytes.size(), sizeof(g_exitBytes));
  std::memcpy(g_exitBytes, exitBytes.data(), g_exitLength);
  g_armed = 1;
  if (installed) return;
  installed = true;
  std::atexit(OnExit);
  struct sigaction sa;
  std::memset(&sa, 0, sizeof(sa));
  sa.sa_handler = OnSignal;
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) sigaction(sig, &sa, nullptr);
  // No SA_RESTART: the interrupted wait returns, and the program takes the terminal again.
  std::memset(&sa, 0, sizeof(sa));
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTSTP, &sa, nullptr);
}

bool TakeContinued() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

void RestoreTerminalNow() {
  if (!g_armed) return;
  g_armed = 0;
  size_t done = 0;
  while (done < g_exitLength) {
    ssize_t n = write(g_outFd, g_exitBytes + done, g_exitLength - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  tcsetattr(g_inFd, TCSADRAIN, &g_original);
}

}  // namespace zelt
