// The framebuffer as sixel and kitty images: the bytes of each frame are read
// back by a small terminal of the test's own (cursor moves, sixel, the kitty
// commands the writer uses) onto a canvas of the terminal's pixels, which must
// show exactly the framebuffer at the cell size.
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/terminal/terminal_pictures.h"
#include "support/graphics_mode.h"

namespace {

struct Colour {
  int r = 0, g = 0, b = 0;
  bool operator==(const Colour&) const = default;
};

// What a terminal of `columns` x `rows` cells of `cell` pixels shows.
struct Canvas {
  CellSize cell;
  int width = 0, height = 0;
  std::vector<Colour> pixels;
  Colour& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  const Colour& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// What the decoder saw besides the pixels.
struct Seen {
  int sixels = 0, kittyTransmits = 0, kittyUpdates = 0;
  std::vector<PixelRect> drawn;  // each image's or update's rectangle, in canvas pixels
  bool synchronized = false;     // the frame began and ended with synchronized output
  std::string error;
};

class FrameDecoder {
 public:
  FrameDecoder(CellSize cell, int columns, int rows) {
    canvas.cell = cell;
    canvas.width = columns * cell.width;
    canvas.height = rows * cell.height;
    canvas.pixels.assign(size_t(canvas.width) * size_t(canvas.height), Colour{-1, -1, -1});
  }

  Seen Decode(const std::string& bytes) {
    Seen seen;
    seen.synchronized = bytes.rfind(BeginSynchronizedFrame, 0) == 0 && bytes.size() >= 8 &&
                        bytes.compare(bytes.size() - 8, 8, EndSynchronizedFrame) == 0;
    size_t at = 0;
    while (at < bytes.size() && seen.error.empty()) {
      if (bytes[at] != '\x1b' || at + 1 >= bytes.size()) {
        seen.error = "a byte outside any sequence at " + std::to_string(at);
        break;
      }
      const char kind = bytes[at + 1];
      if (kind == '[') {
        size_t end = at + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
        const std::string parameters = bytes.substr(at + 2, end - at - 2);
        if (bytes[end] == 'H') {
          const size_t semicolon = parameters.find(';');
          row = std::stoi(parameters.substr(0, semicolon)) - 1;
          column = std::stoi(parameters.substr(semicolon + 1)) - 1;
        }
        at = end + 1;
      } else if (kind == 'P' || kind == '_') {
        const size_t end = bytes.find("\x1b\\", at);
        if (end == std::string::npos) {
          seen.error = "a string never ended";
          break;
        }
        const std::string body = bytes.substr(at + 2, end - at - 2);
        if (kind == 'P') Sixel(body, seen);
        else Kitty(body, seen);
        at = end + 2;
      } else {
        seen.error = std::string("an unknown sequence ESC ") + kind;
      }
    }
    return seen;
  }

  Canvas canvas;

 private:
  void Paint(int x, int y, Colour colour) {
    if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height) canvas.At(x, y) = colour;
  }

  static int Number(const std::string& s, size_t& i) {
    int n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
    return n;
  }

  // Pre: body is what stands between ESC P and ESC backslash.
  void Sixel(const std::string& body, Seen& seen) {
    const size_t q = body.find('q');
    if (body.substr(0, q) != "0;1;0")
      seen.error = "sixel without a transparent background: " + body.substr(0, q);
    ++seen.sixels;
    std::map<int, Colour> registers;
    const int left = column * canvas.cell.width, top = row * canvas.cell.height;
    int x = 0, band = 0, colour = 0, width = 0, height = 0;
    for (size_t i = q + 1; i < body.size();) {
      const char c = body[i];
      if (c == '"') {
        ++i;
        Number(body, i), ++i, Number(body, i), ++i;
        width = Number(body, i), ++i;
        height = Number(body, i);
      } else if (c == '#') {
        ++i;
        colour = Number(body, i);
        if (i < body.size() && body[i] == ';') {
          ++i;
          Number(body, i), ++i;
          const int r = Number(body, i);
          ++i;
          const int g = Number(body, i);
          ++i;
          const int b = Number(body, i);
          registers[colour] = {r, g, b};
        }
      } else if (c == '$') {
        x = 0, ++i;
      } else if (c == '-') {
        x = 0, ++band, ++i;
      } else {
        int count = 1;
        if (c == '!') {
          ++i;
          count = Number(body, i);
        }
        const int bits = body[i++] - '?';
        if (!registers.count(colour)) seen.error = "a colour used before it was defined";
        for (int n = 0; n < count; ++n, ++x) {
          if (x >= width) seen.error = "a sixel past the raster width";
          for (int bit = 0; bit < 6; ++bit) {
            if (!(bits & (1 << bit))) continue;
            if (band * 6 + bit >= height) seen.error = "a pixel below the raster height";
            Paint(left + x, top + band * 6 + bit, registers[colour]);
          }
        }
      }
    }
    seen.drawn.push_back({left, top, width, height});
  }

