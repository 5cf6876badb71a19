"""The pictures outside the game's own palette rules: the inventory
showcase's mascot (pastel, on purpose) and the application icon."""

import math

from paperlib import (Canvas, path, poly, smooth, stroke, circle, ellipse, rect, group, mix, ellipse_pts,
                      NIGHT, NIGHT2, RED, RED_DK, GOLD, GREY, PAPER, PAPER_HI, PAPER_DK, INK_DK)

# ------------------------------------------------------------ 小桃的背包

PINK = "#f6a7b5"
PINK_DK = "#e98a9d"
PINK_HI = "#fcd3da"
MINT = "#86c6a7"
MINT_DK = "#68ad8d"
CREAM = "#fff4e2"
LINE = "#b86a7c"
EYE = "#5a3844"
STAR = "#f4c95d"
SKY = "#a9cce5"
LILAC = "#dca7d8"


def _star(cx, cy, r, col, rot=0):
    pts = []
    for k in range(10):
        a = math.radians(rot - 90 + k * 36)
        rr = r if k % 2 == 0 else r * 0.48
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return path(smooth(pts, tension=0.35), col)


def _heart(cx, cy, s, col):
    return path("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        cx, cy + s * 0.9, cx - s * 1.4, cy, cx - s * 0.7, cy - s * 1.0, cx, cy - s * 0.35,
        cx + s * 0.7, cy - s * 1.0, cx + s * 1.4, cy, cx, cy + s * 0.9), col)


def mascot():
    c = Canvas(512, 512, seed=707, prefix="ms", scale=1.0)
    o = []
    ol = 'stroke="%s" stroke-width="7" stroke-linejoin="round"' % LINE
    # soft ground shadow
    o.append(ellipse(256, 462, 150, 18, c.radial([(0, "#b07a8a", .35), (1, "#b07a8a", 0)])))
    # the backpack, worn on her back and peeking out on both sides
    o.append(path("M330 168 Q446 160 462 248 L468 372 Q468 424 408 428 L300 428 Z", MINT, ol))
    o.append(path("M150 210 Q104 230 104 300 L106 372 Q110 414 160 418 L200 418 Z", MINT_DK, ol))
    o.append(path("M352 176 Q440 176 452 246 Q404 266 366 250 Z", mix(MINT, CREAM, .35), ol))
    o.append(path("M404 296 L462 296 L462 378 Q462 404 436 404 L404 404 Z", mix(MINT, CREAM, .2), ol))
    o.append(_star(434, 350, 17, STAR, 8))
    o.append(circle(420, 254, 9, STAR, ol))
    # round peach body with a soft cleft at the top
    body = "M256 138 C190 112 104 160 108 280 C112 388 186 440 256 440 C326 440 402 388 404 280 C408 160 322 112 256 138 Z"
    o.append(path(body, c.radial([(0, PINK_HI, 1), (0.55, PINK, 1), (1, PINK_DK, 1)], cx=0.4, cy=0.35, r=0.75), ol))
    o.append(path("M256 140 Q240 190 250 236", "none", 'stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.6"' % LINE))
    o.append(ellipse(186, 200, 34, 20, "#ffffff", 'opacity="0.55" transform="rotate(-30 186 200)"'))
    # leaves on top
    o.append(path("M256 142 Q226 86 170 90 Q196 144 256 142 Z", MINT, ol))
    o.append(path("M258 142 Q292 84 346 100 Q314 150 258 142 Z", mix(MINT, CREAM, .15), ol))
    o.append(stroke("M256 142 Q252 124 246 112", LINE, 5))
    # backpack straps over her shoulders
    o.append(path("M346 164 Q382 250 368 360 L386 364 Q400 250 364 160 Z", MINT_DK, ol))
    o.append(path("M150 200 Q120 270 140 356 L124 362 Q100 270 134 194 Z", MINT_DK, ol))
    o.append(circle(378, 300, 8, CREAM, ol))
    # face: big shiny eyes, blush, a small open smile
    for ex in (200, 302):
        o.append(ellipse(ex, 286, 25, 30, EYE))
        o.append(circle(ex - 8, 274, 9, "#ffffff"))
        o.append(circle(ex + 9, 298, 4.5, "#ffffff"))
    o.append(ellipse(170, 328, 24, 13, "#f2849a", 'opacity="0.7"'))
    o.append(ellipse(334, 328, 24, 13, "#f2849a", 'opacity="0.7"'))
    o.append(path("M236 318 Q251 344 268 318 Q252 326 236 318 Z", "#d9566f",
                  'stroke="%s" stroke-width="5" stroke-linejoin="round"' % EYE))
    # arms: one waving
    o.append(path("M118 276 Q76 236 86 206 Q104 196 122 226 Q132 244 136 262 Z", PINK, ol))
    o.append(path("M392 300 Q428 320 420 346 Q404 356 388 334 Z", PINK_DK, ol))
    # feet
    o.append(ellipse(206, 442, 34, 18, PINK_DK, ol))
    o.append(ellipse(306, 442, 34, 18, PINK_DK, ol))
    # sparkles and hearts around her
    o.append(_star(86, 120, 22, STAR, 10))
    o.append(_star(446, 118, 14, SKY, -6))
    o.append(_star(466, 420, 12, STAR))
    o.append(_heart(62, 356, 16, LILAC))
    o.append(_heart(430, 60, 12, PINK_DK))
    o.append(circle(120, 64, 6, SKY))
    o.append(circle(40, 250, 5, STAR))
    c.add("".join(o))
    return c.svg(grain=0)


