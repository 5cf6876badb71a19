"""The ten ending pictures, 960x640.

Each is one quiet moment after the text has said what happened; the subject
sits in the middle third so any crop of the ending frame keeps it.
"""

import math

from paperlib import (Canvas, worker, cut, path, poly, smooth, stroke, circle, ellipse, rect, group, mix, glow, vignette,
                      ellipse_pts, rot_pts, rect_pts, jag, effigy, person, stone, fog, talisman, lantern, butterfly,
                      window_lattice, teeth, wave_band, scallop_band, cloud_scroll, text,
                      NIGHT, NIGHT2, NIGHT3, RED, RED_DK, OLIVE, OLIVE_DK, OCHRE, GOLD, DUSK, DUSK_DK, PAPER,
                      PAPER_HI, PAPER_DK, PAPER_SH, INK, INK_DK, GREY, GREY_DK, SERIF)

W, H = 960, 640
UNIFORM = "#7c8878"


def _canvas(seed):
    return Canvas(W, H, seed=seed, prefix="en", scale=1.6)


def _sky(c, top, bottom, mid=None):
    stops = [(0, top, 1), (1, bottom, 1)]
    if mid:
        stops = [(0, top, 1), (0.6, mid, 1), (1, bottom, 1)]
    return rect(0, 0, W, H, c.linear(stops))


def _rain(c, n, op=0.18, col=PAPER, slant=-0.25, x0=0, x1=W, y0=0, y1=H):
    out = []
    for _ in range(n):
        x, y = c.rng.uniform(x0, x1), c.rng.uniform(y0, y1)
        ln = c.rng.uniform(14, 30)
        out.append("M%.0f %.0f l%.1f %.0f" % (x, y, slant * ln, ln))
    return stroke(" ".join(out), col, 1.4, 'opacity="%s"' % op)


def _ash(c, n, x0, y0, x1, y1, col=PAPER, op=0.5, r=2.2):
    out = []
    for _ in range(n):
        x, y = c.rng.uniform(x0, x1), c.rng.uniform(y0, y1)
        rr = c.rng.uniform(r * 0.5, r * 1.4)
        out.append(path(poly(ellipse_pts(x, y, rr, rr * 0.6, 5, rot=c.rng.uniform(0, 3))), col,
                        'opacity="%.2f"' % (op * c.rng.uniform(0.4, 1))))
    return "".join(out)


def _hills(c, y, col, amp=24, waves=1.6, phase=0.0):
    return path(wave_band(-20, W + 20, y, amp, waves, H, c.rng, phase), col)


