#include "platform/picture_scale.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/picture_fit.h"

namespace {

// Every target line reads source lines inside the source, in order, with
// weights that add up to one: a flat colour stays that colour to the last
// pixel, at the edges too.
TEST(PictureScale, EveryLineReadsTheSourceWithWeightsThatAddUpToOne) {
  const int sizes[][2] = {{640, 1440}, {640, 1280}, {720, 1024}, {400, 768},  {400, 1080}, {480, 1080},
                          {720, 640},  {400, 300},  {640, 320},  {200, 1080}, {7, 3},      {3, 7}};
  for (const auto& size : sizes) {
    for (const ScaleRule rule : {ScaleRule::Smooth, ScaleRule::Area, ScaleRule::Nearest}) {
      SCOPED_TRACE(std::to_string(size[0]) + " to " + std::to_string(size[1]) + " by rule " +
                   std::to_string(int(rule)));
      const ScaleAxis axis = MakeScaleAxis(size[0], size[1], rule);
      ASSERT_EQ(axis.firstTap.size(), size_t(size[1]) + 1);
      int lastFrom = 0;
      for (int i = 0; i < size[1]; ++i) {
        int sum = 0;
        for (int t = axis.firstTap[size_t(i)]; t < axis.firstTap[size_t(i) + 1]; ++t) {
          ASSERT_GE(axis.line[size_t(t)], 0);
          ASSERT_LT(axis.line[size_t(t)], size[0]);
          sum += axis.weight[size_t(t)];
        }
        ASSERT_EQ(sum, ScaleWeightOne) << "line " << i;
        ASSERT_GE(axis.From(i), lastFrom) << "line " << i;
        lastFrom = axis.From(i);
      }
      EXPECT_EQ(axis.To(size[1] - 1), size[0]) << "the last source line is read";
    }
  }
}

// Whole multiples widen with the nearest dot alone, as an integer scale
// does; a fraction left over blends only where two dots meet.
TEST(PictureScale, AWholeMultipleIsTheNearestDotAndAFractionBlendsNeighbours) {
  const ScaleAxis twice = MakeScaleAxis(640, 1280, ScaleRule::Smooth);
  for (int i = 0; i < 1280; ++i) {
    ASSERT_EQ(twice.firstTap[size_t(i) + 1] - twice.firstTap[size_t(i)], 1) << i;
    ASSERT_EQ(twice.From(i), i / 2) << i;
  }
  // 1440 = 2 x 640 + a ninth: lines 0-1 show dot 0, and no target line
  // mixes more than two neighbouring dots.
  const ScaleAxis fullHd = MakeScaleAxis(480, 1080, ScaleRule::Smooth);
  EXPECT_EQ(fullHd.From(0), 0);
  EXPECT_EQ(fullHd.To(1), 1);
  for (int i = 0; i < 1080; ++i) ASSERT_LE(fullHd.To(i) - fullHd.From(i), 2) << i;
  // The blocky look: one dot each, unevenly wide where the scale is a fraction.
  const ScaleAxis blocky = MakeScaleAxis(720, 1280, ScaleRule::Nearest);
  for (int i = 0; i < 1280; ++i) ASSERT_EQ(blocky.To(i) - blocky.From(i), 1) << i;
  struct Row {
    int sourceWidth, sourceHeight, targetWidth, targetHeight;
    bool integerScaling;
    ScaleRule rule;
  } rules[] = {
      {720, 400, 640, 480, false, ScaleRule::Area},
      {720, 400, 1024, 768, false, ScaleRule::Smooth},
      {640, 480, 1280, 960, true, ScaleRule::Nearest},
      {640, 480, 600, 450, true, ScaleRule::Area},
  };
  for (const Row& r : rules) {
    SetIntegerScaling(r.integerScaling);
    EXPECT_EQ(PictureScaleRule(r.sourceWidth, r.sourceHeight, r.targetWidth, r.targetHeight), r.rule)
        << r.targetWidth << "x" << r.targetHeight;
  }
  SetIntegerScaling(false);
}

TEST(PictureScale, ARegionOfAFlatPictureIsThatColourAndAStrokeAddsItsShare) {
  RgbImage image;
  image.width = 9;
  image.height = 4;
  image.rgb.assign(size_t(9 * 4 * 3), 0);
  for (size_t i = 0; i < image.rgb.size(); i += 3)
    image.rgb[i] = 200, image.rgb[i + 1] = 100, image.rgb[i + 2] = 50;
  // A one-dot stroke of white down column 4.
  for (int y = 0; y < 4; ++y)
    for (int c = 0; c < 3; ++c) image.rgb[size_t((y * 9 + 4) * 3 + c)] = 255;
  for (const bool byArea : {false, true}) {
    const int width = byArea ? 6 : 13;
    const ScaleRule rule = byArea ? ScaleRule::Area : ScaleRule::Smooth;
    const ScaleAxis across = MakeScaleAxis(9, width, rule), down = MakeScaleAxis(4, 7, rule);
    std::vector<uint32_t> out;
    ScaleRegion(image, across, down, 0, 7, 0, width, out);
    ASSERT_EQ(out.size(), size_t(width * 7));
    EXPECT_EQ(out[0], 0xC86432u);
    EXPECT_EQ(out.back(), 0xC86432u);
    uint32_t brightest = 0;
    for (int x = 0; x < width; ++x) brightest = std::max(brightest, out[size_t(3 * width + x)] >> 16);
    EXPECT_GE(brightest, byArea ? 200u + 55 / 3 : 255u - 55 / 2) << "the stroke across " << width;
  }
}

}  // namespace
