#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/palette.h"
#include "support/graphics_mode.h"

namespace {

struct ReadBack {
  bool ok = false;
  png_uint_32 width = 0, height = 0;
  int colourType = -1;
  bool hasPhys = false;
  png_uint_32 perX = 0, perY = 0;
  std::vector<uint8_t> rgb;
};

ReadBack ReadPng(const std::string& path) {
  ReadBack result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
  image.format = PNG_FORMAT_RGB;
  result.width = image.width;
  result.height = image.height;
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) return result;
  // The chunk details through the classic interface.
  FILE* file = std::fopen(path.c_str(), "rb");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    result.colourType = png_get_color_type(png, info);
    int unit = 0;
    result.hasPhys = png_get_pHYs(png, info, &result.perX, &result.perY, &unit) != 0;
    result.ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return result;
}

Rgb PixelOf(const RgbImage& image, int x, int y) {
  const uint8_t* p = image.rgb.data() + (size_t(y) * image.width + x) * 3;
  return {p[0], p[1], p[2]};
}

bool Same(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class PngWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessStart();
    directory =
        std::filesystem::temp_directory_path() /
        ("corvalen_png_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(directory);
  }
  void TearDown() override { std::filesystem::remove_all(directory); }
  std::string PathFor(const char* name) const { return (directory / name).string(); }
  std::filesystem::path directory;
};

// A dialog-like page: a light blue frame on light grey, a red title, a
// blinking word and an entry field light grey on blue.
void DrawSamplePage() {
  SetTextAttribute(0x17);
  ClearWindow();
  SetTextAttribute(0x79);
  GotoXY(10, 5);
  WriteText("\xC9" + std::string(30, '\xCD') + "\xBB");
  for (int r = 6; r <= 9; ++r) {
    GotoXY(10, r);
    WriteText("\xBA" + std::string(30, ' ') + "\xBA");
  }
  GotoXY(10, 10);
  WriteText("\xC8" + std::string(30, '\xCD') + "\xBC");
  SetTextAttribute(0x74);
  GotoXY(17, 5);
  WriteText(" EDIT BODY ");
  SetTextAttribute(0x79);
  GotoXY(12, 7);
  WriteText("Name: ");
  SetTextAttribute(0x17);
  WriteText("Earth          ");
  SetTextAttribute(0xF4);
  GotoXY(12, 8);
  WriteText("blinking");
  SetTextAttribute(0x0E);
  GotoXY(1, 25);
  WriteText("\x01 Corvalen \x18\x19\x1A\x1B \xB0\xB1\xB2\xDB \xE0\xE1\xE3 \x9B\x9C");
  GotoXY(24, 7);
}

TEST_F(PngWriterTest, TextPageCellsShowTheirGlyphsInTheirColours) {
  DrawSamplePage();
  const RgbImage image = RenderTextPage(8, true, true);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  // "N" of "Name: " at column 12, row 7: foreground dots light blue on light grey.
  const uint8_t* glyph = Font8x16[uint8_t('N')];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const Rgb want = (glyph[y] & (0x80 >> x)) ? PcPalette[9] : PcPalette[7];
      ASSERT_TRUE(Same(PixelOf(image, 11 * 8 + x, 6 * 16 + y), want)) << "row " << y << " col " << x;
    }
  // A blank cell in the outer area is blue.
  EXPECT_TRUE(Same(PixelOf(image, 0, 0), PcPalette[1]));
}

TEST_F(PngWriterTest, BlinkingTextIsHiddenWhenBlinkIsOffAndTheCursorUnderlinesItsCell) {
  DrawSamplePage();
  const RgbImage on = RenderTextPage(8, true, true), off = RenderTextPage(8, false, false);
  int differing = 0;
  for (int y = 7 * 16; y < 8 * 16; ++y)
    for (int x = 11 * 8; x < 19 * 8; ++x) {
      EXPECT_TRUE(Same(PixelOf(off, x, y), PcPalette[7]));  // bit 7 is blink, not bright background
      differing += !Same(PixelOf(on, x, y), PixelOf(off, x, y));
    }
  EXPECT_GT(differing, 0);
  // Cursor at column 24, row 7, over a blank light grey on blue: lines 14-15.
  const int cx = 23 * 8, cy = 6 * 16;
  EXPECT_TRUE(Same(PixelOf(on, cx + 3, cy + 14), PcPalette[7]));
  EXPECT_TRUE(Same(PixelOf(on, cx + 3, cy + 15), PcPalette[7]));
  EXPECT_TRUE(Same(PixelOf(on, cx + 3, cy + 13), PcPalette[1]));
  EXPECT_TRUE(Same(PixelOf(off, cx + 3, cy + 14), PcPalette[1]));
  SetCursorShape(0x20, 0);
  EXPECT_TRUE(Same(PixelOf(RenderTextPage(8, true, true), cx + 3, cy + 14), PcPalette[1]));
}