  static std::map<std::string, int> Keys(const std::string& text) {
    std::map<std::string, int> keys;
    for (size_t at = 0; at < text.size();) {
      const size_t comma = std::min(text.find(',', at), text.size());
      const std::string pair = text.substr(at, comma - at);
      const size_t equals = pair.find('=');
      const std::string value = pair.substr(equals + 1);
      keys[pair.substr(0, equals)] = value[0] >= '0' && value[0] <= '9' ? std::stoi(value) : value[0];
      at = comma + 1;
    }
    return keys;
  }

  static std::vector<uint8_t> FromBase64(const std::string& text) {
    std::vector<uint8_t> bytes;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
      const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
      const char* d = std::find(digits, digits + 64, c);
      if (d == digits + 64) continue;  // '=' padding
      value = value << 6 | unsigned(d - digits);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bytes.push_back(uint8_t(value >> bits));
      }
    }
    return bytes;
  }

  // Pre: body is what stands between ESC _ and ESC backslash.
  void Kitty(const std::string& body, Seen& seen) {
    if (body.empty() || body[0] != 'G') {
      seen.error = "an APC that is no kitty command";
      return;
    }
    const size_t semicolon = body.find(';');
    std::map<std::string, int> keys = Keys(body.substr(1, semicolon - 1));
    const std::string payload = semicolon == std::string::npos ? "" : body.substr(semicolon + 1);
    if (!chunked.empty() || keys.count("a")) {
      if (chunked.empty()) chunkKeys = keys;
    }
    if (keys.count("a") && keys["a"] == 'd') {
      images.erase(keys["i"]);
      return;
    }
    chunked += payload;
    if (keys["m"] == 1) return;
    std::map<std::string, int> command = chunkKeys;
    const std::vector<uint8_t> packed = FromBase64(chunked);
    chunked.clear();
    if (command["q"] != 2) seen.error = "a command that asks for an answer";
    if (command["f"] != 24 || command["o"] != 'z') seen.error = "not zlib-compressed RGB";
    const int width = command["s"], height = command["v"];
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    uLongf length = uLongf(rgb.size());
    if (uncompress(rgb.data(), &length, packed.data(), uLong(packed.size())) != Z_OK ||
        length != rgb.size()) {
      seen.error = "the data does not inflate to the image";
      return;
    }
    Placed& image = images[command["i"]];
    int x0 = 0, y0 = 0;
    if (command["a"] == 'T') {
      ++seen.kittyTransmits;
      if (command["C"] != 1) seen.error = "a placement that moves the cursor";
      image = {column * canvas.cell.width, row * canvas.cell.height, width, height};
      x0 = image.left, y0 = image.top;
    } else if (command["a"] == 'f') {
      ++seen.kittyUpdates;
      if (command["r"] != 1 || command["X"] != 1) seen.error = "an update that is no edit of the image";
      if (command["x"] + width > image.width || command["y"] + height > image.height)
        seen.error = "an update beyond the image";
      x0 = image.left + command["x"], y0 = image.top + command["y"];
    } else {
      seen.error = "an unknown kitty action";
      return;
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
        Paint(x0 + x, y0 + y, {p[0], p[1], p[2]});
      }
    }
    seen.drawn.push_back({x0, y0, width, height});
  }

  struct Placed {
    int left = 0, top = 0, width = 0, height = 0;
  };
  std::map<int, Placed> images;
  std::string chunked;
  std::map<std::string, int> chunkKeys;
  int column = 0, row = 0;
};

