"""The eight places, one 444x444 cell each, in map order.

The game crops a cell to a wide, short strip through its middle, so every
scene keeps the thing that names it in the band between y=150 and y=300 and
lays it out sideways; the top and bottom only carry mood.
"""

import math

from paperlib import (Canvas, cut, path, poly, smooth, stroke, circle, ellipse, rect, group, mix, glow, vignette,
                      ellipse_pts, rot_pts, rect_pts, effigy, person, stone, fog, talisman, lantern, window_lattice,
                      teeth, wave_band, scallop_band, cloud_scroll, text,
                      NIGHT, NIGHT2, NIGHT3, RED, RED_DK, OLIVE, OLIVE_DK, OCHRE, GOLD, DUSK, DUSK_DK, PAPER,
                      PAPER_HI, PAPER_DK, PAPER_SH, INK, INK_DK, GREY, GREY_DK)

S = 444
WALL = "#23232f"
WALL_DK = "#1b1b25"
FLOOR = "#1a1a23"


def _bg(c, top, bottom):
    return rect(0, 0, S, S, c.linear([(0, top, 1), (1, bottom, 1)]))


def _floor(c, y, col=FLOOR, edge=None):
    out = [rect(0, y, S, S - y, col)]
    out.append(rect(0, y, S, 3, edge or mix(col, PAPER, .08)))
    return "".join(out)


def _ash(c, n, x0=0, y0=0, x1=S, y1=S, col=PAPER, op=0.5, r=1.6):
    out = []
    for _ in range(n):
        x, y = c.rng.uniform(x0, x1), c.rng.uniform(y0, y1)
        rr = c.rng.uniform(r * 0.5, r * 1.4)
        pts = ellipse_pts(x, y, rr, rr * 0.6, 5, rot=c.rng.uniform(0, 3))
        out.append(path(poly(pts), col, 'opacity="%.2f"' % (op * c.rng.uniform(0.4, 1))))
    return "".join(out)


def _bed(c, x, y, w, frame=GREY_DK, sheet=PAPER_DK, blanket=OLIVE_DK, pillow=PAPER):
    """Iron bed seen side-on: barred head and foot, a thin mattress, a
    blanket folded the way the rules want it."""
    out = []
    hi = mix(frame, PAPER, .2)
    # head end: a frame of tube with three bars
    out.append(rect(x, y - 34, 5, 60, frame))
    out.append(rect(x, y - 34, 22, 4, frame))
    for k in (7, 13, 19):
        out.append(rect(x + k - 1, y - 31, 2.4, 22, frame))
    out.append(rect(x + 20, y - 34, 4, 26, frame))
    # foot end, lower
    out.append(rect(x + w - 5, y - 22, 5, 48, frame))
    out.append(rect(x + w - 19, y - 22, 19, 3.5, frame))
    out.append(rect(x + w - 12, y - 20, 2.4, 12, frame))
    out.append(rect(x, y - 34, 5, 2, hi))
    out.append(cut(c, [(x + 4, y - 10), (x + w - 4, y - 10), (x + w - 4, y), (x + 4, y)], sheet, .5, 8))
    out.append(cut(c, [(x + w * 0.45, y - 17), (x + w - 8, y - 15), (x + w - 6, y - 10), (x + w * 0.43, y - 10)],
                   blanket, .6, 7))
    out.append(rect(x + w * 0.45, y - 10, w * 0.5, 10, mix(blanket, NIGHT, .2)))
    out.append(cut(c, ellipse_pts(x + 32, y - 13, 10, 4.5, 12), pillow, .5, 5))
    out.append(rect(x, y, w, 4, frame))
    return "".join(out)


# --------------------------------------------------------------- 0 员工宿舍

