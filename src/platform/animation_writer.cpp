// Writing animations: frames are held back one step, so that a frame's time
// is known before it is written and a screen that comes back unchanged only
// lengthens the frame before it.
#include "platform/animation_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/palette.h"
#include "platform/screenshot.h"

namespace {

// The colour of a GIF's pixel that a frame leaves as it was.
constexpr uint8_t Unchanged = 16;

struct HeldFrame {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width x height, Unchanged where it stays
  int64_t units = 0;            // how long it stands, in the format's units
  bool first = false;
};

}  // namespace

struct AnimationFile {
  bool gif = false;
  std::string path;
  FILE* png = nullptr;
  GifFileType* gifFile = nullptr;
  std::string error;
  long frameCountAt = 0;  // where the APNG's frame count is, to be filled in at the end
  uint32_t sequence = 0;
  int frames = 0;
  // What a viewer shows after the frames written and the one held.
  std::vector<uint8_t> shown;
  bool holding = false;
  HeldFrame held;
  // The last canvas given, and since when.
  bool pendingSet = false;
  std::vector<uint8_t> pending;
  double pendingMs = 0;
};

namespace {

double UnitMs(const AnimationFile& file) { return file.gif ? 10.0 : 1.0; }

int64_t Units(const AnimationFile& file, double ms) { return int64_t(std::llround(ms / UnitMs(file))); }

void Fail(AnimationFile& file, const std::string& what) {
  if (file.error.empty()) file.error = what;
}

// ---- APNG ----

void Put32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(value >> shift));
}

void Put16(std::vector<uint8_t>& bytes, uint32_t value) {
  bytes.push_back(uint8_t(value >> 8));
  bytes.push_back(uint8_t(value));
}

void WriteChunk(AnimationFile& file, const char type[4], const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk;
  Put32(chunk, uint32_t(data.size()));
  chunk.insert(chunk.end(), type, type + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  Put32(chunk, uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))));
  if (std::fwrite(chunk.data(), 1, chunk.size(), file.png) != chunk.size()) Fail(file, std::strerror(errno));
}

// The acTL chunk's data: the frame count, and 0 for played over and over.
std::vector<uint8_t> AnimationControl(int frames) {
  std::vector<uint8_t> control;
  Put32(control, uint32_t(frames));
  Put32(control, 0);
  return control;
}

bool StartPng(AnimationFile& file) {
  static const uint8_t Signature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
  if (std::fwrite(Signature, 1, 8, file.png) != 8) return false;
  std::vector<uint8_t> header;
  Put32(header, AnimationWidth);
  Put32(header, AnimationHeight);
  // Eight bits a pixel in a palette: the 16 colours and the transparent one.
  header.insert(header.end(), {8, 3, 0, 0, 0});
  WriteChunk(file, "IHDR", header);
  file.frameCountAt = std::ftell(file.png);
  WriteChunk(file, "acTL", AnimationControl(0));  // the frames, filled in at the end
  std::vector<uint8_t> palette;
  for (const Rgb& colour : PcPalette) palette.insert(palette.end(), {colour.r, colour.g, colour.b});
  WriteChunk(file, "PLTE", palette);
  return file.error.empty();
}