// A sixel channel is a percentage: the colour it gives back.
Colour Expected(const Rgb& c, ImageProtocol protocol) {
  if (protocol == ImageProtocol::Kitty) return {c.r, c.g, c.b};
  auto percent = [](uint8_t v) { return (v * 100 + 127) / 255; };
  return {percent(c.r), percent(c.g), percent(c.b)};
}

// The marks of the simulation's four display modes and its status panel,
// drawn with the graphics calls: a dot for each body (Dot), dots left behind
// (Trail), circles (Circle), initials (Name); the panel a grey bar with text.
enum class Marks { Dot, Trail, Circle, Name };
void DrawScene(Marks marks) {
  SetFillStyle(SolidFill, 7);
  Bar(480, 0, 639, 479);
  SetColor(0);
  OutTextXY(488, 8, "Display");
  OutTextXY(488, 18, "Width:");
  const int bodies[][3] = {{240, 240, 14}, {300, 200, 9}, {120, 400, 12}, {60, 30, 10}};
  for (const auto& body : bodies) {
    switch (marks) {
      case Marks::Dot: PutPixel(body[0], body[1], uint16_t(body[2])); break;
      case Marks::Trail:
        for (int step = 0; step < 20; ++step) PutPixel(body[0] + step, body[1] + step / 3, uint16_t(body[2]));
        break;
      case Marks::Circle:
        SetColor(uint16_t(body[2]));
        Circle(body[0], body[1], 6);
        break;
      case Marks::Name:
        SetColor(uint16_t(body[2]));
        OutTextXY(body[0] + 3, body[1] - 3, "E");
        PutPixel(body[0], body[1], uint16_t(body[2]));
        break;
    }
  }
}

// Whether the canvas shows the framebuffer as `layout` places it, enlarged
// (each image pixel the framebuffer pixel it lies on), black around it.
std::string CompareWithFrame(const Canvas& canvas, const PictureLayout& layout, ImageProtocol protocol) {
  const FrameBuffer frame = CurrentFrameBuffer();
  const Rgb* palette = FrameBufferPalette(frame);
  for (int y = 0; y < layout.height; ++y) {
    for (int x = 0; x < layout.width; ++x) {
      const int fx = x - layout.picture.x, fy = y - layout.picture.y;
      const bool onPicture = fx >= 0 && fy >= 0 && fx < layout.picture.width && fy < layout.picture.height;
      const size_t source = size_t(fy * frame.height / layout.picture.height) * size_t(frame.width) +
                            size_t(fx * frame.width / layout.picture.width);
      const uint8_t index = onPicture ? frame.pixels[source] : 0;
      const Colour want = Expected(palette[index], protocol), got = canvas.At(x, y);
      if (got != want) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got.r) +
               "," + std::to_string(got.g) + "," + std::to_string(got.b) + ", not colour " +
               std::to_string(index);
      }
    }
  }
  return "";
}

const char* Name(ImageProtocol protocol) { return protocol == ImageProtocol::Sixel ? "sixel" : "kitty"; }

struct WholeCase {
  ImageProtocol protocol;
  Marks marks;
  CellSize cell;  // 10x20: the picture at 1:1; 16x40: at 2:1 (in 25 rows)
  int screenRows;
  bool cga;
};

TEST(TerminalPictures, AFrameShowsExactlyTheFramebufferAtTheCellSize) {
  const WholeCase cases[] = {
      {ImageProtocol::Sixel, Marks::Dot, {10, 20}, 26, false},
      {ImageProtocol::Sixel, Marks::Trail, {10, 20}, 26, false},
      {ImageProtocol::Sixel, Marks::Circle, {16, 40}, 26, false},
      {ImageProtocol::Sixel, Marks::Name, {10, 20}, 25, false},
      {ImageProtocol::Sixel, Marks::Dot, {10, 20}, 26, true},
      {ImageProtocol::Kitty, Marks::Dot, {10, 20}, 25, false},
      {ImageProtocol::Kitty, Marks::Trail, {16, 40}, 25, false},
      {ImageProtocol::Kitty, Marks::Circle, {10, 20}, 25, false},
      {ImageProtocol::Kitty, Marks::Name, {10, 20}, 30, false},
      {ImageProtocol::Kitty, Marks::Trail, {10, 20}, 25, true},
  };
  for (const WholeCase& c : cases) {
    SCOPED_TRACE(std::string(Name(c.protocol)) + " marks " + std::to_string(int(c.marks)) + " cell " +
                 std::to_string(c.cell.width) + "x" + std::to_string(c.cell.height) + (c.cga ? " CGA" : ""));
    EnterGraphics(c.cga);
    DrawScene(c.marks);
    const PictureLayout layout = LayOutPicture(c.cell, c.screenRows, c.protocol);
    ImageScreen screen;
    std::string closing;
    const std::string bytes = ImageFrame(CurrentFrameBuffer(), layout, c.protocol, screen, closing);
    FrameDecoder decoder(c.cell, 80, c.screenRows);
    const Seen seen = decoder.Decode(bytes);
    ASSERT_EQ(seen.error, "");
    EXPECT_TRUE(seen.synchronized);
    EXPECT_EQ(CompareWithFrame(decoder.canvas, layout, c.protocol), "");
    EXPECT_FALSE(closing.empty());
  }
}