# ------------------------------------------------------------ app icon

# 禁 in brush strokes on a 100-unit square; drawn, not typeset, so the icon
# needs no font wherever it is shown.
JIN = [
    "M8 17 L44 15", "M26 4 L26 50", "M25 21 Q18 35 5 45", "M29 27 L40 37",
    "M54 16 L95 14", "M74 4 L74 50", "M73 21 Q64 37 51 47", "M76 21 Q84 37 97 45",
    "M30 60 L70 58", "M12 74 L88 72", "M50 74 L50 93 Q50 99 42 95", "M32 82 L19 93", "M68 82 L81 93",
]


def jin(x, y, size, col, width=9):
    k = size / 100.0
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (
        x, y, k, "".join(stroke(d, col, width) for d in JIN))


def app_icon():
    """Grey paper lantern with a red 禁, lit from within. Plain SVG (no
    filters) so any icon renderer draws it as the PNG shows."""
    c = Canvas(256, 256, seed=808, prefix="ic")
    o = []
    o.append(rect(8, 8, 240, 240, c.linear([(0, "#262634", 1), (1, NIGHT, 1)]), rx=46))
    o.append(circle(128, 140, 112, c.radial([(0, GOLD, .45), (0.6, GOLD, .1), (1, GOLD, 0)])))
    # hanger and caps
    o.append(rect(124, 8, 8, 30, INK_DK))
    o.append(rect(96, 34, 64, 16, RED_DK, rx=4))
    o.append(rect(96, 212, 64, 14, RED_DK, rx=4))
    # body: grey paper, bright where the flame is behind it
    o.append(ellipse(128, 131, 90, 84, c.radial([(0, "#f1e6cf", 1), (0.55, "#b9b2ab", 1), (1, "#6f6a72", 1)],
                                                  cx=0.5, cy=0.5, r=0.55)))
    for k in (-0.66, -0.33, 0, 0.33, 0.66):
        x = 128 + k * 90
        o.append(path("M%s 50 Q%s 131 %s 212" % (128 + k * 40, x + k * 20, 128 + k * 40), "none",
                      'stroke="#5d5862" stroke-width="3" opacity="0.45"'))
    o.append(path("M38 131 Q128 122 218 131", "none", 'stroke="#5d5862" stroke-width="3" opacity="0.35"'))
    o.append(jin(80, 84, 96, RED, 11))
    # tassel
    o.append(rect(125, 226, 6, 10, RED_DK))
    o.append(path("M116 236 L140 236 L144 252 L112 252 Z", RED))
    c.add("".join(o))
    return c.svg(grain=0)