void WritePngFrame(AnimationFile& file, const HeldFrame& frame) {
  std::vector<uint8_t> control;
  Put32(control, file.sequence++);
  Put32(control, uint32_t(frame.width));
  Put32(control, uint32_t(frame.height));
  Put32(control, uint32_t(frame.x));
  Put32(control, uint32_t(frame.y));
  // Milliseconds while they fit in 16 bits; beyond, hundredths of a second.
  const bool inMs = frame.units <= 65535;
  Put16(control, uint32_t(inMs ? frame.units : std::min<int64_t>(65535, (frame.units + 5) / 10)));
  Put16(control, inMs ? 1000 : 100);
  // Left standing, and put in place of what was there: the rectangle holds
  // every pixel (decoders differ on a palette's transparency over a frame).
  control.push_back(0);
  control.push_back(0);
  WriteChunk(file, "fcTL", control);
  // Rows without a filter: the runs of unchanged pixels compress best as they are.
  std::vector<uint8_t> raw;
  raw.reserve(size_t(frame.height) * size_t(frame.width + 1));
  for (int y = 0; y < frame.height; ++y) {
    raw.push_back(0);
    const uint8_t* row = &frame.pixels[size_t(y) * size_t(frame.width)];
    raw.insert(raw.end(), row, row + frame.width);
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::vector<uint8_t> data;
  data.reserve(4 + size);
  if (!frame.first) Put32(data, file.sequence++);
  const size_t head = data.size();
  data.resize(head + size);
  if (compress2(data.data() + head, &size, raw.data(), uLong(raw.size()), 6) != Z_OK) {
    Fail(file, "cannot compress a frame");
    return;
  }
  data.resize(head + size);
  WriteChunk(file, frame.first ? "IDAT" : "fdAT", data);
}

bool EndPng(AnimationFile& file) {
  WriteChunk(file, "IEND", {});
  // The frame count, now known: the chunk written again in its place.
  if (std::fseek(file.png, file.frameCountAt, SEEK_SET) == 0)
    WriteChunk(file, "acTL", AnimationControl(file.frames));
  else Fail(file, std::strerror(errno));
  const bool closed = std::fclose(file.png) == 0;
  file.png = nullptr;
  if (!closed) Fail(file, std::strerror(errno));
  return file.error.empty();
}

// ---- GIF ----

bool StartGif(AnimationFile& file) {
  GifColorType colours[32] = {};
  for (int i = 0; i < 16; ++i) colours[i] = GifColorType{PcPalette[i].r, PcPalette[i].g, PcPalette[i].b};
  ColorMapObject* map = GifMakeMapObject(32, colours);
  if (!map) return false;
  const bool started = EGifPutScreenDesc(file.gifFile, AnimationWidth, AnimationHeight, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  EGifSetGifVersion(file.gifFile, true);
  // Played over and over, as the APNG is.
  static const uint8_t Loop[3] = {1, 0, 0};
  return started && EGifPutExtensionLeader(file.gifFile, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(file.gifFile, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(file.gifFile, 3, Loop) == GIF_OK &&
         EGifPutExtensionTrailer(file.gifFile) == GIF_OK;
}

void WriteGifFrame(AnimationFile& file, HeldFrame& frame) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = int(std::min<int64_t>(frame.units, 65535));
  control.TransparentColor = frame.first ? NO_TRANSPARENT_COLOR : Unchanged;
  GifByteType block[4];
  EGifGCBToExtension(&control, block);
  bool written =
      EGifPutExtension(file.gifFile, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK &&
      EGifPutImageDesc(file.gifFile, frame.x, frame.y, frame.width, frame.height, false, nullptr) == GIF_OK;
  for (int y = 0; written && y < frame.height; ++y)
    written =
        EGifPutLine(file.gifFile, &frame.pixels[size_t(y) * size_t(frame.width)], frame.width) == GIF_OK;
  if (!written) Fail(file, GifErrorString(file.gifFile->Error));
}

// ---- Frames ----

void WriteHeld(AnimationFile& file) {
  if (!file.holding) return;
  if (file.gif) WriteGifFrame(file, file.held);
  else WritePngFrame(file, file.held);
  ++file.frames;
  file.holding = false;
}

// The canvas shown for `units`: written as what changed from what is shown.
void Emit(AnimationFile& file, const std::vector<uint8_t>& canvas, int64_t units) {
  if (units <= 0) return;  // shorter than the format can tell: the next frame covers it
  if (file.holding && canvas == file.shown) {
    file.held.units += units;
    return;
  }
  WriteHeld(file);
  HeldFrame& frame = file.held;
  frame = HeldFrame{};
  frame.units = units;
  frame.first = file.shown.empty();
  int left = 0, top = 0, right = AnimationWidth - 1, bottom = AnimationHeight - 1;
  if (!frame.first) {
    left = AnimationWidth, top = AnimationHeight, right = -1, bottom = -1;
    for (int y = 0; y < AnimationHeight; ++y) {
      const uint8_t* now = &canvas[size_t(y) * AnimationWidth];
      const uint8_t* before = &file.shown[size_t(y) * AnimationWidth];
      if (std::memcmp(now, before, AnimationWidth) == 0) continue;
      top = std::min(top, y);
      bottom = y;
      int x = 0;
      while (now[x] == before[x]) ++x;
      left = std::min(left, x);
      x = AnimationWidth - 1;
      while (now[x] == before[x]) --x;
      right = std::max(right, x);
    }
  }
  frame.x = left, frame.y = top, frame.width = right - left + 1, frame.height = bottom - top + 1;
  frame.pixels.resize(size_t(frame.width) * size_t(frame.height));
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const size_t at = size_t(top + y) * AnimationWidth + size_t(left + x);
      // The GIF leaves an unchanged pixel transparent, which its decoders all
      // show alike and which packs a little better.
      frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)] =
          file.gif && !frame.first && canvas[at] == file.shown[at] ? Unchanged : canvas[at];
    }
  file.shown = canvas;
  file.holding = true;
}

}  // namespace