TEST_F(PngWriterTest, NineDotCellsRepeatTheEighthColumnOnlyForLineDrawingCodes) {
  GotoXY(1, 1);
  WriteText("\xCD\xC4M\xDB");  // double and single horizontal lines, a letter, a block
  const RgbImage image = RenderTextPage(9, false, true);
  ASSERT_EQ(image.width, 720);
  for (int cell = 0; cell < 4; ++cell) {
    const uint8_t code = uint8_t("\xCD\xC4M\xDB"[cell]);
    const bool repeats = code >= 192 && code <= 223;
    for (int y = 0; y < 16; ++y) {
      const Rgb eighth = PixelOf(image, cell * 9 + 7, y), ninth = PixelOf(image, cell * 9 + 8, y);
      const Rgb want = repeats ? eighth : PcPalette[0];
      ASSERT_TRUE(Same(ninth, want)) << "cell " << cell << " line " << y;
    }
  }
}

TEST_F(PngWriterTest, WritesTheTextPageAsAnRgbPng) {
  DrawSamplePage();
  const std::string path = PathFor("text_page.png");
  ASSERT_TRUE(HeadlessWritePng(path));
  if (const char* keep = std::getenv("CORVALEN_KEEP_PNG"))
    std::filesystem::copy_file(path, std::string(keep) + "/text_page.png",
                               std::filesystem::copy_options::overwrite_existing);
  const ReadBack back = ReadPng(path);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.width, 640u);
  EXPECT_EQ(back.height, 400u);
  EXPECT_EQ(back.colourType, PNG_COLOR_TYPE_RGB);
  const RgbImage image = RenderScreen();
  EXPECT_EQ(back.rgb, image.rgb);
  // 640x400 on a 4:3 screen: pixels are taller than wide.
  ASSERT_TRUE(back.hasPhys);
  EXPECT_NEAR(double(back.perY) / double(back.perX), 400.0 * 4 / (640.0 * 3), 1e-3);
}

TEST_F(PngWriterTest, WritesTheFramebufferWithShapesInItsPalette) {
  for (bool cga : {false, true}) {
    SCOPED_TRACE(cga ? "CGA" : "VGA");
    EnterGraphics(cga);
    const int w = GetMaxX() + 1, h = GetMaxY() + 1;
    SetFillStyle(SolidFill, cga ? 2 : 7);
    Bar(w * 3 / 4, 0, w - 1, h - 1);
    SetViewPort(0, 0, w * 3 / 4 - 1, h - 1, true);
    SetColor(cga ? 1 : 14);
    Circle(w * 3 / 8, h / 2, uint16_t(h / 4));
    SetColor(cga ? 3 : 9);
    Circle(w * 3 / 8 + h / 3, h / 2, uint16_t(h / 16));
    Circle(w * 3 / 4 - 10, h / 2, uint16_t(h / 8));  // cut by the viewport's right edge
    Line(0, 0, w * 3 / 4 - 1, h - 1);
    PutPixel(5, h - 5, cga ? 2 : 12);
    SetColor(cga ? 1 : 15);
    OutTextXY(8, 8, "Corvalen");
    SetViewPort(w * 3 / 4, 0, w - 1, h - 1, true);
    SetColor(cga ? 3 : 8);
    OutTextXY(5, 10, "Dot");
    const std::string path = PathFor(cga ? "cga.png" : "vga.png");
    ASSERT_TRUE(HeadlessWritePng(path));
    if (const char* keep = std::getenv("CORVALEN_KEEP_PNG"))
      std::filesystem::copy_file(path, std::string(keep) + (cga ? "/cga.png" : "/vga.png"),
                                 std::filesystem::copy_options::overwrite_existing);
    const ReadBack back = ReadPng(path);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(int(back.width), w);
    EXPECT_EQ(int(back.height), h);
    const Rgb* palette = cga ? CgaPalette0 : PcPalette;
    for (int i = 0; i < w * h; ++i) {
      const Rgb want = palette[CurrentFrameBuffer().pixels[i]];
      ASSERT_TRUE(Same({back.rgb[i * 3], back.rgb[i * 3 + 1], back.rgb[i * 3 + 2]}, want)) << "pixel " << i;
    }
    EXPECT_EQ(back.hasPhys, cga);
  }
}

TEST_F(PngWriterTest, FailsCleanlyWhenTheFileCannotBeMade) {
  std::string error;
  EXPECT_FALSE(WritePng(RenderScreen(), PathFor("no/such/dir/x.png"), 1.0, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_FALSE(WritePng(RgbImage{}, PathFor("empty.png"), 1.0, error));
  EXPECT_FALSE(HeadlessWritePng(PathFor("missing/dir.png")));
}

}  // namespace