def _gate(c, x, y, w, h, open_left=0.0, open_right=0.0, col=INK_DK, post=None, board=RED_DK):
    """The park gate: two posts, an arch board left blank, two barred leaves.
    open_*: 0 closed .. 1 swung flat; a swung leaf is drawn foreshortened."""
    post = post or mix(GREY_DK, NIGHT, .2)
    pw = w * 0.09
    o = [group([cut(c, rect_pts(x, y, pw, h), post, 1.2, 12), cut(c, rect_pts(x + w - pw, y, pw, h), post, 1.2, 12),
                cut(c, rect_pts(x - pw * 0.5, y - h * 0.12, w + pw, h * 0.12), INK_DK, 1.2, 12),
                rect(x, y - h * 0.05, w, h * 0.025, board),
                cut(c, rect_pts(x + w * 0.36, y - h * 0.22, w * 0.28, h * 0.1), board, .8, 10)], c.shadow("deep"))]
    inner_x0, inner_x1 = x + pw, x + w - pw
    half = (inner_x1 - inner_x0) / 2
    for side, amt in ((0, open_left), (1, open_right)):
        lw = half * (1 - amt * 0.82)
        lx = inner_x0 if side == 0 else inner_x1 - lw
        bars = []
        n = max(3, int(8 * (1 - amt * 0.6)))
        top = y + h * 0.12
        for i in range(n + 1):
            bx = lx + lw * i / n
            bars.append(rect(bx - 2.5, top, 5, h * 0.88, col))
            bars.append(path("M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (bx - 4, top, bx, top - 14, bx + 4, top), col))
        bars.append(rect(lx, top + h * 0.12, lw, 6, col))
        bars.append(rect(lx, y + h * 0.8, lw, 6, col))
        o.append(group(bars, c.shadow("soft")))
    return "".join(o)


def _booth(c, x, y, w, h, lit=True, wall=None):
    wall = wall or mix(OLIVE_DK, NIGHT, .3)
    o = [group([cut(c, rect_pts(x, y, w, h), wall, 1.2, 12),
                cut(c, [(x - 10, y - 8), (x + w + 10, y - 8), (x + w + 4, y + 16), (x - 4, y + 16)], INK_DK, 1, 12)],
               c.shadow("deep"))]
    wx, wy, ww, wh = x + w * 0.18, y + h * 0.2, w * 0.64, h * 0.32
    if lit:
        o.append(glow(c, wx + ww / 2, wy + wh / 2, w * 1.3, GOLD, .45))
    o.append(window_lattice(c, wx, wy, ww, wh, INK_DK, mix(GOLD, PAPER, .3) if lit else mix(GREY_DK, NIGHT, .3),
                            .9, 2))
    return "".join(o)


def _laochen_back(c, cx, base, h, lantern_lit=False):
    """老陈 from behind: peaked cap, long greatcoat, lantern in his hand."""
    u = h / 100.0
    coat = "#46503f"
    o = []
    coatp = [(cx - 9 * u, base - 84 * u), (cx + 9 * u, base - 84 * u), (cx + 17 * u, base - 78 * u),
             (cx + 19 * u, base - 54 * u), (cx + 21 * u, base - 14 * u), (cx - 21 * u, base - 14 * u),
             (cx - 19 * u, base - 54 * u), (cx - 17 * u, base - 78 * u)]
    o.append(cut(c, [(cx - 10 * u, base - 16 * u), (cx - 3 * u, base - 16 * u), (cx - 4 * u, base), (cx - 11 * u, base)],
                 INK_DK, .4 * u, 3 * u))
    o.append(cut(c, [(cx + 3 * u, base - 16 * u), (cx + 10 * u, base - 16 * u), (cx + 12 * u, base - 2 * u),
                     (cx + 5 * u, base - 1 * u)], INK_DK, .4 * u, 3 * u))
    o.append(cut(c, coatp, coat, .5 * u, 4 * u))
    o.append(stroke("M%s %s L%s %s" % (cx, base - 50 * u, cx, base - 14 * u), mix(coat, NIGHT, .4), 1.2 * u))
    o.append(rect(cx - 18 * u, base - 50 * u, 36 * u, 3 * u, mix(coat, NIGHT, .4)))
    # arms: left hangs, right holds the lantern out
    o.append(cut(c, [(cx - 17 * u, base - 78 * u), (cx - 23 * u, base - 50 * u), (cx - 20 * u, base - 40 * u),
                     (cx - 15 * u, base - 50 * u)], coat, .3 * u, 3 * u))
    o.append(cut(c, [(cx + 16 * u, base - 78 * u), (cx + 24 * u, base - 56 * u), (cx + 27 * u, base - 46 * u),
                     (cx + 22 * u, base - 44 * u), (cx + 15 * u, base - 56 * u)], coat, .3 * u, 3 * u))
    o.append(lantern(c, cx + 27 * u, base - 30 * u, 8 * u, body=mix(GREY, GOLD, .3), lit=lantern_lit, tassel=False))
    o.append(stroke("M%s %s L%s %s" % (cx + 25 * u, base - 45 * u, cx + 27 * u, base - 38 * u), INK_DK, .8 * u))
    # head: grey hair under the cap
    o.append(cut(c, ellipse_pts(cx, base - 90 * u, 7 * u, 7.5 * u, 20), "#4d4844", .3 * u, 3 * u))
    o.append(cut(c, [(cx - 6.5 * u, base - 90 * u), (cx + 6.5 * u, base - 90 * u), (cx + 5 * u, base - 85 * u),
                     (cx - 5 * u, base - 85 * u)], "#8f8881", .2 * u, 2 * u))
    o.append(cut(c, [(cx - 10 * u, base - 92 * u), (cx - 8 * u, base - 101 * u), (cx + 8 * u, base - 101 * u),
                     (cx + 10 * u, base - 92 * u)], coat, .3 * u, 3 * u))
    o.append(rect(cx - 8.5 * u, base - 93 * u, 17 * u, 3 * u, OLIVE_DK))
    return "".join(o)


def _ayu_side(c, cx, base, h):
    """阿玉 sitting side-on with her knees drawn up, holding the paper heart."""
    u = h / 100.0
    o = []
    top = DUSK
    o.append(cut(c, [(cx - 6 * u, base - 62 * u), (cx + 10 * u, base - 62 * u), (cx + 16 * u, base - 40 * u),
                     (cx + 14 * u, base - 8 * u), (cx - 14 * u, base - 6 * u), (cx - 16 * u, base - 30 * u)], top, .4 * u,
                 4 * u))
    # knees and shins
    o.append(cut(c, [(cx + 4 * u, base - 22 * u), (cx + 30 * u, base - 34 * u), (cx + 36 * u, base - 28 * u),
                     (cx + 34 * u, base), (cx + 26 * u, base), (cx + 26 * u, base - 22 * u), (cx, base - 4 * u)],
                 mix(top, NIGHT, .3), .4 * u, 4 * u))
    # white apron over the lap
    o.append(cut(c, [(cx - 2 * u, base - 40 * u), (cx + 14 * u, base - 40 * u), (cx + 30 * u, base - 30 * u),
                     (cx + 6 * u, base - 10 * u)], PAPER, .3 * u, 3 * u))
    # arms folded over the heart
    o.append(cut(c, [(cx + 4 * u, base - 58 * u), (cx + 14 * u, base - 54 * u), (cx + 24 * u, base - 40 * u),
                     (cx + 18 * u, base - 36 * u), (cx + 6 * u, base - 44 * u)], mix(top, PAPER, .15), .3 * u, 3 * u))
    hp = [(cx + 22 * u, base - 34 * u), (cx + 14 * u, base - 42 * u), (cx + 15 * u, base - 48 * u),
          (cx + 20 * u, base - 49 * u), (cx + 23 * u, base - 45 * u), (cx + 26 * u, base - 49 * u),
          (cx + 31 * u, base - 48 * u), (cx + 31 * u, base - 42 * u)]
    o.append(glow(c, cx + 23 * u, base - 43 * u, 40 * u, GOLD, .6))
    o.append(cut(c, hp, mix(PAPER, RED, .3), .2 * u, 2 * u))
    o.append(ellipse(cx + 24 * u, base - 40 * u, 4 * u, 3.2 * u, PAPER_HI))
    # head bowed toward it, paper-white face in profile, cap and bun
    hx, hy = cx + 8 * u, base - 72 * u
    o.append(rect(cx + 2 * u, base - 66 * u, 6 * u, 6 * u, "#e2d4bc"))
    face = [(hx - 7 * u, hy - 6 * u), (hx + 5 * u, hy - 8 * u), (hx + 9 * u, hy - 2 * u), (hx + 11 * u, hy + 2 * u),
            (hx + 9 * u, hy + 4 * u), (hx + 9 * u, hy + 8 * u), (hx + 4 * u, hy + 11 * u), (hx - 6 * u, hy + 8 * u)]
    o.append(cut(c, face, "#f7eedd", .2 * u, 2 * u))
    o.append(circle(hx + 4 * u, hy + 4 * u, 2.2 * u, RED, 'opacity="0.55"'))
    o.append(stroke("M%s %s q2 1.5 4 0" % (hx + 3 * u, hy - 1 * u), INK_DK, .8 * u))
    o.append(cut(c, [(hx - 8 * u, hy - 6 * u), (hx + 4 * u, hy - 7 * u), (hx - 2 * u, hy + 4 * u),
                     (hx - 8 * u, hy + 6 * u)], INK_DK, .2 * u, 2 * u))
    o.append(circle(hx - 9 * u, hy + 2 * u, 4.5 * u, INK_DK))
    o.append(cut(c, [(hx - 9 * u, hy - 5 * u), (hx - 6 * u, hy - 13 * u), (hx + 4 * u, hy - 14 * u),
                     (hx + 9 * u, hy - 6 * u)], PAPER_HI, .2 * u, 2 * u))
    return "".join(o)


def _figure(c, cx, base, h, pose="stand", facing=1, col=None, coat=None, head=None):
    """The player: always in shadow, never a face."""
    return person(c, cx, base, h, col=col or INK_DK, pose=pose, facing=facing, coat=coat, head_col=head)


# ------------------------------------------------------------ 1 寄不出的家书

def letter_home():
    c = _canvas(901)
    o = [_sky(c, "#1c1d29", "#4a4050", "#2e2a38")]
    # first light low on the horizon after a night of rain
    o.append(glow(c, 760, 380, 460, mix(GOLD, PAPER, .3), .45, PAPER))
    o.append(_hills(c, 350, "#2c2935", 18, 1.3))
    o.append(_hills(c, 392, "#24212c", 26, 1.1, 1.5))
    for x, h in ((70, 50), (150, 40), (232, 34), (740, 40), (820, 52), (900, 44)):
        b = 424 + (h - 50) * .2
        o.append(group([stone(c, x, b, h * .62, h, mix(GREY_DK, NIGHT, .45), letter=True)], c.shadow("soft")))
    o.append(path("M-20 470 Q480 426 980 470 L980 640 L-20 640 Z", "#1c1a24"))
    # the nameless stone: a blank face where a name should be cut
    o.append(group([stone(c, 500, 476, 176, 256, mix(GREY_DK, PAPER, .1))], c.shadow("deep")))
    o.append(path(smooth(jag(ellipse_pts(500, 330, 52, 88, 30), c.rng, 1, 9)), mix(GREY_DK, NIGHT, .25), 'opacity="0.7"'))
    o.append(path("M584 300 Q592 400 586 476 L594 476 Q600 390 590 300 Z", mix(GOLD, PAPER, .4), 'opacity="0.5"'))
    # moss and a crack
    o.append(stroke("M452 250 L462 280 L456 300", mix(GREY_DK, NIGHT, .5), 3))
    # the fresh mound where the letter goes
    soil = "#3a302e"
    o.append(group([cut(c, ellipse_pts(500, 488, 150, 24, 40), soil, 2.5, 10)], c.shadow("mid")))
    env = rot_pts(rect_pts(452, 458, 104, 58), 504, 487, -8)
    o.append(group([cut(c, env, PAPER, 1, 9),
                    stroke(poly(rot_pts([(452, 458), (504, 490), (556, 458)], 504, 487, -8), False), PAPER_SH, 3),
                    path(poly(rot_pts(rect_pts(530, 464, 18, 22), 504, 487, -8)), RED)], c.shadow("soft")))
    o.append(cut(c, [(440, 500), (480, 484), (520, 498), (576, 490), (620, 502), (580, 512), (450, 514)], soil, 2.5, 8))
    # a paper butterfly on the stone, one more rising toward the light
    o.append(group([butterfly(c, 522, 226, 30, RED, rot=10, hole=mix(GREY_DK, PAPER, .1))], c.shadow("soft")))
    o.append(group([butterfly(c, 660, 168, 22, mix(RED, PAPER, .35), rot=-20, hole="#2e2a38", op=.9)],
                   c.shadow("soft")))
    # you, kneeling, one hand still on the soil
    o.append(group([worker(c, 330, 508, 230, "kneel", 1, col=INK_DK, coat=mix(UNIFORM, INK_DK, .6),
                           rim=mix(GOLD, PAPER, .35), rim_dx=2.0)], c.shadow("mid")))
    # white lantern set down, unlit
    o.append(group([lantern(c, 690, 474, 22, body=PAPER_DK, lit=False)], c.shadow("soft")))
    # wet grass in the foreground, cut like teeth
    o.append(path(poly(teeth(-20, 610, 300, 600, 28, -34)) + " L300 660 L-20 660 Z", "#121119"))
    o.append(path(poly(teeth(660, 604, 980, 612, 28, -28)) + " L980 660 L660 660 Z", "#121119"))
    o.append(_rain(c, 260, .14))
    o.append(path(wave_band(-40, 1000, 556, 10, 2, 640, c.rng), PAPER, 'opacity="0.07"'))
    o.append(vignette(c, 0, 0, W, H, .8))
    c.add("".join(o))
    return c.svg(grain=1.0)


# ------------------------------------------------------------ 2 独自归途

def alone_return():
    c = _canvas(902)
    o = [_sky(c, "#2a2634", "#8a6f64", "#4a3e4a")]
    # a low sun through ash haze, ahead of you
    o.append(glow(c, 760, 292, 420, mix(GOLD, PAPER, .3), .5, PAPER))
    o.append(circle(760, 292, 38, mix(PAPER, GOLD, .3), 'opacity="0.9"'))
    o.append(_hills(c, 300, "#3b3240", 20, 1.2))
    # the valley: what is left of the factory, long burned
    ruin = "#26212a"
    r = []
    # walls with their tops broken off and their windows burnt out
    r.append(path(poly([(70, 420), (70, 322), (96, 310), (104, 328), (126, 300), (140, 318), (170, 296), (200, 330),
                        (200, 420)]), ruin))
    r.append(path(poly([(210, 420), (210, 300), (236, 296), (236, 240), (252, 234), (254, 300), (286, 318), (300, 306),
                        (330, 336), (330, 420)]), ruin))
    r.append(path(poly([(348, 420), (348, 344), (380, 330), (396, 344), (420, 318), (450, 342), (470, 332), (496, 352),
                        (496, 420)]), ruin))
    # roof trusses with the skin burned off, some fallen
    for x0, y0 in ((76, 318), (352, 338)):
        for k in range(5):
            xx = x0 + 8 + k * 25
            r.append(stroke("M%s %s L%s %s" % (xx, y0 + 2, xx + 18 + (k % 2) * 6, y0 - 26 + (k % 3) * 6), "#4a393d", 4))
        r.append(stroke("M%s %s L%s %s" % (x0, y0 - 6, x0 + 130, y0 - 20), "#4a393d", 4))
    r.append(path(poly([(258, 200), (276, 200), (276, 330), (258, 330)]), ruin))
    r.append(path(poly([(258, 200), (263, 190), (268, 198), (272, 186), (276, 200)]), ruin))
    r.append(path(poly([(454, 246), (470, 240), (470, 340), (454, 340)]), ruin))
    for x, y in ((86, 370), (116, 370), (146, 366), (176, 372), (228, 350), (292, 360), (366, 380), (396, 372),
                 (426, 380), (456, 376)):
        r.append(path(poly(jag([(x, y), (x + 14, y - 2), (x + 15, y + 20), (x + 1, y + 22)], c.rng, 2, 5)), "#4d404b"))
        # soot licking up from every window where the fire came out
        r.append(path(poly([(x - 3, y + 2), (x + 18, y), (x + 13, y - 24), (x + 8, y - 14), (x + 5, y - 30),
                            (x + 1, y - 12)]), "#131116"))
    o.append(group(r, c.shadow("soft"), 'transform="translate(-40 -90) scale(1.2)"'))
    # dead trees on the slope
    o.append(stroke("M540 420 L536 330 M537 360 L516 336 M536 346 L556 318 M518 338 L508 330", "#2a2430", 5))
    o.append(stroke("M30 430 L34 350 M33 380 L16 360 M34 366 L50 344", "#2a2430", 5))
    o.append(_hills(c, 410, "#2b2430", 14, 2.2, .8))
    # smoke that stopped rising years ago, frozen as strips
    o.append(group([path(wave_band(40, 520, 290, 6, 3, 306, c.rng), PAPER, 'opacity="0.12"'),
                    path(wave_band(100, 560, 250, 5, 2.5, 262, c.rng), PAPER, 'opacity="0.08"')], c.blur(3)))
    # the ridge you stand on, and the road going on without the park
    o.append(path("M-20 470 Q300 440 560 470 Q760 492 980 440 L980 640 L-20 640 Z", "#1f1b24"))
    o.append(path("M600 640 Q640 560 700 500 Q760 456 900 440 L920 446 Q790 470 730 520 Q680 570 680 640 Z",
                  mix(GREY_DK, PAPER, .12)))
    # dry grass cut like teeth along the ridge
    o.append(path(poly(teeth(-20, 474, 560, 470, 80, -12)) + " L560 500 L-20 500 Z", "#1f1b24"))
    # you, walking on, head turned to the ruin behind
    o.append(group([worker(c, 700, 532, 200, "walk", 1, col=INK_DK, coat=mix(UNIFORM, INK_DK, .6),
                           rim=mix(GOLD, PAPER, .35), rim_dx=2.2)], c.shadow("mid")))
    o.append(path(poly(teeth(560, 630, 980, 600, 36, -30)) + " L980 660 L560 660 Z", "#141219"))
    o.append(_ash(c, 80, 0, 100, 960, 500, PAPER, .35, 2.4))
    o.append(vignette(c, 0, 0, W, H, .75))
    c.add("".join(o))
    return c.svg(grain=1.0)


# ------------------------------------------------------------ 3 买来的自由

def bought_freedom():
    c = _canvas(903)
    o = [_sky(c, "#15161f", "#282733")]
    # beyond the gate: the road and a fog that has begun to lift
    o.append(path("M420 470 L540 470 L500 330 L460 330 Z", mix(GREY_DK, NIGHT, .35)))
    o.append(path(wave_band(-20, 980, 330, 8, 2, 360, c.rng), PAPER, 'opacity="0.12"'))
    o.append(rect(0, 470, W, 170, "#1a1a23"))
    o.append(_gate(c, 270, 180, 420, 290, open_left=0.0, open_right=0.85))
    # the booth, its light on you
    o.append(_booth(c, 70, 270, 150, 200, lit=True))
    o.append(person(c, 145, 392, 70, col=mix(INK_DK, GOLD, .15), pose="stand", facing=1))
    o.append(path("M180 330 L560 460 L560 520 L150 400 Z", c.linear([(0, GOLD, .22), (1, GOLD, 0)], 0, 0, 1, 0)))
    # you in a borrowed uniform, walking out through the gap, card held up to the booth
    fx, fb = 578, 508
    coat = mix(UNIFORM, INK_DK, .5)
    o.append(ellipse(fx, fb + 4, 60, 7, "#0b0b10", 'opacity="0.6"'))
    o.append(group([worker(c, fx, fb, 210, "back", 1, col=INK_DK, coat=coat, rim=mix(GOLD, PAPER, .2), rim_dx=-2.5)],
                   c.shadow("mid")))
    u = 2.1
    arm = [(fx - 12 * u, fb - 80 * u), (fx - 17 * u, fb - 76 * u), (fx - 30 * u, fb - 92 * u), (fx - 37 * u, fb - 104 * u),
           (fx - 33 * u, fb - 107 * u), (fx - 24 * u, fb - 98 * u), (fx - 12 * u, fb - 86 * u)]
    o.append(path(smooth(arm, tension=.6), coat))
    card = rot_pts(rect_pts(fx - 44 * u - 20, fb - 118 * u, 42, 30), fx - 44 * u, fb - 108 * u, -16)
    o.append(group([cut(c, card, mix(PAPER_DK, GOLD, .25), .6, 6),
                    path(poly(rot_pts(rect_pts(fx - 44 * u - 16, fb - 118 * u + 5, 12, 17), fx - 44 * u,
                                      fb - 108 * u, -16)), GREY),
                    path(poly(rot_pts(rect_pts(fx - 44 * u, fb - 118 * u + 6, 16, 4), fx - 44 * u, fb - 108 * u,
                                      -16)), INK)], c.shadow("soft")))
    fx, fb = fx - 44 * u + 76, fb - 108 * u + 186
    o.append(glow(c, fx - 76, fb - 186, 60, GOLD, .4))
    o.append(vignette(c, 0, 0, W, H, .8))
    c.add("".join(o))
    return c.svg(grain=1.0)


# ------------------------------------------------------------ 4 万金赎身

def ransom_freedom():
    c = _canvas(904)
    o = [_sky(c, "#1c1b24", "#25222b")]
    # a door standing open on daylight, the gate open beyond it
    dx, dy, dw, dh = 560, 60, 300, 360
    o.append(glow(c, dx + dw / 2, dy + dh / 2, 520, mix(PAPER, GOLD, .2), .5, PAPER_HI))
    o.append(rect(dx, dy, dw, dh, c.linear([(0, PAPER_HI, 1), (1, mix(PAPER, GOLD, .3), 1)])))
    o.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (dx + 110, dy + dh, dx + 190, dy + dh, dx + 162, dy + 220, dx + 138,
                                                  dy + 220), mix(PAPER_DK, GOLD, .3)))
    o.append(_gate(c, dx + 60, dy + 150, 180, 120, 0.9, 0.9, col=mix(GREY_DK, PAPER, .35), post=mix(GREY, PAPER, .3),
                   board=mix(RED, PAPER, .4)))
    o.append(group([cut(c, [(dx - 16, dy - 16), (dx + dw + 16, dy - 16), (dx + dw + 16, dy + dh), (dx + dw, dy + dh),
                            (dx + dw, dy), (dx, dy), (dx, dy + dh), (dx - 16, dy + dh)], INK_DK, 1, 12)],
                   c.shadow("deep")))
    # daylight falling across the desk
    o.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (dx, dy + dh, dx + dw, dy + dh, dx + dw - 60, 640, 160, 640),
                  c.linear([(0, PAPER, .25), (1, PAPER, 0.05)])))
    # the desk
    o.append(group([cut(c, [(-20, 420), (980, 400), (980, 640), (-20, 640)], mix(OCHRE, NIGHT, .45), 1.5, 14)],
                   c.shadow("deep")))
    # the supervisor's abacus, every bead pushed home
    ab = [cut(c, rect_pts(70, 346, 230, 80), mix(OCHRE, NIGHT, .6), 1, 10), rect(80, 356, 210, 60, "#16141a"),
          rect(80, 372, 210, 4, mix(OCHRE, NIGHT, .4))]
    for k in range(9):
        x = 92 + k * 23
        ab.append(rect(x - 1, 356, 2, 60, mix(PAPER_DK, NIGHT, .5)))
        ab.append(ellipse(x, 364, 8, 5, RED_DK))
        for j in range(4):
            ab.append(ellipse(x, 382 + j * 9, 8, 4.2, mix(RED_DK, INK_DK, .3)))
    o.append(group(ab, c.shadow("mid"), 'transform="translate(0 22) rotate(-4 185 386)"'))
    # the roster lies open; columns of names, none readable from here
    book = [cut(c, [(60, 470), (300, 450), (310, 600), (70, 620)], PAPER_DK, 1, 10),
            cut(c, [(300, 450), (520, 460), (520, 610), (310, 600)], PAPER_DK, 1, 10)]
    for k in range(8):
        y = 482 + k * 15
        book.append(stroke("M%s %s L%s %s" % (86, y - k * 1.5 + 0, 290, y - k * 1.5 - 16), PAPER_SH, 2.5))
    for k in range(6):
        book.append(stroke("M%s %s L%s %s" % (326, 476 + k * 20, 500, 484 + k * 20), PAPER_SH, 2.5))
    # the torn edge where the debt page was
    book.append(path(poly(teeth(306, 452, 318, 602, 18, 8)) + " L306 602 Z", mix(PAPER_DK, NIGHT, .3)))
    o.append(group(book, c.shadow("mid")))
    # the debt page itself, lifted out and stamped
    pg = rot_pts(rect_pts(360, 300, 230, 290), 475, 445, 9)
    o.append(group([cut(c, pg, PAPER, 1.2, 10)], c.shadow("lift")))
    lines = []
    for k in range(9):
        lines.append(rect(384, 330 + k * 24, 120 + (k * 37) % 60, 5, mix(INK, PAPER, .5)))
    lines.append(rect(384, 318, 180, 9, INK))
    o.append('<g transform="rotate(9 475 445)">%s</g>' % "".join(lines))
    seal = ('<g transform="rotate(-6 500 470)">%s%s%s</g>' % (
        rect(420, 392, 160, 160, "none", 'stroke="%s" stroke-width="10" opacity="0.93"' % RED),
        text(500, 462, "债", 66, RED, extra='opacity="0.93"'),
        text(500, 534, "清", 66, RED, extra='opacity="0.93"')))
    o.append(seal)
    # bundles of paper money, paid
    for i, (x, y) in enumerate(((620, 520), (700, 540), (660, 480), (780, 520))):
        o.append(group([cut(c, rect_pts(x, y, 100, 40), mix(GOLD, PAPER, .35), 1, 9),
                        rect(x + 40, y, 16, 40, RED), circle(x + 20, y + 20, 9, "none",
                                                             'stroke="%s" stroke-width="3"' % OCHRE)],
                       c.shadow("mid")))
    o.append(vignette(c, 0, 0, W, H, .7))
    c.add("".join(o))
    return c.svg(grain=1.0)