def dorm(c):
    o = [_bg(c, "#1c1c27", "#262531")]
    # damp wall: vertical stains
    for i in range(9):
        x = 20 + i * 50 + c.rng.uniform(-10, 10)
        o.append(rect(x, 0, c.rng.uniform(6, 18), c.rng.uniform(180, 330), mix(WALL, OLIVE_DK, .35),
                      'opacity="0.35"'))
    # peeling paper sheets pasted on the wall, curling at the corners
    for x, y, r in ((46, 92, -4), (330, 84, 5), (380, 150, -7), (24, 170, 6)):
        p = rot_pts([(x, y), (x + 46, y + 2), (x + 44, y + 52), (x + 30, y + 62), (x + 2, y + 56)], x + 22, y + 30, r)
        o.append(group([cut(c, p, mix(PAPER_DK, WALL, .55), 1, 7)], c.shadow("soft")))
        o.append(path(poly([p[2], p[3], (p[2][0] - 8, p[2][1] + 4)]), mix(PAPER, WALL, .3)))
    o.append(_floor(c, 324, "#191922"))
    # the corridor lamp that never goes out: the only light
    lx, ly = 222, 178
    o.append(glow(c, lx, ly + 30, 260, GOLD, 0.62))
    o.append(stroke("M%s 0 L%s %s" % (lx, lx, ly - 14), INK_DK, 3))
    o.append(group([cut(c, [(lx - 20, ly - 14), (lx + 20, ly - 14), (lx + 13, ly - 4), (lx - 13, ly - 4)], INK_DK, .5, 5),
                    circle(lx, ly + 6, 12, PAPER_HI),
                    stroke("M%s %s Q%s %s %s %s" % (lx - 13, ly - 4, lx - 18, ly + 14, lx, ly + 22), INK_DK, 2.2),
                    stroke("M%s %s Q%s %s %s %s" % (lx + 13, ly - 4, lx + 18, ly + 14, lx, ly + 22), INK_DK, 2.2),
                    stroke("M%s %s L%s %s" % (lx, ly - 4, lx, ly + 22), INK_DK, 2)], c.shadow("soft")))
    # a pool of light on the floor
    o.append(ellipse(lx, 344, 170, 20, c.radial([(0, GOLD, .35), (1, GOLD, 0)])))
    # two rows of bunks, left and right of the lamp
    for bx in (8, 118, 262, 356):
        w = 84
        o.append(group([_bed(c, bx, 240, w), _bed(c, bx, 306, w, blanket=mix(OLIVE_DK, RED_DK, .4))], c.shadow("mid")))
        o.append(rect(bx, 196, 5, 114, GREY_DK))
        o.append(rect(bx + w - 5, 206, 5, 104, GREY_DK))
    # bed sixteen: the made-up extra bed nobody sleeps in, lit a little more
    o.append(group([cut(c, [(270, 220), (336, 222), (336, 232), (270, 232)], PAPER, .6, 6)], c.shadow("soft")))
    # paper shoes left in the corridor
    for sx in (206, 226):
        o.append(group([cut(c, [(sx, 334), (sx + 16, 332), (sx + 18, 340), (sx - 2, 341)], PAPER, .4, 4),
                        rect(sx + 3, 334, 8, 2, RED)], c.shadow("soft")))
    o.append(vignette(c, 0, 0, S, S, .8))
    return "".join(o)


# --------------------------------------------------------------- 1 纸人工坊

