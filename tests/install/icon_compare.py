#!/usr/bin/python3
"""The scalable icon, rendered at 256 px, against the 256 px PNG icon: both
are drawn from the same run, so they must look alike.
   icon_compare.py RENDERED.png ICON.png
Prints the mean difference per colour channel (0 to 255) and the share of
the PNG's lit pixels that the rendering lights too, at half their
brightness at least, there or one pixel away (a smooth rendering spreads a
line over the pixels the PNG's brightest-pixel scaling gives it whole);
fails when the first is above 3 or the second below 0.98."""
import sys

from PIL import Image


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an RGB or RGBA PNG."""
    image = Image.open(path)
    assert image.format == "PNG" and image.mode in ("RGB", "RGBA"), path + ": not an RGB(A) PNG"
    pixels = image.convert("RGB").load()
    return image.width, image.height, [[pixels[x, y] for x in range(image.width)] for y in range(image.height)]


def main():
    rendered, icon = read_png(sys.argv[1]), read_png(sys.argv[2])
    if rendered[:2] != icon[:2]:
        print("the sizes differ: %sx%s and %sx%s" % (rendered[:2] + icon[:2]))
        return 1
    width, height = icon[:2]
    a_rows, b_rows = rendered[2], icon[2]
    total, lit, kept = 0, 0, 0
    for y in range(height):
        for x in range(width):
            a, b = a_rows[y][x], b_rows[y][x]
            total += sum(abs(p - q) for p, q in zip(a, b))
            if sum(b) == 0:
                continue
            lit += 1
            near = max(sum(a_rows[v][u]) for v in range(max(0, y - 1), min(height, y + 2))
                       for u in range(max(0, x - 1), min(width, x + 2)))
            kept += 2 * near >= sum(b)
    mean = total / (width * height * 3)
    share = kept / lit if lit else 1
    print("mean difference %.2f per channel; %.3f of the %d lit pixels kept" % (mean, share, lit))
    return 0 if mean <= 3 and share >= 0.98 else 1


if __name__ == "__main__":
    sys.exit(main())