# ------------------------------------------------------------ 5 名册上的新人

def _bed_big(c, x, y, w, sheet=PAPER_DK, blanket=OLIVE_DK, frame=GREY_DK, lump=False):
    o = [rect(x, y - 90, 8, 130, frame), rect(x + w - 8, y - 60, 8, 100, frame), rect(x, y - 84, w * 0.16, 6, frame)]
    o.append(cut(c, [(x + 6, y - 22), (x + w - 6, y - 22), (x + w - 6, y), (x + 6, y)], sheet, .8, 10))
    if lump:
        o.append(cut(c, [(x + w * 0.25, y - 22), (x + w * 0.4, y - 46), (x + w * 0.8, y - 40), (x + w - 8, y - 22)],
                     blanket, 1, 9, smooth_it=True))
    else:
        o.append(cut(c, [(x + w * 0.5, y - 30), (x + w - 8, y - 28), (x + w - 6, y), (x + w * 0.48, y)], blanket, 1, 9))
    o.append(cut(c, ellipse_pts(x + 34, y - 28, 22, 9, 14), PAPER, .6, 6))
    o.append(rect(x, y, w, 8, frame))
    return group(o, c.shadow("mid"))


def roster_newcomer():
    c = _canvas(905)
    o = [_sky(c, "#1a1a25", "#24232e")]
    for i in range(14):
        x = 20 + i * 70 + c.rng.uniform(-10, 10)
        o.append(rect(x, 0, c.rng.uniform(8, 24), c.rng.uniform(240, 430), mix("#23232f", OLIVE_DK, .35),
                      'opacity="0.35"'))
    o.append(rect(0, 470, W, 170, "#17171f"))
    # the corridor lamp
    lx, ly = 480, 120
    o.append(glow(c, lx, ly + 160, 460, GOLD, .55))
    o.append(stroke("M%s 0 L%s %s" % (lx, lx, ly - 20), INK_DK, 4))
    o.append(group([cut(c, [(lx - 30, ly - 20), (lx + 30, ly - 20), (lx + 20, ly - 4), (lx - 20, ly - 4)], INK_DK, .6, 6),
                    circle(lx, ly + 10, 17, PAPER_HI),
                    stroke("M%s %s Q%s %s %s %s" % (lx - 20, ly - 4, lx - 28, ly + 20, lx, ly + 32), INK_DK, 3),
                    stroke("M%s %s Q%s %s %s %s" % (lx + 20, ly - 4, lx + 28, ly + 20, lx, ly + 32), INK_DK, 3)],
                   c.shadow("soft")))
    # the others asleep in the dark beds either side
    o.append(_bed_big(c, 20, 470, 220, lump=True, sheet=mix(PAPER_DK, NIGHT, .4), blanket=mix(OLIVE_DK, NIGHT, .3)))
    o.append(_bed_big(c, 720, 470, 220, lump=True, sheet=mix(PAPER_DK, NIGHT, .4), blanket=mix(OLIVE_DK, NIGHT, .3)))
    # bed sixteen, under the lamp, and what sits on it in your place
    o.append(_bed_big(c, 330, 470, 300))
    dbl = [effigy(c, 480, 452, 230, robe=mix(UNIFORM, PAPER, .1), trim=mix(UNIFORM, INK_DK, .3), face=PAPER,
                  hair=INK_DK, seat=True, arms="front", cheeks=True, mouth=True)]
    o.append(group(dbl, c.shadow("deep")))
    # a paper seam down its face where it was glued
    o.append(stroke("M480 244 L480 296", PAPER_SH, 2))
    # the roster, open on the floor: one new line in the pending column, circled in red
    bk = [cut(c, [(250, 540), (480, 528), (490, 620), (256, 632)], PAPER_DK, 1, 10),
          cut(c, [(480, 528), (700, 536), (696, 628), (490, 620)], PAPER, 1, 10)]
    for k in range(5):
        bk.append(rect(272, 548 + k * 15, 180, 3, PAPER_SH))
    bk.append(rect(598, 540, 3, 84, RED_DK))
    for k in range(4):
        bk.append(rect(508, 552 + k * 16, 80, 3, PAPER_SH))
    bk.append(stroke("M612 570 q12 -8 20 0 q8 8 18 -2 q8 -8 16 2", INK_DK, 4))
    bk.append(ellipse(640, 570, 42, 16, "none", 'stroke="%s" stroke-width="4"' % RED))
    o.append(group(bk, c.shadow("mid")))
    o.append(vignette(c, 0, 0, W, H, .85))
    c.add("".join(o))
    return c.svg(grain=1.0)


