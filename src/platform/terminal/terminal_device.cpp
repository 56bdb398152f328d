// The controlling terminal's modes and screen: raw input and the alternate
// screen while the program runs, everything as it was afterwards.
#include "platform/terminal/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

int ttyFd = -1;
// The flags of the file ttyFd shares with standard input or output, to give
// back as they were (-1: ttyFd is a file of its own).
int sharedFlags = -1;
termios savedModes{};
// Read by the crash handler, hence sig_atomic_t.
volatile sig_atomic_t taken = 0;
bool terminalGone = false;

// The alternate screen (the shell's screen comes back untouched), the title
// saved on the terminal's stack, no autowrap (so the last column of the last
// row can be written without scrolling), no cursor, a blank screen, and mouse
// reports of buttons, wheel and motion in the SGR encoding (1003, 1006). The
// mouse reports go off with everything else on every way out, or the shell
// would be left receiving them as typed text.
constexpr char EnterSequence[] =
    "\x1b[?1049h\x1b[22;0t\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[?1003h\x1b[?1006h";
constexpr char LeaveSequence[] =
    "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l\x1b[23;0t";

// What leaves the pictures the terminal shows (see SetLeavePreamble), written
// before LeaveSequence; a plain buffer, so that the crash handler can write it.
char leavePreamble[128] = "";

termios RawModes() {
  termios raw = savedModes;
  raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~tcflag_t(OPOST);
  raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | IEXTEN);
  // Signals stay on for Ctrl-Z, but Ctrl-C and Ctrl-\ are keys of the program.
  raw.c_lflag |= ISIG;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// Without a controlling terminal (a program started by setsid, or by su,
// which gives its command none) the terminal that standard input and output
// are on: opened anew where this user may, else their own open file, shared.
int OpenStandardTerminal(bool& shared) {
  struct stat in {
  }, out{};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO) || fstat(STDIN_FILENO, &in) != 0 ||
      fstat(STDOUT_FILENO, &out) != 0 || in.st_rdev != out.st_rdev)
    return -1;
  shared = false;
  const int fd = open("/proc/self/fd/1", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) return fd;
  // Another user's terminal, as under su: reopening it is not allowed.
  shared = true;
  for (const int standard : {STDIN_FILENO, STDOUT_FILENO})
    if ((fcntl(standard, F_GETFL) & O_ACCMODE) == O_RDWR) return fcntl(standard, F_DUPFD_CLOEXEC, 3);
  return -1;
}

// The controlling terminal, else the one of standard input and output; -1
// for neither.
int OpenAnyTerminal(bool& shared) {
  shared = false;
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  return fd >= 0 ? fd : OpenStandardTerminal(shared);
}

// Frames go out in pieces while the program goes on (terminal_output.h). On
// a file shared with the shell's standard streams the flag is set only while
// the terminal is taken, and the shell gets its file back as it was.
void WriteWithoutWaiting() {
  if (ttyFd >= 0)
    fcntl(ttyFd, F_SETFL, (sharedFlags >= 0 ? sharedFlags : fcntl(ttyFd, F_GETFL)) | O_NONBLOCK);
}
void GiveBackSharedFlags() {
  if (ttyFd >= 0 && sharedFlags >= 0) fcntl(ttyFd, F_SETFL, sharedFlags);
}

}  // namespace

void WriteFully(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0) return;
      continue;
    }
    if (n <= 0) return;
    bytes += n;
    length -= size_t(n);
  }
}

bool OpenTerminalDevice() {
  if (ttyFd >= 0) return true;
  bool shared = false;
  const int fd = OpenAnyTerminal(shared);
  if (fd < 0) return false;
  if (!isatty(fd) || tcgetattr(fd, &savedModes) != 0) {
    close(fd);
    return false;
  }
  ttyFd = fd;
  sharedFlags = shared ? fcntl(fd, F_GETFL) : -1;
  WriteWithoutWaiting();
  terminalGone = false;
  return true;
}

int TerminalFd() { return ttyFd; }

bool TerminalDeviceAvailable() {
  if (ttyFd >= 0) return true;
  bool shared = false;
  const int fd = OpenAnyTerminal(shared);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void TakeTerminal() {
  if (ttyFd < 0) return;
  termios raw = RawModes();
  // TCSADRAIN, not TCSAFLUSH: keys typed before the program was ready stay.
  tcsetattr(ttyFd, TCSADRAIN, &raw);
  WriteWithoutWaiting();
  if (!taken) WriteToTerminal(EnterSequence);
  taken = 1;
}

void GiveTerminalBack(std::string_view lastWords) {
  if (ttyFd < 0 || !taken) return;
  WriteToTerminal(leavePreamble);
  WriteToTerminal(LeaveSequence);
  WriteToTerminal(lastWords);
  tcsetattr(ttyFd, TCSADRAIN, &savedModes);
  GiveBackSharedFlags();
  taken = 0;
}

bool TerminalTaken() { return taken != 0; }

void SetLeavePreamble(std::string_view bytes) {
  const size_t length = std::min(bytes.size(), sizeof leavePreamble - 1);
  bytes.copy(leavePreamble, length);
  leavePreamble[length] = 0;
}

void DrainTerminalInput() {
  if (ttyFd < 0) return;
  char buffer[256];
  // The rest of a key's sequence arrives within a few milliseconds; give up
  // after a quarter second of a stream that does not stop.
  for (int round = 0; round < 12; ++round) {
    pollfd p{ttyFd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) break;
    if (read(ttyFd, buffer, sizeof buffer) <= 0) break;
  }
  tcflush(ttyFd, TCIFLUSH);
}

void WriteToTerminal(std::string_view bytes) {
  if (ttyFd < 0 || terminalGone) return;
  const char* data = bytes.data();
  size_t length = bytes.size();
  while (length > 0) {
    ssize_t n = write(ttyFd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd p{ttyFd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) {
      terminalGone = true;  // hung up: nothing shows any more
      return;
    }
    data += n;
    length -= size_t(n);
  }
}

bool TerminalSize(int& columns, int& rows) {
  winsize size{};
  if (ttyFd < 0 || ioctl(ttyFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

void GiveTerminalBackAfterCrash() {
  if (!taken || ttyFd < 0) return;
  WriteFully(ttyFd, leavePreamble, strlen(leavePreamble));
  WriteFully(ttyFd, LeaveSequence, sizeof LeaveSequence - 1);
  tcsetattr(ttyFd, TCSANOW, &savedModes);
  GiveBackSharedFlags();
  taken = 0;
}

void CloseTerminalDevice() {
  GiveTerminalBack();
  GiveBackSharedFlags();
  if (ttyFd >= 0) close(ttyFd);
  ttyFd = -1;
  sharedFlags = -1;
}