// A sixel image on the screen's last row would scroll the screen; the
// picture keeps to the rows above where the cell area reaches the bottom.
TEST(TerminalPictures, TheLayoutKeepsASixelImageOffTheLastRow) {
  struct Row {
    ImageProtocol protocol;
    int screenRows, rows, pictureWidth, pictureHeight;
  };
  const Row table[] = {
      {ImageProtocol::Sixel, 25, 24, 640, 480}, {ImageProtocol::Sixel, 24, 23, 613, 460},
      {ImageProtocol::Sixel, 26, 25, 640, 480}, {ImageProtocol::Kitty, 25, 25, 640, 480},
      {ImageProtocol::Kitty, 24, 24, 640, 480}, {ImageProtocol::Kitty, 60, 25, 640, 480},
  };
  for (const Row& row : table) {
    const PictureLayout layout = LayOutPicture({10, 20}, row.screenRows, row.protocol);
    SCOPED_TRACE(std::string(Name(row.protocol)) + " on " + std::to_string(row.screenRows) + " rows");
    EXPECT_EQ(layout.rows, row.rows);
    EXPECT_EQ(layout.picture.width, row.pictureWidth);
    EXPECT_EQ(layout.picture.height, row.pictureHeight);
  }
  EXPECT_EQ(LayOutPicture({}, 25, ImageProtocol::Sixel).width, 0);
  // A terminal's odd answer does not make the image huge.
  EXPECT_EQ(LayOutPicture({100000, 100000}, 26, ImageProtocol::Kitty).width, 80 * MaxCellWidth);
}

// Shrunk to a small font, a lone body's pixel and the panel's one-pixel
// strokes stay visible: some image pixel over each shows its colour.
TEST(TerminalPictures, ShrunkEveryLonePixelStaysVisible) {
  EnterGraphics();
  DrawScene(Marks::Dot);
  const CellSize cell{6, 13};
  const PictureLayout layout = LayOutPicture(cell, 25, ImageProtocol::Sixel);
  ASSERT_LT(layout.picture.width, 640);
  ImageScreen screen;
  std::string closing;
  FrameDecoder decoder(cell, 80, 25);
  ASSERT_EQ(
      decoder.Decode(ImageFrame(CurrentFrameBuffer(), layout, ImageProtocol::Sixel, screen, closing)).error,
      "");
  const FrameBuffer frame = CurrentFrameBuffer();
  const int bodies[][3] = {{240, 240, 14}, {300, 200, 9}, {120, 400, 12}, {60, 30, 10}};
  for (const auto& body : bodies) {
    const int x = layout.picture.x + body[0] * layout.picture.width / frame.width;
    const int y = layout.picture.y + body[1] * layout.picture.height / frame.height;
    bool found = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        found |= decoder.canvas.At(x + dx, y + dy) == Expected(PcPalette[body[2]], ImageProtocol::Sixel);
    EXPECT_TRUE(found) << "the body at " << body[0] << "," << body[1] << " is not shown";
  }
}