# ------------------------------------------------------------ 6 空腹纸人

def hungry_paper():
    c = _canvas(906)
    o = [_sky(c, "#16161f", "#22212b")]
    # the canteen's outer wall; its window lit, the shutter half down
    o.append(rect(0, 90, W, 420, "#22222d"))
    for i in range(16):
        o.append(rect(i * 62, 90, 2, 420, "#1c1c26"))
    wx, wy, ww, wh = 500, 170, 300, 170
    o.append(glow(c, wx + ww / 2, wy + wh, 420, GOLD, .5))
    o.append(rect(wx, wy + 70, ww, wh - 70, c.linear([(0, PAPER_HI, 1), (1, GOLD, 1)])))
    sh = [rect(wx, wy, ww, 70, mix(GREY_DK, NIGHT, .2))]
    for k in range(7):
        sh.append(rect(wx, wy + k * 10, ww, 2, mix(GREY_DK, NIGHT, .5)))
    o.append(group(sh, c.shadow("soft")))
    o.append(group([rect(wx - 16, wy - 16, ww + 32, 16, INK_DK), rect(wx - 16, wy, 16, wh, INK_DK),
                    rect(wx + ww, wy, 16, wh, INK_DK),
                    cut(c, [(wx - 40, wy + wh), (wx + ww + 40, wy + wh), (wx + ww + 32, wy + wh + 18),
                            (wx - 32, wy + wh + 18)], OCHRE, 1, 12)], c.shadow("mid")))
    # bowls lined up inside, out of reach
    for i in range(5):
        x = wx + 40 + i * 55
        o.append(group([cut(c, [(x - 20, wy + wh - 22), (x + 20, wy + wh - 22), (x + 14, wy + wh), (x - 14, wy + wh)],
                            PAPER, .5, 6), ellipse(x, wy + wh - 22, 20, 4.5, PAPER_HI)], c.shadow("soft")))
        o.append(stroke("M%s %s q-8 -14 0 -28 q8 -14 0 -26" % (x, wy + wh - 30), PAPER_HI, 3, 'opacity="0.55"'))
    o.append(rect(0, 510, W, 130, "#19181f"))
    o.append(path("M380 528 L800 528 L900 640 L300 640 Z", c.linear([(0, GOLD, .22), (1, GOLD, 0)])))
    # the paper figure slumped against the wall, a hollow where its belly was
    fx, fb = 380, 556
    fig = [effigy(c, fx, fb, 250, robe=mix(UNIFORM, PAPER, .15), trim=mix(UNIFORM, INK_DK, .3), face=PAPER,
                  seat=True, arms="front", tilt=-22, cheeks=True, mouth=True)]
    o.append(group(fig, c.shadow("deep"), 'transform="rotate(-6 %s %s)"' % (fx, fb)))
    o.append('<g transform="rotate(-6 %s %s)">%s%s</g>' % (
        fx, fb, path(poly(jag(ellipse_pts(fx, fb - 80, 28, 24, 14), c.rng, 5, 6)), "#0d0d12"),
        stroke("M%s %s L%s %s M%s %s L%s %s M%s %s L%s %s" % (fx - 26, fb - 88, fx + 26, fb - 88, fx - 26, fb - 74,
                                                               fx + 26, fb - 74, fx, fb - 102, fx, fb - 58),
               mix(OCHRE, PAPER, .3), 3)))
    # the empty bowl by its hand, chopsticks across it
    o.append(group([cut(c, [(fx + 60, fb - 14), (fx + 120, fb - 14), (fx + 110, fb + 8), (fx + 70, fb + 8)], PAPER_DK, .6,
                        6), ellipse(fx + 90, fb - 14, 30, 6, mix(PAPER_DK, NIGHT, .3)),
                    stroke("M%s %s L%s %s M%s %s L%s %s" % (fx + 56, fb - 22, fx + 130, fb - 12, fx + 58, fb - 16,
                                                           fx + 132, fb - 8), OCHRE, 3.5)], c.shadow("soft")))
    o.append(_ash(c, 90, 0, 60, 960, 600, PAPER, .45, 2.6))
    o.append(vignette(c, 0, 0, W, H, .85))
    c.add("".join(o))
    return c.svg(grain=1.0)