def workshop(c):
    o = [_bg(c, "#1d1b24", "#2a2430")]
    # paper strips hung up to dry along the back wall
    for i in range(14):
        x = 10 + i * 32
        h = c.rng.uniform(40, 90)
        o.append(cut(c, [(x, 0), (x + 18, 0), (x + 18, h), (x + 9, h + 8), (x, h)],
                     mix([PAPER_DK, RED, GOLD][i % 3], WALL, .6), .6, 8))
    lx, ly = 222, 96
    o.append(glow(c, lx, ly + 110, 260, GOLD, 0.42))
    o.append(stroke("M%s 0 L%s %s" % (lx, lx, ly), INK_DK, 3))
    o.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (lx - 30, ly + 14, lx - 10, ly, lx + 10, ly, lx + 30, ly + 14), INK_DK))
    o.append(ellipse(lx, ly + 15, 12, 4, PAPER_HI))
    # light cone falling on the rows
    o.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (lx - 28, ly + 16, lx + 28, ly + 16, lx + 150, 330, lx - 150, 330),
                  c.linear([(0, PAPER_HI, .18), (1, GOLD, 0)]), ""))
    o.append(_floor(c, 318, "#1a1820"))
    # back row of eyeless effigies, smaller and darker
    for i, x in enumerate((40, 110, 180, 264, 334, 404)):
        o.append(group([effigy(c, x, 262, 104, robe=mix([RED, OLIVE, DUSK][i % 3], NIGHT, .45),
                               trim=mix(GOLD, NIGHT, .45), face=mix(PAPER, NIGHT, .35), hair=INK_DK)],
                       c.shadow("soft")))
    # front row, facing the work places
    for i, x in enumerate((72, 160, 284, 372)):
        o.append(group([effigy(c, x, 304, 140, robe=[RED, OLIVE, DUSK, RED_DK][i], trim=GOLD,
                               face=PAPER, tilt=(-6 if i == 1 else 4 if i == 2 else 0))], c.shadow("mid")))
    # the empty place in the middle, a work stool waiting
    o.append(group([rect(200, 276, 44, 8, OCHRE), rect(204, 284, 5, 28, mix(OCHRE, NIGHT, .4)),
                    rect(235, 284, 5, 28, mix(OCHRE, NIGHT, .4))], c.shadow("soft")))
    # workbench along the front: paste, wet red paint, a brush, bamboo frame
    o.append(group([cut(c, [(-4, 312), (448, 312), (448, 330), (-4, 330)], OCHRE, 1, 12),
                    rect(-4, 330, 452, 40, mix(OCHRE, NIGHT, .55))], c.shadow("deep")))
    o.append(group([cut(c, [(120, 284), (156, 284), (152, 314), (124, 314)], GREY_DK, .6, 6),
                    ellipse(138, 285, 18, 4, PAPER_DK)], c.shadow("soft")))
    o.append(group([cut(c, [(296, 288), (326, 288), (324, 314), (298, 314)], mix(PAPER_DK, NIGHT, .4), .5, 6),
                    ellipse(311, 289, 15, 4, RED),
                    path("M300 290 Q302 300 300 306 Q304 306 304 296 Z", RED),
                    path("M318 290 Q321 302 318 310 Q324 310 323 296 Z", RED),
                    path("M270 316 Q300 318 320 326 Q290 330 262 322 Z", RED, 'opacity="0.85"')],
                   c.shadow("soft")))
    o.append(stroke("M330 300 L368 276", OCHRE, 4))
    o.append(stroke("M366 277 L374 272", INK_DK, 6))
    o.append(stroke("M20 306 L100 306 M30 296 L92 296 M40 306 L40 290 M60 306 L60 288 M80 306 L80 290",
                    mix(GOLD, OCHRE, .5), 2.4))
    o.append(vignette(c, 0, 0, S, S, .8))
    return "".join(o)


# --------------------------------------------------------------- 2 园区食堂

