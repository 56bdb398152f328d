#!/usr/bin/python3
"""Compares the picture in a screenshot of the X display (XWD) with the
program's own picture of its framebuffer (the PNG of Ctrl+F5):
  compare_picture.py SHOT.xwd FRAME.png X Y WIDTH HEIGHT
The screenshot's rectangle (X, Y, WIDTH, HEIGHT), give or take the window's
borders (a few pixels either way), must show the framebuffer scaled to that size: exit 0 when all but a few pixels match within the
rounding of sixel's percentages, 1 when not (with the numbers), 2 on a bad file."""
import struct, sys

from PIL import Image


def read_xwd(path):
    data = open(path, 'rb').read()
    f = struct.unpack('>25I', data[:100])
    header, width, height, order, bpp, stride, ncolours = f[0], f[4], f[5], f[7], f[11], f[12], f[19]
    masks = f[14:17]
    if bpp != 32:
        sys.exit(2)
    start = header + ncolours * 12
    shifts = [(m & -m).bit_length() - 1 for m in masks]

    def pixel(x, y):
        p = data[start + y * stride + x * 4:start + y * stride + x * 4 + 4]
        v = struct.unpack('>I' if order == 1 else '<I', p)[0]
        return tuple((v & m) >> s for m, s in zip(masks, shifts))
    return width, height, pixel


def read_png(path):
    try:
        image = Image.open(path)
        if image.mode != 'RGB':
            sys.exit(2)
        pixels = image.load()
    except OSError:
        sys.exit(2)
    return image.width, image.height, lambda x, y: pixels[x, y]


def main():
    shot, frame = sys.argv[1], sys.argv[2]
    x0, y0, width, height = map(int, sys.argv[3:7])
    _, _, shown = read_xwd(shot)
    fw, fh, framed = read_png(frame)

    def differ(x, y, dx, dy):
        want = framed(x * fw // width, y * fh // height)
        return any(abs(a - b) > 4 for a, b in zip(want, shown(dx + x, dy + y)))
    # Where the borders put it: the place that a sample of the pixels fits best.
    sample = [(x, y) for y in range(0, height, 7) for x in range(0, width, 7)]
    _, x0, y0 = min((sum(differ(x, y, x0 + dx, y0 + dy) for x, y in sample), x0 + dx, y0 + dy)
                    for dx in range(-3, 4) for dy in range(-3, 4) if x0 + dx >= 0 and y0 + dy >= 0)
    wrong = 0
    for y in range(height):
        for x in range(width):
            wrong += differ(x, y, x0, y0)
    share = wrong / (width * height)
    print('at %d,%d: %d of %d pixels differ (%.3f %%)' % (x0, y0, wrong, width * height, 100 * share))
    sys.exit(0 if share < 0.005 else 1)


main()