# ------------------------------------------------------------ 7 灯灭之后

def after_lights_out():
    c = _canvas(907)
    o = [_sky(c, "#111118", "#1b1b24")]
    # window onto the park: the lamps along the road going out, one by one
    wx, wy, ww, wh = 560, 70, 330, 260
    o.append(rect(wx, wy, ww, wh, c.linear([(0, "#252a3c", 1), (1, "#43404f", 1)])))
    o.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (wx, wy + wh, wx + ww, wy + wh, wx + ww, wy + 200, wx, wy + 220),
                  "#15151c"))
    for i, (x, s) in enumerate(((850, 1.0), (770, .8), (706, .64), (654, .52), (612, .42))):
        top = wy + 220 - 130 * s
        o.append(rect(x, top, 5 * s + 1, 130 * s, INK_DK))
        o.append(rect(x - 8 * s, top, 20 * s, 5 * s, INK_DK))
        lit = (i == 4)
        o.append(circle(x + 8 * s, top + 10 * s, 6 * s, mix(GOLD, PAPER, .5) if lit else "#15151c"))
        if lit:
            o.append(glow(c, x + 8 * s, top + 10 * s, 70, GOLD, .7))
    o.append(window_lattice(c, wx, wy, ww, wh, INK_DK, "none", 0, 3))
    # cold light from that last lamp into the room
    o.append(path("M%s %s L%s %s L%s 640 L200 640 Z" % (wx, wy + wh, wx + ww, wy + wh, wx + ww - 40),
                  c.linear([(0, mix(PAPER, DUSK, .4), .14), (1, DUSK, 0)])))
    # the clinic table
    o.append(group([cut(c, [(-20, 400), (980, 390), (980, 640), (-20, 640)], mix(OCHRE, NIGHT, .74), 1.5, 14)],
                   c.shadow("deep")))
    # the oil lamp, just blown out: a thread of smoke
    o.append(group([path("M210 390 Q196 350 220 320 Q244 350 230 390 Z", mix(PAPER_DK, NIGHT, .5)),
                    rect(196, 388, 48, 12, INK_DK)], c.shadow("soft")))
    o.append(stroke("M220 318 q-14 -30 4 -56 q18 -28 -2 -64 q-14 -26 6 -50", PAPER, 3, 'opacity="0.35"'))
    o.append(ellipse(460, 470, 260, 70, c.radial([(0, mix(PAPER, DUSK, .3), .22), (1, DUSK, 0)])))
    # the pulse pillow and your wrist on it, gone the colour of paper
    o.append(group([cut(c, ellipse_pts(450, 478, 120, 30, 40), RED_DK, 1, 10),
                    rect(350, 470, 200, 8, mix(GOLD, RED_DK, .4))], c.shadow("mid")))
    sleeve = mix(UNIFORM, INK_DK, .45)
    o.append(group([cut(c, [(-20, 424), (300, 432), (306, 486), (-20, 494)], sleeve, 1, 10)], c.shadow("mid")))
    hand = [(296, 440), (400, 446), (452, 440), (500, 432), (540, 428), (586, 430), (600, 438), (580, 446),
            (548, 446), (592, 452), (604, 460), (586, 466), (548, 462), (584, 470), (590, 478), (572, 482),
            (540, 476), (560, 486), (548, 492), (512, 486), (470, 482), (400, 478), (296, 482)]
    o.append(group([path(smooth(jag(hand, c.rng, .8, 12), tension=.7), PAPER)], c.shadow("mid")))
    # the thumb turned up, and the creases of a hand folded from paper
    o.append(path(smooth([(500, 434), (520, 412), (546, 400), (556, 406), (540, 422), (520, 438)], tension=.7), PAPER_DK))
    o.append(stroke("M470 452 Q510 458 540 446 M330 458 L440 460", PAPER_SH, 2))
    o.append(stroke("M380 446 L384 480", PAPER_SH, 1.6))
    # the doctor's fingers laid on the pulse: dark, still, waiting for a beat
    doc = "#1e1a22"
    o.append(group([path(smooth([(990, 170), (990, 290), (860, 330), (720, 392), (650, 404), (628, 372), (660, 338),
                                 (780, 260)], tension=.6), doc),
                    path(smooth([(700, 330), (730, 350), (690, 400), (656, 410), (640, 390)], tension=.6),
                         mix(doc, DUSK, .25)),
                    path(smooth([(640, 330), (700, 352), (620, 418), (590, 420), (596, 400)], tension=.6), doc),
                    path(smooth([(626, 360), (448, 438), (436, 450), (452, 452), (640, 390)], tension=.5), doc),
                    path(smooth([(632, 380), (468, 452), (458, 466), (474, 466), (646, 404)], tension=.5), doc),
                    path(smooth([(640, 400), (492, 468), (484, 480), (500, 480), (654, 420)], tension=.5), doc)],
                   c.shadow("mid")))
    # the half-sealed mirror on the wall, showing nobody
    o.append(group([cut(c, ellipse_pts(230, 190, 86, 110, 40), INK_DK, 1, 9),
                    ellipse(230, 190, 74, 98, c.linear([(0, "#353846", 1), (1, "#1f2029", 1)], 0, 0, 1, 1))],
                   c.shadow("deep")))
    o.append(talisman(c, 250, 90, 34, 150, GOLD, RED, glyphs="", rot=24, seal=False))
    o.append(talisman(c, 280, 110, 34, 150, mix(GOLD, NIGHT, .2), RED, glyphs="", rot=28, seal=False))
    o.append(vignette(c, 0, 0, W, H, .85))
    c.add("".join(o))
    return c.svg(grain=1.0)