def canteen(c):
    o = [_bg(c, "#1e1d27", "#27242e")]
    # tiled wall: a row of pale tiles at counter height
    for i in range(12):
        o.append(rect(i * 38, 236, 36, 24, mix(PAPER_DK, WALL, .78)))
    # the serving window, lit from the kitchen: the one light
    wx, wy, ww, wh = 128, 112, 188, 96
    o.append(glow(c, wx + ww / 2, wy + wh / 2 + 20, 250, GOLD, 0.45))
    o.append(rect(wx, wy, ww, wh, c.linear([(0, PAPER_HI, 1), (1, GOLD, 1)])))
    # a cook's silhouette cut off by the hatch frame; no face
    o.append(cut(c, [(wx + 118, wy + wh), (wx + 120, wy + 52), (wx + 134, wy + 38), (wx + 160, wy + 38),
                     (wx + 172, wy + 52), (wx + 174, wy + wh)], mix(INK_DK, GOLD, .25), .6, 6))
    o.append(cut(c, ellipse_pts(wx + 147, wy + 24, 14, 15, 16), mix(INK_DK, GOLD, .25), .5, 4))
    # a steaming pot in the window
    o.append(group([cut(c, [(wx + 20, wy + 56), (wx + 84, wy + 56), (wx + 78, wy + 96), (wx + 26, wy + 96)], GREY_DK, .6, 6),
                    rect(wx + 14, wy + 52, 76, 8, INK)], c.shadow("soft")))
    for k in range(3):
        x = wx + 34 + k * 16
        o.append(stroke("M%s %s q-8 -12 0 -24 q8 -12 0 -22" % (x, wy + 48), PAPER_HI, 3, 'opacity="0.6"'))
    # hatch frame and counter ledge
    o.append(group([rect(wx - 12, wy - 12, ww + 24, 12, INK_DK), rect(wx - 12, wy - 12, 12, wh + 12, INK_DK),
                    rect(wx + ww, wy - 12, 12, wh + 12, INK_DK),
                    cut(c, [(wx - 30, wy + wh), (wx + ww + 30, wy + wh), (wx + ww + 24, wy + wh + 14),
                            (wx - 24, wy + wh + 14)], OCHRE, .8, 10)], c.shadow("mid")))
    # the bowl of white porridge with its paper ash, on the ledge
    o.append(group([cut(c, [(wx + 70, wy + wh - 18), (wx + 118, wy + wh - 18), (wx + 110, wy + wh),
                            (wx + 78, wy + wh)], PAPER, .5, 6),
                    ellipse(wx + 94, wy + wh - 18, 24, 5, PAPER_HI),
                    circle(wx + 88, wy + wh - 18, 1.6, INK), circle(wx + 99, wy + wh - 17, 1.3, INK)], c.shadow("soft")))
    # slips of the menu: blank, the window sells one thing
    for i in range(4):
        o.append(cut(c, [(336 + i * 22, 120), (352 + i * 22, 120), (352 + i * 22, 178), (336 + i * 22, 178)],
                     mix(PAPER_DK, WALL, .45), .5, 8))
    o.append(rect(336, 126, 82, 4, mix(RED, WALL, .4)))
    o.append(_floor(c, 300, "#1a1921"))
    o.append(ellipse(222, 300, 200, 18, c.radial([(0, GOLD, .3), (1, GOLD, 0)])))
    # the long table: freshly filled bowls at empty seats
    o.append(group([cut(c, [(-6, 262), (450, 262), (450, 276), (-6, 276)], mix(OCHRE, NIGHT, .25), 1, 12),
                    rect(30, 276, 8, 50, mix(OCHRE, NIGHT, .6)), rect(406, 276, 8, 50, mix(OCHRE, NIGHT, .6))],
                   c.shadow("deep")))
    for i, x in enumerate((44, 118, 192, 266, 340, 410)):
        o.append(group([cut(c, [(x - 20, 246), (x + 20, 246), (x + 14, 262), (x - 14, 262)], PAPER, .5, 6),
                        ellipse(x, 246, 20, 4.5, PAPER_HI), rect(x + 22, 256, 24, 2.5, OCHRE)], c.shadow("soft")))
        o.append(stroke("M%s 240 q-6 -10 0 -20 q6 -10 0 -18" % x, PAPER_HI, 2.5, 'opacity="0.45"'))
    # benches with nobody on them
    o.append(group([rect(-6, 306, 456, 10, mix(OCHRE, NIGHT, .45)),
                    rect(50, 316, 6, 28, mix(OCHRE, NIGHT, .65)), rect(388, 316, 6, 28, mix(OCHRE, NIGHT, .65))],
                   c.shadow("mid")))
    o.append(_ash(c, 40, 0, 40, S, 300, PAPER, .45, 1.8))
    o.append(vignette(c, 0, 0, S, S, .8))
    return "".join(o)


# --------------------------------------------------------------- 3 废品仓库

