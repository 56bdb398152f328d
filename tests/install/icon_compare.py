#!/usr/bin/python3
"""The scalable icon, rendered at 256 px, against the 256 px PNG icon: both
are drawn from the same run, so they must look alike.
   icon_compare.py RENDERED.png ICON.png
Prints the mean difference per colour channel (0 to 255) and the share of
the PNG's lit pixels that the rendering lights too, at half their
brightness at least, there or one pixel away (a smooth rendering spreads a
line over the pixels the PNG's brightest-pixel scaling gives it whole);
fails when the first is above 3 or the second below 0.98."""
import struct
import sys
import zlib


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG"
    pos, chunks, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, path + ": not 8-bit RGB(A)"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(chunks)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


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