// After a one-body move only the band (sixel, whole cells) or the rectangle
// (kitty) of the change goes out, and the terminal then shows the new frame;
// a frame in which nothing changed sends nothing.
TEST(TerminalPictures, AOneBodyMoveSendsOnlyTheChangedBand) {
  for (ImageProtocol protocol : {ImageProtocol::Sixel, ImageProtocol::Kitty}) {
    SCOPED_TRACE(Name(protocol));
    EnterGraphics();
    DrawScene(Marks::Dot);
    const CellSize cell{10, 20};
    const PictureLayout layout = LayOutPicture(cell, 26, protocol);
    ImageScreen screen;
    std::string closing;
    FrameDecoder decoder(cell, 80, 26);
    ASSERT_EQ(decoder.Decode(ImageFrame(CurrentFrameBuffer(), layout, protocol, screen, closing)).error, "");
    PutPixel(300, 200, 0);
    PutPixel(303, 202, 9);
    const std::string bytes = ImageFrame(CurrentFrameBuffer(), layout, protocol, screen, closing);
    const Seen seen = decoder.Decode(bytes);
    ASSERT_EQ(seen.error, "");
    EXPECT_EQ(CompareWithFrame(decoder.canvas, layout, protocol), "");
    EXPECT_EQ(seen.sixels + seen.kittyUpdates, 1);
    EXPECT_EQ(seen.kittyTransmits, 0);
    ASSERT_EQ(seen.drawn.size(), 1u);
    const PixelRect& rect = seen.drawn[0];
    // The two pixels lie in one cell row (200 and 202 at y offset 10): one cell
    // of them, or the rectangle of the two pixels.
    const int x = layout.picture.x + 300, y = layout.picture.y + 200;
    if (protocol == ImageProtocol::Sixel) {
      EXPECT_EQ(rect.x, x / 10 * 10);
      EXPECT_EQ(rect.y, y / 20 * 20);
      EXPECT_EQ(rect.width, 10);
      EXPECT_EQ(rect.height, 20);
    } else {
      EXPECT_EQ(rect.x, x);
      EXPECT_EQ(rect.width, 4);
      EXPECT_LE(rect.height, 20);
    }
    EXPECT_LT(bytes.size(), 200u);
    EXPECT_EQ(ImageFrame(CurrentFrameBuffer(), layout, protocol, screen, closing), "");
  }
}

// Every cursor position in `bytes` moved by the given cells.
std::string ShiftedCursorMoves(const std::string& bytes, int columns, int rows) {
  std::string out;
  size_t at = 0;
  for (size_t found; (found = bytes.find("\x1b[", at)) != std::string::npos;) {
    size_t end = found + 2;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
    out += bytes.substr(at, found - at);
    const std::string parameters = bytes.substr(found + 2, end - found - 2);
    if (end < bytes.size() && bytes[end] == 'H' && parameters.find(';') != std::string::npos) {
      const size_t semicolon = parameters.find(';');
      out += "\x1b[" + std::to_string(std::stoi(parameters.substr(0, semicolon)) + rows) + ";" +
             std::to_string(std::stoi(parameters.substr(semicolon + 1)) + columns) + "H";
      at = end + 1;
    } else {
      out += "\x1b[";
      at = found + 2;
    }
  }
  return out + bytes.substr(at);
}

// Inside tmux the image goes to the terminal outside, over the pane's cells:
// the same frames as at the top left, each cursor move shifted by the pane's
// place; a pane that moved puts the image up whole at its new place.
TEST(TerminalPictures, AnImageGoesWhereThePaneStands) {
  for (ImageProtocol protocol : {ImageProtocol::Sixel, ImageProtocol::Kitty}) {
    SCOPED_TRACE(Name(protocol));
    EnterGraphics();
    DrawScene(Marks::Dot);
    const PictureLayout topLeft = LayOutPicture({10, 20}, 26, protocol);
    PictureLayout pane = topLeft;
    pane.originColumn = 26;
    pane.originRow = 1;
    ImageScreen atTopLeft, inPane;
    std::string closing;
    const std::string whole = ImageFrame(CurrentFrameBuffer(), topLeft, protocol, atTopLeft, closing);
    EXPECT_EQ(ImageFrame(CurrentFrameBuffer(), pane, protocol, inPane, closing),
              ShiftedCursorMoves(whole, 26, 1));
    PutPixel(300, 200, 0);
    PutPixel(303, 202, 9);
    const std::string band = ImageFrame(CurrentFrameBuffer(), topLeft, protocol, atTopLeft, closing);
    EXPECT_EQ(ImageFrame(CurrentFrameBuffer(), pane, protocol, inPane, closing),
              ShiftedCursorMoves(band, 26, 1));
    PictureLayout moved = pane;
    moved.originColumn = 20;
    std::string again = ImageFrame(CurrentFrameBuffer(), moved, protocol, inPane, closing);
    if (protocol == ImageProtocol::Kitty) {
      ASSERT_EQ(again.rfind(KittyDelete(KittyImageId), 0), 0u);
      again.erase(0, KittyDelete(KittyImageId).size());
    }
    ImageScreen fresh;
    EXPECT_EQ(again,
              ShiftedCursorMoves(ImageFrame(CurrentFrameBuffer(), topLeft, protocol, fresh, closing), 20, 1));
  }
}