def warehouse(c):
    o = [_bg(c, "#1a1a24", "#22222c")]
    # a high window lets in a cold shaft: the one light
    o.append(window_lattice(c, 198, 40, 52, 40, INK_DK, mix(PAPER, DUSK, .3), .8, 3))
    o.append(path("M198 80 L250 80 L330 360 L150 360 Z", c.linear([(0, PAPER, .22), (1, DUSK, 0)])))
    o.append(_floor(c, 322, "#181820"))
    o.append(ellipse(240, 340, 100, 14, c.radial([(0, PAPER, .2), (1, PAPER, 0)])))

    def crate(x, y, w, h, col=OCHRE):
        k = mix(col, NIGHT, .35)
        return group([cut(c, rect_pts(x, y, w, h), k, .8, 9),
                      rect(x + 4, y + 4, w - 8, 5, mix(col, NIGHT, .15)), rect(x + 4, y + h - 9, w - 8, 5, mix(col, NIGHT, .15)),
                      stroke("M%s %s L%s %s" % (x + 6, y + h - 8, x + w - 6, y + 8), mix(col, NIGHT, .15), 5)],
                     c.shadow("mid"))

    # the gap behind the crates, full of pages turning by themselves
    o.append(rect(186, 150, 80, 175, "#0f0f16"))
    for i in range(9):
        x = 196 + c.rng.uniform(0, 56)
        y = 160 + i * 17 + c.rng.uniform(-4, 4)
        r = c.rng.uniform(-40, 40)
        p = rot_pts([(x, y), (x + 16, y - 3), (x + 18, y + 9), (x + 2, y + 11)], x + 9, y + 4, r)
        o.append(path(poly(p), PAPER, 'opacity="%.2f"' % c.rng.uniform(.45, .9)))
    # crate stacks on both sides
    for x, y, w, h in ((0, 230, 92, 94), (10, 150, 80, 80), (92, 252, 96, 72), (266, 246, 92, 78), (358, 210, 90, 114),
                       (270, 176, 74, 70), (366, 130, 80, 80)):
        o.append(crate(x, y, w, h))
    # scrapped effigies leaning on the crates, each wearing a staff photo
    o.append(group([effigy(c, 118, 258, 112, robe=mix(RED, GREY_DK, .5), trim=mix(GOLD, GREY, .5),
                           face=PAPER_DK, photo=True, tilt=-14)], c.shadow("mid"), 'transform="rotate(-8 118 258)"'))
    o.append(group([effigy(c, 318, 252, 104, robe=mix(OLIVE, GREY_DK, .5), trim=mix(GOLD, GREY, .5),
                           face=PAPER_DK, photo=True, tilt=16)], c.shadow("mid"), 'transform="rotate(9 318 252)"'))
    # one lying across the front crates, its photo face up
    o.append(group([effigy(c, 170, 352, 90, robe=mix(DUSK, GREY_DK, .5), trim=mix(GOLD, GREY, .5),
                           face=PAPER_DK, photo=True)], c.shadow("mid"), 'transform="rotate(-82 170 352) translate(-30 50)"'))
    # scraps on the floor
    for i in range(14):
        x = c.rng.uniform(10, 430)
        y = c.rng.uniform(326, 380)
        p = rot_pts(rect_pts(x, y, c.rng.uniform(8, 22), c.rng.uniform(5, 12)), x, y, c.rng.uniform(0, 90))
        o.append(path(poly(p), mix(PAPER_DK, NIGHT, c.rng.uniform(.3, .7))))
    o.append(vignette(c, 0, 0, S, S, .82))
    return "".join(o)


# --------------------------------------------------------------- 4 镇上医馆

def clinic(c):
    o = [_bg(c, "#1c1b24", "#25222a")]
    wood = mix(OCHRE, NIGHT, .45)
    # the medicine cabinet of a hundred small drawers fills the back wall
    o.append(rect(0, 86, S, 250, mix(wood, NIGHT, .3)))
    for r in range(6):
        for k in range(11):
            x, y = 4 + k * 40, 92 + r * 40
            o.append(rect(x, y, 36, 36, wood))
            o.append(rect(x + 4, y + 4, 28, 12, mix(PAPER_DK, wood, .55)))
            o.append(circle(x + 18, y + 26, 2.6, GOLD))
    # the oil lamp on the counter: the one light
    lx, ly = 92, 262
    o.append(glow(c, lx, ly - 20, 230, GOLD, 0.55))
    o.append(_floor(c, 336, "#19181f"))
    o.append(group([cut(c, [(-6, 300), (450, 300), (450, 318), (-6, 318)], mix(OCHRE, NIGHT, .2), 1, 12),
                    rect(-6, 318, 456, 40, mix(OCHRE, NIGHT, .55))], c.shadow("deep")))
    o.append(group([path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (lx - 14, ly + 38, lx - 22, ly, lx, ly - 26, lx + 22, ly,
                                                             lx + 14, ly + 38), mix(PAPER, GOLD, .4), 'opacity="0.85"'),
                    path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (lx - 5, ly + 10, lx - 6, ly - 2, lx, ly - 14, lx + 6,
                                                             ly - 2, lx + 5, ly + 10), PAPER_HI),
                    rect(lx - 18, ly + 36, 36, 8, INK_DK)], c.shadow("soft")))
    # the mirror, half sealed with talismans
    mx, my, mrx, mry = 240, 200, 70, 92
    o.append(group([cut(c, ellipse_pts(mx, my, mrx + 12, mry + 12, 48), INK_DK, 1, 8),
                    cut(c, ellipse_pts(mx, my, mrx + 6, mry + 6, 48), OCHRE, 1, 8)], c.shadow("deep")))
    mid = c.uid("mc")
    c.defs.append('<clipPath id="%s"><ellipse cx="%s" cy="%s" rx="%s" ry="%s"/></clipPath>' % (mid, mx, my, mrx, mry))
    inner = [rect(mx - mrx, my - mry, 2 * mrx, 2 * mry, c.linear([(0, "#4a4f5a", 1), (1, "#262833", 1)], 0, 0, 1, 1)),
             # the reflection: a figure whose chest has gone paper-coloured
             person(c, mx - 8, my + mry + 4, 150, col="#1e2029", pose="stand"),
             ellipse(mx - 8, my + 40, 16, 20, PAPER_DK, 'opacity="0.55"'),
             path("M%s %s L%s %s L%s %s Z" % (mx - mrx, my - mry, mx - 10, my - mry, mx - mrx, my + 20), PAPER_HI,
                  'opacity="0.12"')]
    for i in range(5):
        inner.append(talisman(c, mx + 4 + i * 16, my - mry - 20 + i * 10, 26, 120, GOLD, RED, glyphs="", rot=22 + i * 3,
                              seal=False))
    o.append('<g clip-path="url(#%s)">%s</g>' % (mid, "".join(inner)))
    # talisman ends lifting off the frame
    o.append(group([talisman(c, mx + 52, my - mry - 20, 26, 90, GOLD, RED, glyphs="", rot=28, seal=False)],
                   c.shadow("soft")))
    # jars, a pulse pillow and a bundle of herbs on the counter
    for x, col in ((320, mix(PAPER_DK, NIGHT, .2)), (356, mix(OLIVE, NIGHT, .2)), (392, mix(PAPER_DK, NIGHT, .3))):
        o.append(group([cut(c, [(x - 14, 300), (x - 16, 276), (x - 8, 266), (x + 8, 266), (x + 16, 276), (x + 14, 300)], col,
                            .5, 6), rect(x - 10, 260, 20, 7, RED_DK)], c.shadow("soft")))
    o.append(group([cut(c, ellipse_pts(182, 292, 30, 10, 20), RED_DK, .6, 6), rect(160, 286, 44, 4, GOLD)],
                   c.shadow("soft")))
    o.append(vignette(c, 0, 0, S, S, .8))
    return "".join(o)


