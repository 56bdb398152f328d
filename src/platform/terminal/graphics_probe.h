// Asking the terminal whether it shows pixels of its own: the queries, and
// the replies taken out of its input before the key decoder sees it. The
// replies arrive on the same input as keys, in the order asked, and the
// primary device attributes, asked last, come after all the others: a
// terminal that answers nothing else still answers that.
#pragma once
#include <cstddef>
#include <string>

#include "platform/terminal/terminal_pictures.h"

struct TerminalReplies {
  bool attributesCame = false;        // the primary device attributes: every earlier answer is in
  bool sixel = false;                 // attribute 4
  bool kitty = false;                 // the kitty graphics query answered OK
  CellSize cell;                      // XTWINOPS 16t
  int areaWidth = 0, areaHeight = 0;  // XTWINOPS 14t: the text area in pixels
};

// The id of the kitty query's image, by which its answer is known.
constexpr unsigned KittyQueryId = 31;
// The queries for a new terminal: kitty graphics, cell size, text area size,
// then the device attributes. Inside tmux (`throughTmux`) they go to the
// terminal outside, wrapped for tmux's passthrough: tmux hands that
// terminal's answers on only where it lets pictures through, and has no
// pixels of its own to tell of.
std::string GraphicsQueries(bool throughTmux);
// After a resize: the cell size again, and the attributes as the fence.
std::string CellSizeQueries(bool throughTmux);
// Wraps a sequence for tmux's passthrough (its ESCs doubled).
std::string TmuxPassthrough(const std::string& sequence);

// Takes every complete reply out of `bytes` into `replies`. While replies are
// awaited (`awaiting`), a reply begun but not complete at the end is held:
// its position is returned, and the bytes before it are keys; npos when
// nothing is held. A held reply is never keys: once nothing is awaited any
// more, the caller drops it.
size_t TakeTerminalReplies(std::string& bytes, bool awaiting, TerminalReplies& replies);

// The cell size the replies give, else the one the terminal's window size
// gives (TIOCGWINSZ's pixels over its cells), else unknown.
CellSize CellSizeOf(const TerminalReplies& replies, int columns, int rows, int pixelWidth, int pixelHeight);

// What CORVALEN_GRAPHICS asks for.
enum class GraphicsWish { Ask, Sixel, Kitty, Braille, HalfBlock };
GraphicsWish GraphicsWishOf(const char* setting);