# ------------------------------------------------------------ 8 成为同事

def become_colleague():
    c = _canvas(908)
    o = [_sky(c, "#1b1a23", "#2a2430")]
    for i in range(26):
        x = 10 + i * 37
        h = c.rng.uniform(50, 120)
        o.append(cut(c, [(x, 0), (x + 22, 0), (x + 22, h), (x + 11, h + 10), (x, h)],
                     mix([PAPER_DK, RED, GOLD][i % 3], "#23232f", .6), .8, 10))
    lx, ly = 480, 150
    o.append(glow(c, lx, ly + 200, 460, GOLD, .55))
    o.append(stroke("M%s 0 L%s %s" % (lx, lx, ly), INK_DK, 4))
    o.append(path("M%s %s L%s %s L%s %s L%s %s Z" % (lx - 46, ly + 22, lx - 14, ly, lx + 14, ly, lx + 46, ly + 22), INK_DK))
    o.append(ellipse(lx, ly + 23, 18, 6, PAPER_HI))
    o.append(path("M%s %s L%s %s L%s 500 L%s 500 Z" % (lx - 44, ly + 24, lx + 44, ly + 24, lx + 230, lx - 230),
                  c.linear([(0, PAPER_HI, .2), (1, GOLD, 0)])))
    o.append(rect(0, 500, W, 140, "#19171f"))
    # the row of colleagues at their places, eyeless, all facing you
    robes = [RED, OLIVE, DUSK, RED_DK, OLIVE, DUSK, RED, OLIVE]
    xs = [70, 180, 290, 380, 580, 670, 780, 890]
    for i, x in enumerate(xs):
        o.append(group([effigy(c, x, 470, 190, robe=robes[i], trim=GOLD, face=PAPER, seat=True, arms="front",
                               tilt=(6 if x < 480 else -6))], c.shadow("mid")))
    # you, in the empty seat, smiling the way they smile
    fx = 480
    you = [effigy(c, fx, 470, 200, robe=UNIFORM, trim=mix(UNIFORM, INK_DK, .3), face=mix(PAPER, "#eedcc2", .5),
                  seat=True, arms="front", cheeks=True, mouth=False)]
    o.append(group(you, c.shadow("deep")))
    o.append(stroke("M%s %s Q%s %s %s %s" % (fx - 9, 470 - 86 * 2 + 12, fx, 470 - 86 * 2 + 19, fx + 9, 470 - 86 * 2 + 12),
                    RED, 3.5))
    for s in (-1, 1):
        o.append(stroke("M%s %s q5 -4 10 0" % (fx + s * 9 - 5, 470 - 86 * 2 - 1), INK_DK, 3))
    # the long bench in front, with paste and wet red paint
    o.append(group([cut(c, [(-20, 470), (980, 470), (980, 498), (-20, 498)], OCHRE, 1.4, 14),
                    rect(-20, 498, 1000, 60, mix(OCHRE, NIGHT, .55))], c.shadow("deep")))
    for x in (136, 336, 626, 836):
        o.append(group([cut(c, [(x - 16, 446), (x + 16, 446), (x + 14, 472), (x - 14, 472)], GREY_DK, .6, 6),
                        ellipse(x, 447, 16, 4, RED if x % 2 == 0 else PAPER_DK)], c.shadow("soft")))
    o.append(path("M520 472 Q560 476 590 490 Q550 494 514 480 Z", RED, 'opacity="0.85"'))
    o.append(vignette(c, 0, 0, W, H, .85))
    c.add("".join(o))
    return c.svg(grain=1.0)