# --------------------------------------------------------------- 5 后山乱葬岗

def graveyard(c):
    o = [_bg(c, "#191a26", "#2a2733")]
    # pale moon: the one light
    o.append(glow(c, 346, 108, 190, PAPER, 0.4, PAPER_HI))
    o.append(circle(346, 108, 30, PAPER))
    o.append(circle(358, 100, 27, mix(PAPER, NIGHT, .08)))
    # far ridge and the hill slope rising to the right
    o.append(path(wave_band(0, S, 210, 10, 1.5, S, c.rng), "#20212c"))
    o.append(path("M0 306 Q110 300 200 268 Q300 226 444 188 L444 444 L0 444 Z", "#1c1c26"))
    o.append(path("M0 306 Q110 300 200 268 Q300 226 444 188", "none",
                  'stroke="%s" stroke-width="2" opacity="0.6"' % mix(GREY, NIGHT, .4)))
    # dead tree at the crest
    o.append(group([stroke("M404 184 L400 110 M401 140 L378 112 M400 124 L420 96 M380 114 L370 104 M419 98 L428 90",
                           INK_DK, 5)], c.shadow("soft")))
    # nameless stones along the slope, an unsent letter under each
    for x, h, w in ((36, 64, 40), (110, 72, 44), (190, 66, 40), (266, 76, 42), (338, 62, 36), (404, 58, 34)):
        t = x / S
        base = (1 - t) ** 2 * 306 + 2 * (1 - t) * t * 262 + t * t * 188 + 14
        o.append(group([stone(c, x, base, w, h, mix(GREY_DK, NIGHT, .25), letter=True)], c.shadow("mid")))
    # fog flowing uphill: torn veils, blurred at the edges
    veils = []
    for i, (y, op) in enumerate(((318, .22), (270, .16), (356, .26), (226, .1))):
        veils.append(path(wave_band(-60, 520, y, 7, 3.5, y + 26, c.rng, i), PAPER, 'opacity="%s"' % op))
    o.append(group(veils, c.blur(5), 'transform="rotate(-17 222 280)"'))
    # paper money blown about
    for i in range(12):
        x, y = c.rng.uniform(10, 430), c.rng.uniform(200, 400)
        r = c.rng.uniform(4, 7)
        o.append(circle(x, y, r, mix(PAPER_DK, GOLD, .3), 'opacity="0.7"'))
        o.append(rect(x - r * 0.3, y - r * 0.3, r * 0.6, r * 0.6, NIGHT))
    o.append(path(poly(teeth(-10, 400, 454, 380, 40, -22)) + " L454 460 L-10 460 Z", "#121119"))
    o.append(vignette(c, 0, 0, S, S, .8))
    return "".join(o)


