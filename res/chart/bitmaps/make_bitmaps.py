#!/usr/bin/env python3
"""Writes the chart engine's bitmap resources as uncompressed BMP files into this folder.

Run it by hand after changing a picture; the BMP files it writes are kept in the tree.
  21557  8 x 8 one-pixel checkerboard, white at (0, 0)        (lightening roofs)
  21558  8 x 8 one black pixel in four                         (lightening tops)
  21559  8 x 8 the same pattern                                (darkening fronts and sides)
  21561  8 x 8 one-pixel checkerboard, white at (0, 0)        (shadows, darkening)
  21560  48 x 48, 16 colours: the picture of a display without data
  21609  64 x 64, 16 colours: a grey picture split by a white crack (unreadable image file)
"""
import os
import struct

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)

# The 16 colours of the 4-bit pictures: the classic VGA order, so any viewer shows them alike.
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
K_BLACK, K_SILVER, K_GREY, K_WHITE, K_NAVY = 0, 7, 8, 15, 4


def bmp(width, height, bits, palette, pixel):
    """A bottom-up BMP; pixel(x, y) gives the palette index of the pixel at (x, y), y down."""
    row_bits = width * bits
    stride = ((row_bits + 31) // 32) * 4
    rows = []
    for y in range(height - 1, -1, -1):
        acc = 0
        nbits = 0
        out = bytearray()
        for x in range(width):
            acc = (acc << bits) | pixel(x, y)
            nbits += bits
            if nbits == 8:
                out.append(acc)
                acc, nbits = 0, 0
        if nbits:
            out.append(acc << (8 - nbits))
        out.extend(b"\0" * (stride - len(out)))
        rows.append(bytes(out))
    data = b"".join(rows)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(pal)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 2835, 2835,
                       len(palette), len(palette))
    head = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    return head + info + pal + data


def checker_white_origin(x, y):
    return 1 if (x + y) % 2 == 0 else 0


def one_in_four(x, y):
    black = (x in (2, 6)) if y % 2 == 0 else (x in (0, 4))
    return 0 if black else 1


def no_data_picture(x, y):
    # A silver page with a dark frame, a navy baseline and three empty bar outlines.
    if x in (0, 47) or y in (0, 47):
        return K_GREY
    if y == 40 and 6 <= x <= 41:
        return K_NAVY
    for left, top in ((10, 24), (20, 14), (30, 30)):
        right = left + 7
        if top <= y <= 40 and left <= x <= right and (x in (left, right) or y == top):
            return K_GREY
    return K_SILVER


def cracked_picture(x, y):
    # A grey field with a lighter upper-left half, split top to bottom by a jagged white crack.
    t = y % 16
    crack_x = 27 + (t if t < 8 else 16 - t)
    if crack_x <= x <= crack_x + 1:
        return K_WHITE
    if x in (0, 63) or y in (0, 63):
        return K_BLACK
    return K_SILVER if x + y < 64 else K_GREY


PICTURES = {
    21557: (8, 8, 1, [BLACK, WHITE], checker_white_origin),
    21558: (8, 8, 1, [BLACK, WHITE], one_in_four),
    21559: (8, 8, 1, [BLACK, WHITE], one_in_four),
    21561: (8, 8, 1, [BLACK, WHITE], checker_white_origin),
    21560: (48, 48, 4, PALETTE16, no_data_picture),
    21609: (64, 64, 4, PALETTE16, cracked_picture),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for ident, (w, h, bits, palette, pixel) in sorted(PICTURES.items()):
        with open(os.path.join(here, "%d.bmp" % ident), "wb") as f:
            f.write(bmp(w, h, bits, palette, pixel))


if __name__ == "__main__":
    main()