AnimationFile* OpenAnimation(const std::string& path, std::string& error) {
  auto* file = new AnimationFile;
  file->path = path;
  file->gif = path.size() >= 4 && path.compare(path.size() - 4, 4, ".gif") == 0;
  bool started = false;
  if (file->gif) {
    int code = 0;
    // giflib would create the file for its owner alone; an animation is
    // made to be shared, so it gets the mode any new file gets.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    file->gifFile = fd >= 0 ? EGifOpenFileHandle(fd, &code) : nullptr;
    if (!file->gifFile) {
      error = "cannot create " + path + ": " + (fd < 0 ? std::strerror(errno) : GifErrorString(code));
      if (fd >= 0) close(fd);
      delete file;
      return nullptr;
    }
    started = StartGif(*file);
  } else {
    file->png = std::fopen(path.c_str(), "wb");
    if (!file->png) {
      error = "cannot create " + path + ": " + std::strerror(errno);
      delete file;
      return nullptr;
    }
    started = StartPng(*file);
  }
  if (!started) {
    std::string ignored;
    FinishAnimation(file, 0, ignored);
    error = "cannot write " + path;
    return nullptr;
  }
  return file;
}

bool AddAnimationFrame(AnimationFile* file, const AnimationCanvas& canvas, double atMs) {
  if (file->pendingSet && canvas.pixels == file->pending) return file->error.empty();
  if (file->pendingSet) Emit(*file, file->pending, Units(*file, atMs) - Units(*file, file->pendingMs));
  file->pending = canvas.pixels;
  file->pendingMs = atMs;
  file->pendingSet = true;
  return file->error.empty();
}

bool FinishAnimation(AnimationFile* file, double endMs, std::string& error) {
  if (file->pendingSet)
    Emit(*file, file->pending, std::max<int64_t>(1, Units(*file, endMs) - Units(*file, file->pendingMs)));
  WriteHeld(*file);
  if (file->frames == 0) Fail(*file, "there was nothing to show");
  bool closed = true;
  if (file->png) closed = EndPng(*file);
  if (file->gifFile) {
    int code = 0;
    if (EGifCloseFile(file->gifFile, &code) != GIF_OK) Fail(*file, GifErrorString(code));
  }
  const bool written = closed && file->error.empty();
  if (!written) error = "cannot write " + file->path + ": " + file->error;
  delete file;
  return written;
}

int AnimationFrames(const AnimationFile* file) {
  const bool pendingIsNew = file->pendingSet && !(file->holding && file->pending == file->shown);
  return file->frames + (file->holding ? 1 : 0) + (pendingIsNew ? 1 : 0);
}

const AnimationCalls LinkedAnimationCalls = {OpenAnimation, AddAnimationFrame, FinishAnimation,
                                             AnimationFrames, NextScreenshotName};