# --------------------------------------------------------------- 6 园区大门

def gate(c):
    o = [_bg(c, "#171822", "#24232e")]
    # the road beyond the gate, running off into fog
    o.append(path("M190 330 L254 330 L236 226 L214 226 Z", mix(GREY_DK, NIGHT, .4)))
    o.append(path(wave_band(0, S, 222, 6, 2, 240, c.rng), mix(PAPER, NIGHT, .75), 'opacity="0.7"'))
    o.append(_floor(c, 326, "#1b1b24"))
    # gate posts and the arch board (left blank: the park's name is not spoken)
    post = mix(GREY_DK, NIGHT, .2)
    o.append('<g transform="translate(0 22)">')
    o.append(group([cut(c, rect_pts(110, 118, 30, 212), post, 1, 10), cut(c, rect_pts(304, 118, 30, 212), post, 1, 10),
                    cut(c, rect_pts(96, 100, 252, 26), INK_DK, 1, 10),
                    rect(110, 112, 224, 6, RED_DK),
                    cut(c, rect_pts(180, 82, 84, 22), mix(RED_DK, NIGHT, .3), .6, 8)], c.shadow("deep")))
    # iron bars of the closed gate, with a spiked top
    bars = []
    for i in range(13):
        x = 144 + i * 12.5
        bars.append(rect(x, 146, 4, 182, INK_DK))
        bars.append(path("M%s 146 L%s 134 L%s 146 Z" % (x - 2, x + 2, x + 6), INK_DK))
    bars.append(rect(140, 176, 164, 5, INK_DK))
    bars.append(rect(140, 292, 164, 5, INK_DK))
    bars.append(rect(218, 146, 8, 182, INK))
    o.append(group(bars, c.shadow("soft")))
    o.append('</g>')
    # the guard booth, window lit: a key hangs inside
    o.append(group([cut(c, [(8, 178), (96, 178), (96, 330), (8, 330)], mix(OLIVE_DK, NIGHT, .3), 1, 10),
                    cut(c, [(0, 166), (104, 166), (98, 184), (4, 184)], INK_DK, 1, 10)], c.shadow("deep")))
    o.append(glow(c, 52, 236, 110, GOLD, 0.4))
    o.append(window_lattice(c, 22, 206, 58, 52, INK_DK, mix(GOLD, PAPER, .3), .85, 2))
    o.append(stroke("M62 214 L62 224", INK_DK, 2))
    o.append(group([circle(62, 228, 4.5, "none", 'stroke="%s" stroke-width="2.6"' % RED_DK),
                    rect(60.5, 231, 3, 14, RED_DK), rect(63, 240, 5, 2.5, RED_DK)]))
    # searchlight on its pole at the right, sweeping across the gate
    o.append(group([rect(386, 120, 8, 210, INK_DK), cut(c, [(372, 104), (404, 96), (410, 122), (378, 128)], GREY_DK, .6, 6)],
                   c.shadow("mid")))
    o.append(path("M378 108 L406 118 L110 300 L40 232 Z", c.linear([(0, PAPER_HI, .55), (1, PAPER, 0)], 1, 0, 0, 1)))
    o.append(ellipse(80, 300, 70, 16, PAPER, 'opacity="0.12"'))
    o.append(vignette(c, 0, 0, S, S, .78))
    return "".join(o)


# --------------------------------------------------------------- 7 废弃值班室

