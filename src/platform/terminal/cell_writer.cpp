// Part of terminal_cells.h, output to the terminal: the styles of cells as SGR
// sequences and the changes between two grids as the shortest reasonable
// stream of bytes.
#include <algorithm>
#include <string_view>

#include "platform/terminal/terminal_cells.h"

namespace {

// The PC's colour numbers in ANSI order (ANSI puts red at 1 and blue at 4).
constexpr uint8_t AnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

Rgb PcRgb(uint8_t colour, const Rgb* palette) {
  if (palette) return palette[colour & 15];
  // The standard VGA text colours, for a caller that gave no palette.
  uint8_t low = colour & 8 ? 0x55 : 0, high = uint8_t(low + 0xaa);
  if (colour == 6) return {0xaa, 0x55, 0x00};
  return {colour & 4 ? high : low, colour & 2 ? high : low, colour & 1 ? high : low};
}

int Luminance(Rgb c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

// The nearest of the fixed colours 16-255 of the xterm palette; 0-15 are
// left out because every user's theme changes them.
int Xterm256Index(Rgb c) {
  static constexpr uint8_t Levels[6] = {0, 95, 135, 175, 215, 255};
  int best = 16, bestDistance = 1 << 30;
  for (int i = 16; i < 256; ++i) {
    Rgb candidate;
    if (i < 232) {
      int n = i - 16;
      candidate = {Levels[n / 36], Levels[n / 6 % 6], Levels[n % 6]};
    } else {
      uint8_t grey = uint8_t(8 + 10 * (i - 232));
      candidate = {grey, grey, grey};
    }
    int d = ColourDistance(c, candidate);
    if (d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

void AppendNumber(int n, std::string& out) { out += std::to_string(n); }

// SGR parameters of one colour; `base` is 30 for a foreground, 40 for a background.
void AppendColour(uint8_t colour, int base, const TerminalLook& look, std::string& out) {
  if (colour == TerminalDefaultColour) {
    AppendNumber(base + 9, out);
    return;
  }
  colour &= 15;
  switch (look.colourMode) {
    case ColourMode::Ansi16:
    case ColourMode::Monochrome:
      AppendNumber((colour & 8 ? base + 60 : base) + AnsiOfPc[colour & 7], out);
      break;
    case ColourMode::Palette256:
      AppendNumber(base + 8, out);
      out += ";5;";
      AppendNumber(Xterm256Index(PcRgb(colour, look.palette)), out);
      break;
    case ColourMode::TrueColour: {
      Rgb c = PcRgb(colour, look.palette);
      AppendNumber(base + 8, out);
      out += ";2;";
      AppendNumber(c.r, out);
      out += ';';
      AppendNumber(c.g, out);
      out += ';';
      AppendNumber(c.b, out);
      break;
    }
  }
}

// Without colours a cell is shown reversed when its background is lighter than
// its text (every highlight of the program swaps the two), and bright text bold.
struct MonoStyle {
  bool reverse = false, bold = false;
};
MonoStyle MonoOf(const TerminalCell& cell, const Rgb* palette) {
  uint8_t fg = cell.fg == TerminalDefaultColour ? 7 : cell.fg & 15;
  uint8_t bg = cell.bg == TerminalDefaultColour ? 0 : cell.bg & 15;
  MonoStyle style;
  style.reverse = Luminance(PcRgb(bg, palette)) > Luminance(PcRgb(fg, palette));
  style.bold = !style.reverse && fg >= 8;
  return style;
}

void AddParameter(std::string_view parameter, std::string& list) {
  if (!list.empty()) list += ';';
  list += parameter;
}

}  // namespace

std::string StyleChange(const TerminalWriter& writer, const TerminalCell& cell, const TerminalLook& look) {
  const TerminalCell& old = writer.style;
  bool known = writer.styleKnown;
  bool blink = look.blink && cell.blink;
  bool oldBlink = look.blink && old.blink;
  std::string list(known ? "" : "0");
  if (look.colourMode == ColourMode::Monochrome) {
    MonoStyle now = MonoOf(cell, look.palette), before = MonoOf(old, look.palette);
    if (!known) before = {};
    if (now.reverse != before.reverse) AddParameter(now.reverse ? "7" : "27", list);
    if (now.bold != before.bold) AddParameter(now.bold ? "1" : "22", list);
  } else {
    if (known ? cell.fg != old.fg : cell.fg != TerminalDefaultColour) {
      if (!list.empty()) list += ';';
      AppendColour(cell.fg, 30, look, list);
    }
    if (known ? cell.bg != old.bg : cell.bg != TerminalDefaultColour) {
      if (!list.empty()) list += ';';
      AppendColour(cell.bg, 40, look, list);
    }
  }
  if (known ? blink != oldBlink : blink) AddParameter(blink ? "5" : "25", list);
  if (list.empty()) return {};
  std::string sequence = "\x1b[";
  sequence += list;
  sequence += 'm';
  return sequence;
}

void ResizeTerminalScreen(TerminalScreen& screen, int columns, int rows) {
  screen.columns = std::max(columns, 0);
  screen.rows = std::max(rows, 0);
  screen.cells.assign(size_t(screen.columns) * size_t(screen.rows), TerminalCell{});
}

void ForgetTerminalScreen(TerminalScreen& screen) {
  std::fill(screen.cells.begin(), screen.cells.end(), TerminalCell{char32_t(0xffffffff), 0, 0, false});
}

void MoveTerminalCursor(int column, int row, TerminalWriter& writer, std::string& out) {
  if (writer.column == column && writer.row == row) return;
  out += "\x1b[";
  AppendNumber(row + 1, out);
  out += ';';
  AppendNumber(column + 1, out);
  out += 'H';
  writer.column = column;
  writer.row = row;
}

namespace {

// Up to this many unchanged cells between two changes are written again
// rather than jumped over: a cursor movement costs about as much.
constexpr int MaxRewrittenGap = 4;

// A blank shows only its background: it keeps the foreground and blink in
// force rather than changing them for nothing (without colours the foreground
// decides the reverse video, so there it counts).
TerminalCell StyleToWrite(const TerminalCell& cell, const TerminalLook& look, const TerminalWriter& writer) {
  TerminalCell style = cell;
  if (cell.ch == U' ' && writer.styleKnown && look.colourMode != ColourMode::Monochrome) {
    style.fg = writer.style.fg;
    style.blink = writer.style.blink;
  }
  return style;
}

void WriteCell(const TerminalCell& cell, int columns, const TerminalLook& look, TerminalWriter& writer,
               std::string& out) {
  TerminalCell style = StyleToWrite(cell, look, writer);
  out += StyleChange(writer, style, look);
  writer.style = style;
  writer.styleKnown = true;
  // Only printable characters ever reach the terminal.
  const char32_t ch = cell.ch < 0x20 || (cell.ch >= 0x7f && cell.ch < 0xa0) ? U' ' : cell.ch;
  switch (look.characterSet) {
    case CellCharacterSet::Utf8: AppendUtf8(ch, out); break;
    case CellCharacterSet::Latin1:
    case CellCharacterSet::Latin9:
      if (int byte = LatinByte(ch, look.characterSet); byte >= 0) out += char(byte);
      else out += AsciiStandIn(ch);
      break;
    case CellCharacterSet::Ascii: out += AsciiStandIn(ch); break;
  }
  // Autowrap is off, but terminals differ on where the cursor stands after
  // the last column: take it as unknown.
  if (++writer.column >= columns) writer.column = -1;
}

}  // namespace

int LatinByte(char32_t ch, CellCharacterSet characterSet) {
  if (ch < 0x80) return int(ch);
  if (characterSet != CellCharacterSet::Latin1 && characterSet != CellCharacterSet::Latin9) return -1;
  if (ch < 0xa0 || ch > 0xff) return -1;
  if (characterSet == CellCharacterSet::Latin9) {
    // ISO-8859-15 took these bytes for the euro sign, S, Z, OE and Y with
    // accents: on such a terminal ½ and ¼ would show as œ and Œ.
    // clang-format off
    switch (ch) {
      case U'\u00A4': case U'\u00A6': case U'\u00A8': case U'\u00B4':
      case U'\u00B8': case U'\u00BC': case U'\u00BD': case U'\u00BE':
        return -1;
      default:
        break;
    }
    // clang-format on
  }
  return int(ch);
}

char AsciiStandIn(char32_t ch) {
  if (ch < 0x80) return char(ch);
  if (ch >= 0x2500 && ch <= 0x257F) {
    // clang-format off
    switch (ch) {
      case U'\u2500': case U'\u2501': case U'\u2504': case U'\u2505': case U'\u2508': case U'\u2509':
      case U'\u254C': case U'\u254D': case U'\u2550':
        return '-';
      case U'\u2502': case U'\u2503': case U'\u2506': case U'\u2507': case U'\u250A': case U'\u250B':
      case U'\u254E': case U'\u254F': case U'\u2551':
        return '|';
      default:
        return '+';  // corners, joints and crossings
    }
    // clang-format on
  }
  if (ch == U'\u2591') return '.';
  if (ch == U'\u2592') return ':';
  if (ch >= 0x2580 && ch <= 0x259F) return '#';
  if (ch >= 0x2800 && ch <= 0x28FF) {
    // Braille dots: a full left or right column is a line (the panel's
    // border), anything else lit a mark.
    const unsigned dots = unsigned(ch - 0x2800);
    if (dots == 0) return ' ';
    if (dots == 0x47 || dots == 0xB8) return '|';
    return '*';
  }
  // clang-format off
  switch (ch) {
    case U'\u2190': case U'\u25C4': return '<';
    case U'\u2192': case U'\u25BA': return '>';
    case U'\u2191': case U'\u25B2': return '^';
    case U'\u2193': case U'\u25BC': return 'v';
    case U'\u2022': case U'\u25CB': case U'\u25D8': case U'\u25D9': return '*';
    case U'\u00B7': case U'\u2219': return '.';
    case U'\u00A0': return ' ';
    default: return '?';
  }
  // clang-format on
}

void WriteScreenChanges(const TerminalScreen& back, TerminalScreen& front, const TerminalLook& look,
                        TerminalWriter& writer, std::string& out) {
  for (int row = 0; row < back.rows; ++row) {
    int column = 0;
    while (column < back.columns) {
      if (back.At(column, row) == front.At(column, row)) {
        ++column;
        continue;
      }
      // Jump the cursor here, unless it stands a few cells before, on cells of
      // the current style that can simply be written again.
      int gap = writer.row == row ? column - writer.column : -1;
      bool rewrite = writer.column >= 0 && gap > 0 && gap <= MaxRewrittenGap && writer.styleKnown;
      for (int c = writer.column; rewrite && c < column; ++c) {
        rewrite = StyleChange(writer, StyleToWrite(back.At(c, row), look, writer), look).empty();
      }
      if (rewrite) {
        for (int c = writer.column; c < column; ++c)
          WriteCell(back.At(c, row), back.columns, look, writer, out);
      } else {
        MoveTerminalCursor(column, row, writer, out);
      }
      WriteCell(back.At(column, row), back.columns, look, writer, out);
      front.At(column, row) = back.At(column, row);
      ++column;
    }
  }
}

void WriteBeyondTheGrid(const TerminalScreen& back, int terminalColumns, std::vector<uint8_t>& shownBeyond,
                        const TerminalLook& look, TerminalWriter& writer, std::string& out) {
  if (terminalColumns <= back.columns || back.columns == 0) {
    shownBeyond.clear();
    return;
  }
  shownBeyond.resize(size_t(back.rows), UnknownColour);
  for (int row = 0; row < back.rows; ++row) {
    const uint8_t colour = back.At(back.columns - 1, row).bg;
    if (shownBeyond[size_t(row)] == colour) continue;
    MoveTerminalCursor(back.columns, row, writer, out);
    const TerminalCell blank = StyleToWrite({U' ', colour, colour, false}, look, writer);
    out += StyleChange(writer, blank, look);
    writer.style = blank;
    writer.styleKnown = true;
    // Erasing to the end of the line fills with the background in force, as
    // terminals (and tmux) do for the status panel's colour.
    out += "\x1b[K";
    shownBeyond[size_t(row)] = colour;
  }
}