# ------------------------------------------------------------ 9 不再等候

def stop_waiting():
    c = _canvas(909)
    o = [_sky(c, "#262434", "#7a6a66", "#4c4252")]
    # dawn beyond the gate: the one light of the morning
    o.append(glow(c, 480, 380, 460, mix(GOLD, PAPER, .4), .55, PAPER_HI))
    o.append(_hills(c, 360, "#3e3644", 14, 1.4))
    o.append(path(wave_band(-20, 980, 372, 8, 2, 400, c.rng), PAPER, 'opacity="0.18"'))
    o.append(rect(0, 470, W, 170, "#1d1a22"))
    # the road out, which he finally takes
    o.append(path("M360 640 L600 640 L500 372 L468 372 Z", mix(GREY_DK, PAPER, .18)))
    o.append(_gate(c, 230, 180, 500, 300, open_left=0.9, open_right=0.9))
    # the searchlight hangs dead; the booth is dark; his stool is empty
    o.append(group([rect(820, 120, 10, 360, INK_DK), cut(c, [(800, 100), (840, 94), (848, 128), (808, 134)], GREY_DK, .8,
                                                       8)], c.shadow("mid")))
    o.append(_booth(c, 40, 290, 160, 190, lit=False))
    o.append(group([rect(216, 440, 44, 8, OCHRE), rect(220, 448, 6, 32, mix(OCHRE, NIGHT, .4)),
                    rect(250, 448, 6, 32, mix(OCHRE, NIGHT, .4))], c.shadow("soft")))
    # the son's signature, torn to pieces on the ground
    for i in range(9):
        x, y = 300 + c.rng.uniform(0, 120), 520 + c.rng.uniform(0, 80)
        p = rot_pts(rect_pts(x, y, c.rng.uniform(12, 26), c.rng.uniform(8, 16)), x, y, c.rng.uniform(0, 180))
        o.append(group([path(poly(p), PAPER), stroke("M%s %s l8 -3" % (x + 3, y + 5), INK, 2)], c.shadow("soft")))
    # 老陈 walking out into it, lantern unlit at his side
    o.append(group([_laochen_back(c, 478, 470, 175)], c.shadow("mid")))
    o.append(ellipse(478, 472, 44, 5, "#0b0b10", 'opacity="0.5"'))
    o.append(vignette(c, 0, 0, W, H, .7))
    c.add("".join(o))
    return c.svg(grain=1.0)


# ------------------------------------------------------------ 10 纸人也会做梦

def _ayu_front(c, cx, seat, k):
    """阿玉 facing you, sitting on the tailboard: cap, paper face, eyes shut,
    the paper heart held against her chest."""
    X = lambda x: cx + x * k
    Y = lambda y: seat + y * k
    o = []
    top, top_dk = DUSK, DUSK_DK
    # knees over the edge, shins hanging, feet not reaching the road
    for s in (-1, 1):
        o.append(cut(c, [(X(s * 3), Y(6)), (X(s * 19), Y(6)), (X(s * 17), Y(40)), (X(s * 7), Y(40))], top_dk, .4 * k,
                     4 * k))
        o.append(cut(c, ellipse_pts(X(s * 11), Y(4), 11 * k, 8 * k, 14), top_dk, .3 * k, 3 * k))
        o.append(cut(c, [(X(s * 6), Y(38)), (X(s * 18), Y(38)), (X(s * 16), Y(50)), (X(s * 9), Y(50))], INK_DK, .3 * k,
                     3 * k))
    # body and apron
    o.append(cut(c, [(X(-30), Y(-96)), (X(30), Y(-96)), (X(36), Y(-6)), (X(-36), Y(-6))], top, .5 * k, 5 * k))
    o.append(cut(c, [(X(-26), Y(-54)), (X(26), Y(-54)), (X(34), Y(4)), (X(-34), Y(4))], PAPER, .4 * k, 5 * k))
    o.append(cut(c, [(X(-30), Y(-96)), (X(-16), Y(-98)), (X(0), Y(-76)), (X(16), Y(-98)), (X(30), Y(-96)),
                     (X(0), Y(-66))], mix(top, PAPER, .2), .3 * k, 4 * k))
    # arms folded up to the heart
    for s in (-1, 1):
        o.append(cut(c, [(X(s * 30), Y(-94)), (X(s * 38), Y(-70)), (X(s * 14), Y(-50)), (X(s * 6), Y(-58)),
                         (X(s * 26), Y(-72))], mix(top, NIGHT, .15), .3 * k, 4 * k))
    o.append(glow(c, X(0), Y(-60), 70 * k, GOLD, .7))
    hp = [(X(0), Y(-44)), (X(-16), Y(-60)), (X(-15), Y(-70)), (X(-7), Y(-73)), (X(0), Y(-66)), (X(7), Y(-73)),
          (X(15), Y(-70)), (X(16), Y(-60))]
    o.append(cut(c, hp, mix(PAPER, RED, .3), .3 * k, 3 * k))
    o.append(path(poly([(X(0), Y(-66)), (X(0), Y(-44)), (X(16), Y(-60)), (X(15), Y(-70)), (X(7), Y(-73))]),
                  mix(PAPER, RED, .45)))
    for s in (-1, 1):
        o.append(cut(c, ellipse_pts(X(s * 11), Y(-54), 7 * k, 5.5 * k, 12), "#eee3cf", .2 * k, 2 * k))
    # neck, hair, face, cap
    o.append(rect(X(-6), Y(-106), 12 * k, 12 * k, "#e2d4bc"))
    o.append(cut(c, ellipse_pts(X(0), Y(-124), 24 * k, 25 * k, 24), INK_DK, .3 * k, 3 * k))
    fd = ellipse_pts(X(0), Y(-121), 19 * k, 23 * k, 26)
    o.append(cut(c, fd, "#f7eedd", .2 * k, 3 * k))
    o.append(path(poly([(X(0), Y(-144)), (X(19), Y(-130)), (X(19), Y(-100)), (X(0), Y(-98))]), "#e2d4bc",
                  'opacity="0.6"'))
    o.append(stroke("M%s %s L%s %s" % (X(0), Y(-144), X(0), Y(-98)), PAPER_SH, 1.2 * k))
    for s in (-1, 1):
        o.append(circle(X(s * 10), Y(-112), 5 * k, RED, 'opacity="0.55"'))
        o.append(stroke("M%s %s Q%s %s %s %s" % (X(s * 4), Y(-123), X(s * 8.5), Y(-120), X(s * 13), Y(-123)), INK_DK,
                        1.4 * k))
    o.append(ellipse(X(0), Y(-106), 3 * k, 2 * k, RED))
    o.append(cut(c, [(X(-24), Y(-134)), (X(-22), Y(-150)), (X(-10), Y(-160)), (X(10), Y(-160)), (X(22), Y(-150)),
                     (X(24), Y(-134)), (X(0), Y(-140))], PAPER_HI, .3 * k, 4 * k))
    o.append(stroke("M%s %s Q%s %s %s %s" % (X(-22), Y(-138), X(0), Y(-144), X(22), Y(-138)), PAPER_SH, 1.5 * k))
    return "".join(o)


