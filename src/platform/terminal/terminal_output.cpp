#include "platform/terminal/terminal_output.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "platform/terminal/terminal_device.h"

namespace {

// At most this much a write: a signal or a key is looked at between two.
constexpr size_t WriteBytes = 64 * 1024;

struct Piece {
  std::string bytes;
  OutputKind kind = OutputKind::Control;
  std::string closing;
  size_t written = 0;
};
std::deque<Piece> pieces;

// Writes from the front piece; false when the terminal takes nothing more now.
bool WriteSome() {
  Piece& piece = pieces.front();
  const size_t length = std::min(piece.bytes.size() - piece.written, WriteBytes);
  const ssize_t n = write(TerminalFd(), piece.bytes.data() + piece.written, length);
  if (n < 0 && errno == EINTR) return true;
  if (n < 0 && errno == EAGAIN) return false;
  if (n <= 0) {
    ForgetOutput();  // hung up: nothing shows any more
    return true;
  }
  piece.written += size_t(n);
  if (piece.written == piece.bytes.size()) pieces.pop_front();
  return true;
}

}  // namespace

void QueueOutput(std::string bytes, OutputKind kind, std::string closing) {
  if (bytes.empty() || TerminalFd() < 0) return;
  pieces.push_back({std::move(bytes), kind, std::move(closing), 0});
  FlushOutput();
}

bool FlushOutput() {
  while (!pieces.empty()) {
    if (!WriteSome()) return false;
  }
  return true;
}

bool OutputPending() { return !pieces.empty(); }

bool FramePending() {
  return std::any_of(pieces.begin(), pieces.end(),
                     [](const Piece& p) { return p.kind != OutputKind::Control; });
}

void DropUnwrittenFrames() {
  std::deque<Piece> kept;
  for (Piece& piece : pieces) {
    if (piece.kind == OutputKind::Control) {
      kept.push_back(std::move(piece));
    } else if (piece.written > 0) {
      // Begun: the terminal must not be left inside a sequence.
      if (piece.kind == OutputKind::Cells) {
        const size_t next = piece.bytes.find('\x1b', piece.written);
        if (next != std::string::npos) piece.bytes.resize(next);
      } else {
        piece.bytes.resize(piece.written);
        piece.bytes += piece.closing;
      }
      if (piece.written < piece.bytes.size()) kept.push_back(std::move(piece));
    }
  }
  pieces = std::move(kept);
}

void FinishOutput() {
  while (!FlushOutput()) {
    pollfd p{TerminalFd(), POLLOUT, 0};
    if (poll(&p, 1, 1000) < 0 && errno != EINTR) {
      ForgetOutput();
      return;
    }
  }
}

void ForgetOutput() { pieces.clear(); }

bool TerminalPixelSize(int& width, int& height) {
  winsize size{};
  if (TerminalFd() < 0 || ioctl(TerminalFd(), TIOCGWINSZ, &size) != 0 || size.ws_xpixel == 0 ||
      size.ws_ypixel == 0)
    return false;
  width = size.ws_xpixel;
  height = size.ws_ypixel;
  return true;
}