def guardroom(c):
    o = [_bg(c, "#16171f", "#1f2028")]
    screen = mix(OLIVE, PAPER, .35)
    # a stopped clock and a duty roster board, gone dark
    o.append(group([circle(60, 80, 26, mix(PAPER_DK, NIGHT, .55)), circle(60, 80, 21, mix(PAPER_DK, NIGHT, .3)),
                    stroke("M60 80 L60 64 M60 80 L70 86", INK_DK, 3)], c.shadow("soft")))
    o.append(glow(c, 222, 214, 260, OLIVE, 0.5, mix(PAPER, OLIVE, .3)))
    o.append(_floor(c, 330, "#15161c"))
    # bank of monitors still running: they show tomorrow's park
    views = ["gate", "corridor", "workshop", "gate_you", "hill", "canteen"]
    k = 0
    for r in range(2):
        for col in range(3):
            x, y = 92 + col * 88, 136 + r * 76
            cab = [cut(c, rect_pts(x, y, 82, 70), INK, .8, 9),
                   rect(x + 6, y + 6, 70, 52, mix(screen, NIGHT, .15), rx=6)]
            v = views[k]
            k += 1
            sx, sy = x + 6, y + 6
            dk = mix(screen, NIGHT, .7)
            if v in ("gate", "gate_you"):
                cab.append(rect(sx + 14, sy + 12, 6, 38, dk))
                cab.append(rect(sx + 50, sy + 12, 6, 38, dk))
                cab.append(rect(sx + 12, sy + 10, 46, 5, dk))
                for i in range(6):
                    cab.append(rect(sx + 22 + i * 5, sy + 16, 1.6, 34, dk))
                if v == "gate_you":
                    cab.append(person(c, sx + 62, sy + 50, 24, col=INK_DK, pose="stand"))
                    cab.append(stroke("M%s %s l5 -7" % (sx + 66, sy + 36), INK_DK, 2.2))
            elif v == "corridor":
                cab.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (sx + 4, sy + 52, sx + 28, sy + 20, sx + 42, sy + 20,
                                                                    sx + 66, sy + 52), dk))
                cab.append(circle(sx + 35, sy + 12, 3.5, PAPER_HI))
            elif v == "workshop":
                for i in range(4):
                    cab.append(circle(sx + 12 + i * 15, sy + 22, 5, dk))
                    cab.append(rect(sx + 7 + i * 15, sy + 28, 10, 20, dk))
            elif v == "hill":
                cab.append(path("M%s %s Q%s %s %s %s L%s %s Z" % (sx, sy + 52, sx + 35, sy + 18, sx + 70, sy + 30, sx + 70,
                                                                   sy + 52), dk))
                cab.append(rect(sx + 40, sy + 24, 6, 10, dk))
            else:
                cab.append(rect(sx + 6, sy + 34, 58, 5, dk))
                for i in range(4):
                    cab.append(ellipse(sx + 14 + i * 14, sy + 32, 5, 2.5, dk))
            # scan lines
            for i in range(0, 52, 4):
                cab.append(rect(sx, sy + i, 70, 1.2, NIGHT, 'opacity="0.18"'))
            cab.append(circle(x + 72, y + 64, 2.2, RED))
            o.append(group(cab, c.shadow("mid")))
    # the desk, a swivel chair left turned toward the screens, a logbook
    o.append(group([cut(c, [(40, 292), (404, 292), (404, 308), (40, 308)], mix(OCHRE, NIGHT, .45), 1, 12),
                    rect(52, 308, 14, 40, mix(OCHRE, NIGHT, .65)), rect(380, 308, 14, 40, mix(OCHRE, NIGHT, .65))],
                   c.shadow("deep")))
    o.append(group([cut(c, [(148, 282), (206, 280), (208, 292), (146, 292)], mix(PAPER_DK, NIGHT, .35), .6, 6),
                    rect(176, 280, 2, 12, RED_DK)], c.shadow("soft")))
    o.append(group([cut(c, [(262, 262), (318, 262), (322, 330), (258, 330)], INK_DK, 1, 8),
                    rect(268, 330, 44, 8, INK_DK), rect(286, 338, 8, 30, INK_DK),
                    rect(262, 364, 56, 5, INK_DK)], c.shadow("mid")))
    # dust hanging in the screen light
    o.append(_ash(c, 50, 40, 100, 404, 330, mix(PAPER, OLIVE, .3), .5, 1.1))
    o.append(vignette(c, 0, 0, S, S, .8))
    return "".join(o)


CELLS = [dorm, workshop, canteen, warehouse, clinic, graveyard, gate, guardroom]


def atlas():
    c = Canvas(S * 4, S * 2, seed=404, prefix="lo", scale=1.0)
    for i, fn in enumerate(CELLS):
        x, y = S * (i % 4), S * (i // 4)
        c.add('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d" overflow="hidden">%s</svg>'
              % (x, y, S, S, S, S, fn(c)))
    return c.svg(grain=1.0)
