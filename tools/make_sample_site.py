#!/usr/bin/env python3
"""Writes the sample site of examples/: a hill over a soft-rock layer with a
level platform cut into it, on a grid of 40 x 40 points 10 m apart, as a
grid-point CSV (sample_site_grid.csv), and the two carry-out blocks that
take the cut the site cannot use (sample_site_carry_out.csv). Both files
are CP932 with CR LF line ends, as Brasko reads and writes them.

    python3 tools/make_sample_site.py [examples folder]

The output is fully determined by this script; run it again after a change
and commit both the script and the files.
"""
import math
import os
import sys

SIZE = 40              # grid points along I and along J (1..SIZE)
SPACING = 10.0         # metres between grid points (the default mesh width)
PLATFORM = 108.0       # plan height of the platform
PLATFORM_FROM, PLATFORM_TO = 13, 28  # the platform's square, in grid numbers
CUT_SLOPE = 1.5        # horizontal metres per metre of height, cut side
FILL_SLOPE = 1.8       # the same on the fill side
TOPSOIL = 0.3          # topsoil thickness everywhere
SURPLUS = 60084.2      # converted cut less fill, as Brasko computes it (表示 > 総括表)

COLUMNS = ["Ｉ", "Ｊ", "計 画 高", "地 盤 高", "軟 岩 Ⅰ", "軟 岩 Ⅱ", "中 硬 岩", "硬    岩",
           "予 備 １", "予 備 ２", "予 備 ３", "予 備 ４", "予 備 ５", "予 備 ６", "表 土 厚",
           "構造残土", "踏込沈下", "圧密沈下"]


def ground(i, j):
    """A round hill of 18 m on ground that falls gently toward I = 1."""
    r2 = (i - 21.0) ** 2 + (j - 19.0) ** 2
    return 96.0 + 0.08 * i + 18.0 * math.exp(-r2 / (2 * 8.0 ** 2))


def rock(i, j):
    """The soft-rock surface: a lower, flatter hill under the ground."""
    r2 = (i - 20.0) ** 2 + (j - 20.0) ** 2
    return min(ground(i, j) - 2.0, 93.0 + 0.05 * j + 12.0 * math.exp(-r2 / (2 * 9.0 ** 2)))


def plan(i, j):
    """The platform, and slopes back to the ground around it."""
    di = max(PLATFORM_FROM - i, 0, i - PLATFORM_TO)
    dj = max(PLATFORM_FROM - j, 0, j - PLATFORM_TO)
    d = math.hypot(di, dj) * SPACING
    g = ground(i, j)
    if g >= PLATFORM:
        return min(g, PLATFORM + d / CUT_SLOPE)
    return max(g, PLATFORM - d / FILL_SLOPE)


def write(path, lines):
    with open(path, "wb") as f:
        for line in lines:
            f.write(line.encode("cp932") + b"\r\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "examples")
    grid = ['"格子点標高リスト"', ",".join('"%s"' % c for c in COLUMNS)]
    for i in range(1, SIZE + 1):
        for j in range(1, SIZE + 1):
            heights = [plan(i, j), ground(i, j), rock(i, j)] + [0.0] * 9 + [TOPSOIL] + [0.0] * 3
            grid.append("%d,%d," % (i, j) + ",".join("%.3f" % h for h in heights))
    write(os.path.join(folder, "sample_site_grid.csv"), grid)

    # The platform is cut out of the hill: with the template's conditions
    # (soil only, change rate C 0.90) the site has SURPLUS m3 of converted
    # cut more than its fill. It leaves by two carry-out blocks beside the
    # site (X along J, Y along I, in metres): the fill a neighbouring site
    # to the south needs, and the disposal site to the north the rest, so
    # that the automatic haul leaves no surplus.
    south = 20000.0
    carry = ['"搬出ブロック一覧表"', '"工区","No","土量","Ｘ","Ｙ","Ｚ","名称"',
             '0,1,%.1f,450.000,150.000,100.000,"残土処分場"' % (SURPLUS - south),
             '0,2,%.1f,-50.000,250.000,98.000,"南側造成地"' % south]
    write(os.path.join(folder, "sample_site_carry_out.csv"), carry)


if __name__ == "__main__":
    main()
