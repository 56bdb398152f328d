#include "platform/picture_scale.h"

#include <algorithm>

#include "platform/picture_fit.h"

namespace {

void AddTap(ScaleAxis& axis, int line, int weight) {
  if (weight <= 0) return;
  axis.line.push_back(line);
  axis.weight.push_back(uint16_t(weight));
}

void EndLine(ScaleAxis& axis) { axis.firstTap.push_back(int(axis.line.size())); }

// Target line i covers the source's [i * source / target, (i + 1) * source /
// target); each source line it overlaps weighs what it covers of that span.
// The weights are rounded as running sums, so that a line's add up exactly.
void AreaTaps(ScaleAxis& axis) {
  const int64_t n = axis.target, m = axis.source;
  for (int64_t i = 0; i < n; ++i) {
    // In units of 1/n of a source line.
    const int64_t a = i * m, b = (i + 1) * m;
    int64_t covered = 0, given = 0;
    const size_t before = axis.line.size();
    for (int64_t k = a / n; k * n < b && k < m; ++k) {
      covered += std::min(b, (k + 1) * n) - std::max(a, k * n);
      const int64_t total = (covered * ScaleWeightOne + m / 2) / m;
      AddTap(axis, int(k), int(total - given));
      given = total;
    }
    if (axis.line.size() == before) AddTap(axis, int(std::min<int64_t>(a / n, m - 1)), ScaleWeightOne);
    EndLine(axis);
  }
}

// Widened by the whole factor k = target / source with the nearest dot, to
// k * source lines, then sampled at each target line's centre between the two
// nearest widened lines (clamped at the edges), as a bilinear scale does.
void WidenedTaps(ScaleAxis& axis) {
  const int64_t n = axis.target, k = std::max<int64_t>(1, axis.target / axis.source), wide = k * axis.source;
  for (int64_t i = 0; i < n; ++i) {
    // The centre in widened lines is ((2i + 1) * wide - n) / 2n.
    const int64_t twice = (2 * i + 1) * wide - n;
    int64_t j = 0, rest = 0;
    if (twice > 0) {
      j = twice / (2 * n);
      rest = twice % (2 * n);
    }
    if (j >= wide - 1) j = wide - 1, rest = 0;
    const int near = int(j / k), far = int((j + 1) / k);
    const int farWeight = int((rest * ScaleWeightOne + n) / (2 * n));
    if (near == far || farWeight == 0) {
      AddTap(axis, near, ScaleWeightOne);
    } else {
      AddTap(axis, near, ScaleWeightOne - farWeight);
      AddTap(axis, far, farWeight);
    }
    EndLine(axis);
  }
}

}  // namespace

bool ScaleAxis::SameTaps(int i, int j) const {
  const int a = firstTap[size_t(i)], b = firstTap[size_t(j)];
  const int count = firstTap[size_t(i) + 1] - a;
  if (count != firstTap[size_t(j) + 1] - b) return false;
  return std::equal(line.begin() + a, line.begin() + a + count, line.begin() + b) &&
         std::equal(weight.begin() + a, weight.begin() + a + count, weight.begin() + b);
}

ScaleRule PictureScaleRule(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
  if (targetWidth < sourceWidth || targetHeight < sourceHeight) return ScaleRule::Area;
  return IntegerScaling() ? ScaleRule::Nearest : ScaleRule::Smooth;
}

ScaleAxis MakeScaleAxis(int source, int target, ScaleRule rule) {
  ScaleAxis axis;
  axis.source = std::max(source, 0);
  axis.target = axis.source > 0 ? std::max(target, 0) : 0;
  axis.firstTap.push_back(0);
  if (axis.target == 0) return axis;
  if (rule == ScaleRule::Area || axis.target < axis.source) {
    AreaTaps(axis);
  } else if (rule == ScaleRule::Smooth) {
    WidenedTaps(axis);
  } else {
    for (int64_t i = 0; i < axis.target; ++i) {
      AddTap(axis, int(i * axis.source / axis.target), ScaleWeightOne);
      EndLine(axis);
    }
  }
  return axis;
}

void ScaleRegion(const RgbImage& image, const ScaleAxis& across, const ScaleAxis& down, int firstY, int endY,
                 int firstX, int endX, std::vector<uint32_t>& out) {
  out.clear();
  if (firstY >= endY || firstX >= endX) return;
  const size_t width = size_t(endX - firstX);
  out.resize(width * size_t(endY - firstY));
  // Each source row the region reads, scaled across once (in 256ths).
  const int rowFrom = down.From(firstY);
  int rowTo = rowFrom;
  for (int y = firstY; y < endY; ++y) rowTo = std::max(rowTo, down.To(y));
  std::vector<uint16_t> rows(size_t(rowTo - rowFrom) * width * 3);
  for (int sy = rowFrom; sy < rowTo; ++sy) {
    const uint8_t* in = image.rgb.data() + size_t(sy) * size_t(image.width) * 3;
    uint16_t* to = rows.data() + size_t(sy - rowFrom) * width * 3;
    for (int x = firstX; x < endX; ++x, to += 3) {
      const int first = across.firstTap[size_t(x)], last = across.firstTap[size_t(x) + 1];
      // Most lines of a widened picture take one dot whole.
      if (last == first + 1) {
        const uint8_t* p = in + size_t(across.line[size_t(first)]) * 3;
        to[0] = uint16_t(p[0] << 8), to[1] = uint16_t(p[1] << 8), to[2] = uint16_t(p[2] << 8);
        continue;
      }
      unsigned r = 0, g = 0, b = 0;
      for (int t = first; t < last; ++t) {
        const uint8_t* p = in + size_t(across.line[size_t(t)]) * 3;
        const unsigned w = across.weight[size_t(t)];
        r += p[0] * w;
        g += p[1] * w;
        b += p[2] * w;
      }
      to[0] = uint16_t(r), to[1] = uint16_t(g), to[2] = uint16_t(b);
    }
  }
  constexpr unsigned Whole = ScaleWeightOne * ScaleWeightOne, Half = Whole / 2;
  uint32_t* to = out.data();
  for (int y = firstY; y < endY; ++y) {
    const int first = down.firstTap[size_t(y)], last = down.firstTap[size_t(y) + 1];
    if (last == first + 1) {
      const uint16_t* p = rows.data() + size_t(down.line[size_t(first)] - rowFrom) * width * 3;
      for (size_t x = 0; x < width; ++x, p += 3)
        *to++ =
            (uint32_t((p[0] + 128u) >> 8) << 16) | (uint32_t((p[1] + 128u) >> 8) << 8) | ((p[2] + 128u) >> 8);
      continue;
    }
    for (size_t x = 0; x < width; ++x) {
      unsigned r = 0, g = 0, b = 0;
      for (int t = first; t < last; ++t) {
        const uint16_t* p = rows.data() + (size_t(down.line[size_t(t)] - rowFrom) * width + x) * 3;
        const unsigned w = down.weight[size_t(t)];
        r += p[0] * w;
        g += p[1] * w;
        b += p[2] * w;
      }
      *to++ = (((r + Half) / Whole) << 16) | (((g + Half) / Whole) << 8) | ((b + Half) / Whole);
    }
  }
}
