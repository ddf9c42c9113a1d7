#!/usr/bin/env python3
"""Draws the numerals 0-9 into the digit cells of content/puppets/test_body.png.

The digit node of the test puppet picks the cells "ascii_16x16_0" .. "ascii_16x16_9": 16 x 16 pixels
each, in one row from (0, 192) (pixels from the top-left). The script keeps every other pixel of
the texture, so it can be run again on its own output. Standard library only.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from pngrgba import read_png, write_png  # noqa: E402

PNG = os.path.join(HERE, "..", "..", "content", "puppets", "test_body.png")

# 5 x 7 numerals, one string a row, "#" set.
DIGITS = {
    "0": [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    "1": ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "2": [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    "3": ["#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "],
    "4": ["   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "],
    "5": ["#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "],
    "6": ["  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "],
    "7": ["#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "],
    "8": [" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "],
    "9": [" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "],
}


def main():
    width, height, px = read_png(PNG)

    def put(x, y, rgba):
        at = (y * width + x) * 4
        px[at:at + 4] = bytes(rgba)

    for n in range(10):
        x0, y0 = n * 16, 192
        for y in range(16):  # a dark cell, so the numeral reads against any background
            for x in range(16):
                put(x0 + x, y0 + y, (40, 40, 48, 255))
        for gy, line in enumerate(DIGITS[str(n)]):
            for gx, ch in enumerate(line):
                if ch != "#":
                    continue
                for dy in range(2):  # 2x scale: a 10 x 14 numeral centred in the cell
                    for dx in range(2):
                        put(x0 + 3 + gx * 2 + dx, y0 + 1 + gy * 2 + dy, (255, 255, 255, 255))
    write_png(PNG, width, height, px)


if __name__ == "__main__":
    main()