// A new layout (another font, a resize) or another protocol puts the image
// up whole again, the kitty image taken away first.
TEST(TerminalPictures, ANewLayoutSendsTheWholeImageAgain) {
  EnterGraphics();
  DrawScene(Marks::Circle);
  ImageScreen screen;
  std::string closing;
  ImageFrame(CurrentFrameBuffer(), LayOutPicture({10, 20}, 25, ImageProtocol::Kitty), ImageProtocol::Kitty,
             screen, closing);
  const PictureLayout larger = LayOutPicture({16, 40}, 25, ImageProtocol::Kitty);
  const std::string bytes = ImageFrame(CurrentFrameBuffer(), larger, ImageProtocol::Kitty, screen, closing);
  EXPECT_EQ(bytes.rfind(KittyDelete(KittyImageId), 0), 0u);
  FrameDecoder decoder({16, 40}, 80, 25);
  const Seen seen = decoder.Decode(bytes);
  ASSERT_EQ(seen.error, "");
  EXPECT_EQ(seen.kittyTransmits, 1);
  EXPECT_EQ(CompareWithFrame(decoder.canvas, larger, ImageProtocol::Kitty), "");
  EXPECT_EQ(RemoveImage(screen), KittyDelete(KittyImageId));
  EXPECT_EQ(RemoveImage(screen), "");
}

// A click on a cell of the image lands on the framebuffer pixel under the
// cell's middle, with half the cell's pixels either side; a cell on the black
// around the picture, or before the first, is nowhere.
TEST(TerminalPictures, ACellOfTheImageNamesThePixelUnderItsMiddle) {
  // 80x25 cells of 10x20: the 640x480 picture at (80, 10) of 800x500.
  const PictureLayout layout = LayOutPicture({10, 20}, 25, ImageProtocol::Kitty);
  struct Row {
    int frameWidth, frameHeight, column, row;
    bool onPicture;
    int x = 0, y = 0, spanX = 0, spanY = 0;
  };
  const Row table[] = {
      {640, 480, 8, 0, true, 5, 0, 5, 10},        // the picture's first cell
      {640, 480, 71, 23, true, 635, 460, 5, 10},  // its last
      {320, 200, 71, 23, true, 317, 191, 3, 5},   // the same cell over a CGA frame
      {640, 480, 7, 5, false},                    // the bar left of the picture
      {640, 480, 72, 5, false},                   // and right of it
      {640, 480, 10, 24, false},                  // below it
      {640, 480, -1, 5, false},
      {640, 480, 10, -1, false},
      {0, 480, 10, 5, false},  // no framebuffer
  };
  for (const Row& r : table) {
    SCOPED_TRACE(std::to_string(r.frameWidth) + "x" + std::to_string(r.frameHeight) + " cell " +
                 std::to_string(r.column) + "," + std::to_string(r.row));
    int x = -1, y = -1, spanX = -1, spanY = -1;
    ASSERT_EQ(ImagePixelOfCell(layout, r.frameWidth, r.frameHeight, r.column, r.row, x, y, spanX, spanY),
              r.onPicture);
    if (!r.onPicture) continue;
    EXPECT_EQ(x, r.x);
    EXPECT_EQ(y, r.y);
    EXPECT_EQ(spanX, r.spanX);
    EXPECT_EQ(spanY, r.spanY);
  }
  int x = 0, y = 0, spanX = 0, spanY = 0;
  EXPECT_FALSE(ImagePixelOfCell(PictureLayout{}, 640, 480, 10, 5, x, y, spanX, spanY)) << "no layout";
}

}  // namespace