def paper_dream():
    c = _canvas(910)
    o = [_sky(c, "#181926", "#5a4a58", "#2b2838")]
    # dawn coming up at the end of the road
    o.append(glow(c, 480, 400, 380, mix(GOLD, PAPER, .3), .35, PAPER))
    o.append(_hills(c, 392, "#2a2633", 12, 1.3))
    o.append(rect(0, 420, W, 220, "#18171f"))
    o.append(path("M150 640 L810 640 L500 400 L460 400 Z", mix(GREY_DK, NIGHT, .3)))
    o.append(stroke("M480 640 L480 410", mix(PAPER, NIGHT, .5), 4, 'stroke-dasharray="26 22" opacity="0.6"'))
    # the waste lorry from behind, pulling away, its tail open
    bx0, bx1, by0, by1 = 320, 640, 210, 430
    lorry = [cut(c, rect_pts(bx0, by0, bx1 - bx0, by1 - by0), mix(OLIVE_DK, NIGHT, .15), 1.2, 12),
             rect(bx0 + 16, by0 + 16, bx1 - bx0 - 32, by1 - by0 - 40, "#121218")]
    # bundles of waste paper heaped inside
    for r in range(3):
        for k in range(5):
            x = bx0 + 24 + k * 56 + (r % 2) * 18
            y = by0 + 26 + r * 44
            if x + 50 > bx1 - 16:
                continue
            lorry.append(cut(c, rect_pts(x, y, 50, 38), mix(PAPER_DK, NIGHT, .45 + ((r + k) % 3) * .1), 1, 8))
            lorry.append(rect(x + 22, y, 5, 38, mix(OCHRE, NIGHT, .4)))
    lorry.append(rect(bx0 - 8, by1 - 20, bx1 - bx0 + 16, 18, INK_DK))
    for x in (bx0 + 6, bx1 - 30):
        lorry.append(rect(x, by1 - 44, 24, 16, RED))
        lorry.append(glow(c, x + 12, by1 - 36, 30, RED, .5, RED))
    o.append(group(lorry, c.shadow("deep")))
    for x in (bx0 + 10, bx1 - 70):
        o.append(rect(x, by1 - 2, 60, 34, INK_DK, rx=6))
    # her, on the tailboard, going with it
    o.append(group([_ayu_front(c, 480, by1 - 18, 1.25)], c.shadow("mid")))
    # the dream rising out of her: cut-paper clouds, cranes, a moon, butterflies
    d = []
    d.append(glow(c, 480, 150, 320, GOLD, .3))
    d.append(circle(610, 84, 40, mix(PAPER, GOLD, .2)))
    d.append(circle(628, 74, 36, "#1f1f2d"))
    for (x, y, r, col, dr) in ((250, 170, 34, mix(PAPER, DUSK, .25), 1), (360, 110, 40, mix(PAPER, GOLD, .2), -1),
                               (690, 180, 30, mix(PAPER, DUSK, .35), 1), (160, 90, 24, mix(PAPER, GOLD, .3), -1)):
        d.append(cloud_scroll(x, y, r, col, r * 0.32, dr))
        d.append(cloud_scroll(x + r * 1.4, y + r * 0.3, r * 0.7, col, r * 0.26, -dr))
    for (x, y, s, rot, col) in ((470, 150, 26, -10, RED), (540, 110, 18, 20, mix(RED, PAPER, .4)),
                                (420, 60, 16, 8, GOLD), (300, 230, 14, -24, mix(RED, PAPER, .25)),
                                (760, 110, 15, 14, mix(RED, PAPER, .3))):
        d.append(butterfly(c, x, y, s, col, rot=rot, hole="#252433"))
    for (x, y, s) in ((800, 230, 1.0), (860, 170, .7), (120, 230, .8)):
        pts = [(x - 40 * s, y), (x - 6 * s, y - 4 * s), (x + 10 * s, y - 34 * s), (x + 16 * s, y - 2 * s),
               (x + 46 * s, y - 12 * s), (x + 18 * s, y + 8 * s), (x - 4 * s, y + 10 * s)]
        d.append(cut(c, pts, PAPER, .6, 8))
        d.append(path(poly([(x - 6 * s, y - 4 * s), (x + 10 * s, y - 34 * s), (x + 6 * s, y + 4 * s)]), PAPER_DK))
    o.append(group(d, c.shadow("soft")))
    # the gate posts you both just passed, dark at the edges
    o.append(group([cut(c, rect_pts(-10, 60, 62, 600), "#111118", 1.2, 14), cut(c, rect_pts(908, 60, 62, 600),
                                                                                 "#111118", 1.2, 14),
                    rect(-10, 44, 80, 20, RED_DK), rect(890, 44, 80, 20, RED_DK)], c.shadow("deep")))
    o.append(_rain(c, 240, .13))
    o.append(vignette(c, 0, 0, W, H, .75))
    c.add("".join(o))
    return c.svg(grain=1.0)


ENDINGS = [("letter_home", letter_home), ("alone_return", alone_return), ("bought_freedom", bought_freedom),
           ("ransom_freedom", ransom_freedom), ("roster_newcomer", roster_newcomer), ("hungry_paper", hungry_paper),
           ("after_lights_out", after_lights_out), ("become_colleague", become_colleague),
           ("stop_waiting", stop_waiting), ("paper_dream", paper_dream)]
