"""Bag pictures: the four-cell supply atlas and one icon per item.

Every object is cut out with an ink rim and a pale margin (Canvas.cutout) so
it reads at 48 px on the bag's paper slots and on the dark notice card alike.
Shapes are big and few; detail that would blur away at 48 px is left out.
"""

import math

from paperlib import (Canvas, cut, path, poly, smooth, stroke, circle, ellipse, rect, group, mix, glow, text,
                      ellipse_pts, rot_pts, rect_pts, jag, butterfly, effigy, talisman, cloud_scroll, teeth,
                      NIGHT, NIGHT2, NIGHT3, RED, RED_DK, OLIVE, OLIVE_DK, OCHRE, GOLD, DUSK, DUSK_DK, PAPER,
                      PAPER_HI, PAPER_DK, PAPER_SH, INK, INK_DK, GREY, GREY_DK, SERIF)

N = 256
RUST = mix(OCHRE, RED_DK, .45)
STEEL = "#9a98a0"
STEEL_DK = "#5f5d66"
WATER = "#8fa3a4"


def _icon(fn, seed):
    def build():
        c = Canvas(N, N, seed=seed, prefix="it", scale=0.9)
        c.add(group(fn(c), c.cutout(margin=7, outline=4.5)))
        return c.svg(grain=0.8)
    return build


def _lines(x, y, w, n, gap, col, width=4):
    return "".join(rect(x, y + i * gap, w * (0.6 + 0.4 * ((i * 7) % 5) / 4), width, col) for i in range(n))


def _key(c, x0, y0, x1, y1, col, dark, bow_r, bow="round", teeth_n=2):
    """A key from its bow at (x0, y0) to its tip at (x1, y1)."""
    a = math.atan2(y1 - y0, x1 - x0)
    ca, sa = math.cos(a), math.sin(a)
    px, py = -sa, ca
    L = math.hypot(x1 - x0, y1 - y0)
    sw = bow_r * 0.42
    out = []
    sx, sy = x0 + ca * bow_r * 0.8, y0 + sa * bow_r * 0.8
    shaft = [(sx + px * sw / 2, sy + py * sw / 2), (x1 + px * sw / 2, y1 + py * sw / 2),
             (x1 - px * sw / 2, y1 - py * sw / 2), (sx - px * sw / 2, sy - py * sw / 2)]
    out.append(cut(c, shaft, col, .6, 8))
    for k in range(teeth_n):
        t = 0.8 - k * 0.14
        bx, by = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        tw = L * 0.08
        th = bow_r * (0.75 if k % 2 == 0 else 0.5)
        tp = [(bx - ca * tw / 2 + px * sw / 2, by - sa * tw / 2 + py * sw / 2),
              (bx + ca * tw / 2 + px * sw / 2, by + sa * tw / 2 + py * sw / 2),
              (bx + ca * tw / 2 + px * (sw / 2 + th), by + sa * tw / 2 + py * (sw / 2 + th)),
              (bx - ca * tw / 2 + px * (sw / 2 + th), by - sa * tw / 2 + py * (sw / 2 + th))]
        out.append(cut(c, tp, col, .4, 6))
    if bow == "round":
        out.append(cut(c, ellipse_pts(x0, y0, bow_r, bow_r, 28), col, .6, 6))
        out.append(circle(x0, y0, bow_r * 0.45, dark))
    else:  # trefoil bow of the master key
        for k in range(3):
            aa = a + math.pi + (k - 1) * 1.2
            out.append(cut(c, ellipse_pts(x0 + math.cos(aa) * bow_r * 0.55, y0 + math.sin(aa) * bow_r * 0.55,
                                          bow_r * 0.55, bow_r * 0.55, 20), col, .5, 6))
        out.append(circle(x0, y0, bow_r * 0.3, dark))
    return out


# ------------------------------------------------------------ supplies

def _bitten(pts, bx, by, br):
    """Push every outline point that falls inside the bite out to its rim."""
    out = []
    for x, y in pts:
        d = math.hypot(x - bx, y - by)
        if d < br:
            k = br / (d or 1)
            x, y = bx + (x - bx) * k, by + (y - by) * k
        out.append((x, y))
    return out


def cake(c):
    o = []
    base = mix(OCHRE, NIGHT, .3)
    top = mix(OCHRE, GOLD, .4)
    # the lower cake, whole
    o.append(cut(c, ellipse_pts(122, 176, 88, 40, 44), base, 1.6, 9))
    o.append(cut(c, ellipse_pts(122, 164, 88, 40, 44), top, 1.6, 9))
    # the upper cake, a bite out of its rim
    up = _bitten(ellipse_pts(136, 120, 84, 40, 60), 214, 96, 30)
    up_lo = _bitten(ellipse_pts(136, 134, 84, 40, 60), 214, 110, 30)
    o.append(cut(c, up_lo, base, 1.4, 8))
    o.append(cut(c, up, top, 1.4, 8))
    o.append(path(poly(_bitten(ellipse_pts(136, 118, 64, 26, 40), 214, 96, 38)), mix(GOLD, OCHRE, .35), 'opacity="0.8"'))
    # coarse grain: husk flecks and a few split grains
    for i in range(34):
        x = 136 + c.rng.uniform(-60, 60)
        y = 118 + c.rng.uniform(-24, 24)
        if ((x - 136) / 62) ** 2 + ((y - 118) / 25) ** 2 < 1 and math.hypot(x - 214, y - 96) > 38:
            col = mix(OCHRE, NIGHT, .45) if i % 3 else mix(PAPER, GOLD, .3)
            o.append(ellipse(x, y, 2.6, 1.6, col))
    # crumbs where the bite was
    for x, y in ((212, 172), (224, 164)):
        o.append(circle(x, y, 3.5, top))
    return o


def ginger_soup(c):
    o = []
    soup = mix(RED_DK, OCHRE, .45)
    o.append(cut(c, [(30, 122), (226, 122), (214, 162), (186, 196), (70, 196), (42, 162)], PAPER_DK, 1.2, 9))
    o.append(stroke("M44 150 Q128 166 212 150", RED, 7))
    o.append(rect(92, 196, 72, 14, PAPER_SH))
    o.append(ellipse(128, 122, 98, 22, PAPER))
    o.append(ellipse(128, 124, 86, 15, soup))
    o.append(ellipse(110, 120, 26, 5, mix(soup, GOLD, .4)))
    # ginger slice
    o.append(cut(c, ellipse_pts(156, 122, 20, 8, 16), mix(GOLD, PAPER, .3), .8, 5))
    for k in range(3):
        x = 86 + k * 40
        o.append(stroke("M%s 100 q-12 -16 0 -32 q12 -16 0 -34" % x, PAPER_HI, 8))
    return o


def bitter_powder(c):
    o = []
    # folded paper packet, tied with string, a red label
    o.append(cut(c, [(48, 80), (208, 66), (222, 186), (62, 204)], PAPER_DK, 1.2, 10))
    o.append(cut(c, [(48, 80), (208, 66), (150, 130), (110, 134)], PAPER, 1, 9))
    o.append(stroke("M58 140 L214 124", OCHRE, 6))
    o.append(stroke("M134 72 L140 196", OCHRE, 6))
    o.append(cut(c, [(104, 148), (168, 142), (172, 184), (108, 190)], RED, .8, 7))
    o.append(rect(116, 156, 44, 6, mix(RED, PAPER, .5)))
    o.append(rect(116, 170, 30, 6, mix(RED, PAPER, .5)))
    # grey powder spilling from a torn corner
    o.append(cut(c, ellipse_pts(196, 214, 36, 12, 20), mix(PAPER_DK, GREY, .5), 2, 5))
    for i in range(10):
        o.append(circle(180 + c.rng.uniform(-20, 40), 196 + c.rng.uniform(-10, 10), 2.5, mix(PAPER_DK, GREY, .5)))
    return o


def charm(c):
    o = [talisman(c, 80, 16, 96, 224, GOLD, RED, glyphs="敕令", rot=-8)]
    return o


def supply_atlas():
    c = Canvas(512, 512, seed=505, prefix="sp", scale=0.9)
    for i, fn in enumerate((cake, ginger_soup, bitter_powder, charm)):
        x, y = 256 * (i % 2), 256 * (i // 2)
        c.add('<svg x="%d" y="%d" width="256" height="256" viewBox="0 0 256 256" overflow="hidden">%s</svg>'
              % (x, y, group(fn(c), c.cutout(margin=7, outline=4.5))))
    return c.svg(grain=0.8)


# ------------------------------------------------------------ item icons

def old_phone(c):
    o = [cut(c, rot_pts(rect_pts(72, 28, 112, 200), 128, 128, 8), INK, 1, 10)]
    scr = rot_pts(rect_pts(86, 50, 84, 120), 128, 128, 8)
    o.append(path(poly(scr), mix(OLIVE, PAPER, .45)))
    # cracks across the glass
    o.append(stroke(poly(rot_pts([(96, 60), (124, 96), (116, 122), (150, 150), (160, 168)], 128, 128, 8), False),
                    INK_DK, 3.5))
    o.append(stroke(poly(rot_pts([(124, 96), (160, 84)], 128, 128, 8), False), INK_DK, 3))
    o.append(stroke(poly(rot_pts([(116, 122), (90, 140)], 128, 128, 8), False), INK_DK, 3))
    # a message from tomorrow: three lines of text that is not there yet
    for i, w in enumerate((50, 38, 44)):
        o.append(path(poly(rot_pts(rect_pts(98, 62 + i * 14, w, 6), 128, 128, 8)), mix(PAPER_HI, OLIVE, .2)))
    for k in range(3):
        o.append(path(poly(rot_pts(rect_pts(92 + k * 26, 184, 18, 12), 128, 128, 8)), GREY_DK))
    return o


def water_bottle(c):
    body = [(96, 66), (160, 66), (172, 96), (172, 220), (160, 232), (96, 232), (84, 220), (84, 96)]
    o = [cut(c, body, mix(WATER, PAPER, .5), 1, 9)]
    o.append(path(poly([(86, 150), (170, 144), (172, 220), (160, 232), (96, 232), (84, 220)]), WATER))
    o.append(path(wave_top(86, 170, 148, 6), mix(WATER, PAPER_HI, .4)))
    o.append(rect(96, 34, 64, 34, RED_DK, rx=6))
    o.append(rect(92, 60, 72, 10, mix(RED_DK, INK_DK, .3)))
    o.append(rect(84, 110, 88, 24, PAPER, 'opacity="0.85"'))
    o.append(rect(100, 82, 10, 130, PAPER_HI, 'opacity="0.45"'))
    return o


def wave_top(x0, x1, y, a):
    return "M%s %s Q%s %s %s %s T%s %s L%s %s L%s %s Z" % (x0, y, (x0 * 3 + x1) / 4, y - a, (x0 + x1) / 2, y, x1, y,
                                                          x1, y + 8, x0, y + 8)


def calming_medicine(c):
    # a paper pouch of clinic herbs, tied with red string
    o = [cut(c, [(70, 110), (186, 110), (204, 224), (52, 224)], mix(PAPER_DK, OCHRE, .25), 1.2, 10)]
    for i, (x, a) in enumerate(((100, -28), (128, -4), (156, 24), (118, -16), (142, 12))):
        pts = rot_pts([(x, 118), (x - 14, 80), (x, 30 + i * 6), (x + 14, 80)], x, 118, a)
        o.append(cut(c, pts, [OLIVE, mix(OLIVE, PAPER, .3), OLIVE_DK][i % 3], 1, 8, smooth_it=True))
        o.append(stroke(poly([pts[0], pts[2]], False), OLIVE_DK, 2.5))
    o.append(path(poly([(66, 104), (190, 104), (192, 128), (64, 128)]), mix(PAPER_DK, OCHRE, .4)))
    o.append(stroke("M64 116 L192 116", RED, 7))
    o.append(path("M128 116 q-22 22 -34 16 q14 -20 34 -16 q22 22 34 16 q-14 -20 -34 -16", RED))
    o.append(rect(98, 150, 60, 48, PAPER, rx=4))
    o.append(circle(128, 174, 14, "none", 'stroke="%s" stroke-width="5"' % RED))
    return o


def letter(c):
    o = [cut(c, rot_pts(rect_pts(30, 66, 196, 128), 128, 130, -6), PAPER, 1.2, 10)]
    o.append(stroke(poly(rot_pts([(30, 66), (128, 138), (226, 66)], 128, 130, -6), False), PAPER_SH, 5))
    o.append(stroke(poly(rot_pts([(30, 194), (104, 124)], 128, 130, -6), False), PAPER_DK, 3))
    o.append(stroke(poly(rot_pts([(226, 194), (152, 124)], 128, 130, -6), False), PAPER_DK, 3))
    # the old stamp in the corner, perforated, and a postmark ring; no address
    st = rot_pts(rect_pts(170, 76, 40, 46), 128, 130, -6)
    o.append(path(poly(st), RED))
    o.append(path(poly(rot_pts(rect_pts(176, 82, 28, 34), 128, 130, -6)), mix(RED, PAPER, .35)))
    o.append(circle(172, 110, 22, "none", 'stroke="%s" stroke-width="3.5" opacity="0.8"' % INK))
    o.append(stroke("M138 98 Q152 92 160 100 M138 108 Q152 102 160 110", INK, 3, 'opacity="0.8"'))
    return o


def repair_map(c):
    # half a sheet, torn down one side
    edge = [(150, 36), (140, 60), (154, 88), (138, 116), (152, 146), (136, 176), (150, 204), (142, 226)]
    o = [cut(c, [(36, 40), (150, 36)] + edge[1:] + [(142, 226), (40, 222)], mix(PAPER, OCHRE, .15), 1.2, 10)]
    o.append(cut(c, [(152, 40), (224, 46), (220, 224), (146, 226)] + list(reversed(edge[1:-1])), mix(PAPER_DK, NIGHT, .5),
                 1, 9, 'opacity="0"'))
    # old pipes under the gate
    o.append(stroke("M50 90 L120 90 L120 150 L70 150 L70 200", mix(OLIVE_DK, INK, .3), 8))
    o.append(stroke("M92 60 L92 120 L140 120", mix(OLIVE_DK, INK, .3), 6))
    o.append(stroke("M50 176 L104 176", mix(OLIVE_DK, INK, .3), 6))
    for x in range(48, 140, 16):
        o.append(rect(x, 52, 8, 4, INK, 'opacity="0.6"'))
    o.append(stroke("M98 140 l20 20 m0 -20 l-20 20", RED, 7))
    o.append(circle(70, 200, 9, RED))
    return o


def guard_key(c):
    o = _key(c, 72, 78, 196, 196, mix(GREY, OCHRE, .25), INK, 38)
    # wooden tag on a loop of string
    o.append(stroke("M50 60 Q30 110 60 140", OCHRE, 4))
    o.append(cut(c, rot_pts(rect_pts(36, 134, 44, 70), 58, 168, 12), mix(OCHRE, GOLD, .35), 1, 8))
    o.append(circle(60, 146, 5, INK_DK))
    o.append(rect(50, 166, 20, 5, mix(OCHRE, NIGHT, .4)))
    o.append(rect(50, 178, 14, 5, mix(OCHRE, NIGHT, .4)))
    return o


def transfer_record(c):
    o = [cut(c, rot_pts(rect_pts(44, 28, 168, 204), 128, 128, 4), PAPER, 1.2, 10)]
    g = []
    g.append(rect(60, 46, 136, 10, INK))
    for r in range(6):
        y = 72 + r * 22
        g.append(rect(60, y, 136, 2.5, PAPER_SH))
        g.append(rect(64, y + 7, 46, 6, INK, 'opacity="0.7"'))
        g.append(rect(124, y + 7, 28 + (r * 9) % 20, 6, INK, 'opacity="0.55"'))
    g.append(rect(116, 66, 2.5, 130, PAPER_SH))
    # the son's name signed at the foot, and the red seal over it
    g.append(stroke("M66 210 q14 -16 24 0 q10 14 22 -6 q8 -12 20 2", INK_DK, 4.5))
    o.append('<g transform="rotate(4 128 128)">%s</g>' % "".join(g))
    o.append(group([circle(176, 196, 28, RED, 'opacity="0.9"'), circle(176, 196, 21, "none",
                                                                         'stroke="%s" stroke-width="4"' % PAPER_DK),
                    rect(166, 186, 20, 20, PAPER_DK, 'opacity="0.7"')]))
    return o


def master_key(c):
    o = _key(c, 70, 70, 206, 206, GOLD, RED_DK, 46, bow="trefoil", teeth_n=3)
    o.append(circle(70, 70, 10, GOLD))
    o.append(stroke("M112 112 L124 124", mix(GOLD, OCHRE, .6), 12, cap="butt"))
    return o


def listening_blueprint(c):
    bp = mix(DUSK_DK, NIGHT, .2)
    o = [cut(c, [(30, 48), (214, 40), (226, 212), (40, 218)], bp, 1.2, 10)]
    line = mix(PAPER, DUSK, .25)
    # walls of the dorm, and a brass tube running to every bed
    o.append(rect(50, 64, 150, 130, "none", 'stroke="%s" stroke-width="4"' % line))
    for i in range(4):
        x = 66 + i * 36
        o.append(rect(x, 150, 24, 34, "none", 'stroke="%s" stroke-width="3"' % line))
        o.append(stroke("M%s 150 L%s 96" % (x + 12, x + 12), GOLD, 5))
    o.append(stroke("M78 96 L188 96 L188 72", GOLD, 6))
    # the ear at the end of it
    o.append(path("M186 64 C210 40 236 70 214 92 C204 102 206 112 196 116 C188 120 182 112 186 104", "none",
                  'stroke="%s" stroke-width="7" stroke-linecap="round"' % PAPER))
    # rolled ends
    o.append(rect(24, 42, 14, 182, mix(bp, PAPER, .2), rx=7))
    return o


def ayu_name_paper(c):
    o = [cut(c, rot_pts(rect_pts(92, 20, 72, 216), 128, 128, 6), PAPER_HI, 1, 10)]
    g = [text(128, 98, "阿", 54, INK_DK), text(128, 160, "玉", 54, INK_DK),
         rect(110, 180, 36, 36, RED, rx=3), rect(116, 186, 24, 24, mix(RED, PAPER, .35), rx=2)]
    o.append('<g transform="rotate(6 128 128)">%s</g>' % "".join(g))
    # fold lines: it has been folded small and opened many times
    o.append(stroke(poly(rot_pts([(92, 128), (164, 128)], 128, 128, 6), False), PAPER_SH, 2.5))
    o.append(stroke(poly(rot_pts([(92, 74), (164, 74)], 128, 128, 6), False), PAPER_DK, 2))
    return o


def waste_channel_tag(c):
    tag = [(52, 70), (176, 50), (212, 92), (212, 200), (60, 214), (40, 178)]
    o = [cut(c, tag, STEEL, 1, 10)]
    o.append(circle(196, 84, 12, INK_DK))
    o.append(stroke("M196 84 Q226 40 190 18", STEEL_DK, 5))
    o.append(path(poly([(44, 150), (212, 134), (212, 162), (46, 178)]), RED))
    # a lorry punched into the tin
    truck = [(70, 96), (146, 88), (146, 126), (72, 132)]
    o.append(path(poly(truck), STEEL_DK))
    o.append(path(poly([(146, 100), (170, 98), (180, 116), (180, 124), (146, 126)]), STEEL_DK))
    o.append(circle(92, 134, 9, INK))
    o.append(circle(160, 128, 9, INK))
    for x in range(66, 200, 18):
        o.append(circle(x, 194 - (x - 60) * 0.09, 3.2, STEEL_DK))
    return o


def ayu_paper_heart(c):
    hp = [(128, 222), (44, 134), (36, 92), (54, 58), (92, 50), (128, 84), (164, 50), (202, 58), (220, 92), (212, 134)]
    o = [cut(c, hp, mix(PAPER, RED, .25), 1, 8)]
    # folded facets: light on the left, shade on the right
    o.append(path(poly([(128, 84), (128, 222), (44, 134), (36, 92), (54, 58), (92, 50)]), mix(PAPER, RED, .12)))
    o.append(path(poly([(128, 84), (164, 50), (202, 58), (170, 130), (128, 222)]), mix(PAPER, RED, .4)))
    o.append(stroke("M128 84 L128 222 M54 58 L128 150 M202 58 L170 130", mix(RED, PAPER, .3), 3))
    o.append(stroke("M36 92 L128 150 L220 92", mix(RED, PAPER, .5), 2.5))
    return o


def rusty_key(c):
    o = _key(c, 76, 86, 190, 176, RUST, INK, 32, teeth_n=2)
    for i in range(9):
        x = 76 + (190 - 76) * c.rng.uniform(0.2, 1)
        y = 86 + (176 - 86) * ((x - 76) / 114) + c.rng.uniform(-5, 5)
        o.append(circle(x, y, c.rng.uniform(3, 6), mix(RUST, INK_DK, .4)))
    o.append(circle(64, 96, 6, mix(RUST, INK_DK, .4)))
    # a tiny tag stamped with its locker number, just marks at this size
    o.append(cut(c, rot_pts(rect_pts(150, 46, 62, 36), 181, 64, -10), PAPER_DK, 1, 8))
    o.append(stroke("M100 80 Q130 50 152 62", OCHRE, 3))
    o.append(path(poly(rot_pts(rect_pts(162, 58, 16, 14), 181, 64, -10)), INK))
    o.append(path(poly(rot_pts(rect_pts(184, 58, 16, 14), 181, 64, -10)), INK))
    return o


def bolt_cutters(c):
    o = []
    for sx in (-1, 1):
        # long handles spreading from the pivot, red grips at the ends
        o.append(cut(c, [(128 + sx * 4, 104), (128 + sx * 18, 108), (128 + sx * 74, 232), (128 + sx * 58, 240)],
                     STEEL_DK, .8, 8))
        o.append(cut(c, [(128 + sx * 44, 170), (128 + sx * 58, 164), (128 + sx * 80, 228), (128 + sx * 62, 242)],
                     RED, .8, 7))
        # a short heavy jaw, the pair closing to a beak
        o.append(cut(c, [(128, 96), (128 + sx * 26, 84), (128 + sx * 24, 56), (128 + sx * 6, 26), (128, 30)],
                     STEEL if sx < 0 else mix(STEEL, STEEL_DK, .35), .8, 7))
    o.append(stroke("M128 30 L128 92", INK_DK, 3))
    o.append(rect(100, 84, 56, 30, STEEL_DK, rx=10))
    o.append(circle(114, 99, 6, STEEL))
    o.append(circle(142, 99, 6, STEEL))
    return o


def employee_badge(c):
    o = [cut(c, rect_pts(50, 60, 156, 176), mix(PAPER_DK, GOLD, .18), 1.2, 10)]
    o.append(rect(50, 60, 156, 30, mix(OLIVE, PAPER, .35)))
    o.append(rect(108, 66, 40, 10, INK, rx=5))
    # faded photo: a girl with a bob and a fringe
    o.append(rect(70, 104, 66, 84, mix(GREY, PAPER, .45)))
    o.append(cut(c, ellipse_pts(103, 140, 22, 26, 20), mix(GREY_DK, PAPER, .35), .6, 5))
    o.append(path("M81 148 Q78 110 103 108 Q128 110 125 148 L120 138 L116 128 L90 128 L86 138 Z", mix(INK, PAPER, .3)))
    o.append(path("M78 188 Q80 168 103 166 Q126 168 128 188 Z", mix(GREY_DK, PAPER, .35)))
    o.append(_lines(146, 110, 46, 5, 16, mix(INK, PAPER, .45), 6))
    o.append(rect(70, 202, 120, 8, mix(INK, PAPER, .45)))
    # clip on top
    o.append(rect(112, 28, 32, 44, GREY_DK, rx=6))
    o.append(rect(120, 38, 16, 14, mix(PAPER_DK, GOLD, .18), rx=3))
    return o


def incense(c):
    o = []
    for i, a in enumerate((-14, -7, 0, 7, 14)):
        x = 128 + a * 1.2
        sp = rot_pts(rect_pts(x - 3.5, 64, 7, 170), 128, 200, a)
        o.append(cut(c, sp, mix(OCHRE, RED_DK, .4), .3, 8))
        stick = rot_pts(rect_pts(x - 2.5, 204, 5, 30), 128, 200, a)
        o.append(path(poly(stick), mix(PAPER_DK, OCHRE, .3)))
        tip = rot_pts([(x, 64)], 128, 200, a)[0]
        o.append(circle(tip[0], tip[1], 6, RED))
        o.append(circle(tip[0], tip[1], 3, GOLD))
        if i % 2 == 0:
            o.append(stroke("M%s %s q-12 -12 0 -24 q12 -11 0 -24" % (tip[0], tip[1] - 8), PAPER, 4.5, 'opacity="0.85"'))
    # the red paper band round the bundle
    o.append(cut(c, [(100, 160), (156, 160), (158, 188), (98, 188)], RED, .8, 6))
    o.append(rect(108, 170, 40, 6, GOLD))
    return o


def black_paper_scraps(c):
    o = []
    for cx, cy, r, a in ((92, 110, 56, 10), (168, 90, 44, -20), (150, 176, 52, 30), (78, 186, 34, -40)):
        pts = [(cx + r * math.cos(math.radians(a + k * 72 + c.rng.uniform(-18, 18))) * c.rng.uniform(.6, 1),
                cy + r * math.sin(math.radians(a + k * 72 + c.rng.uniform(-18, 18))) * c.rng.uniform(.6, 1)) for k in range(5)]
        o.append(cut(c, pts, INK_DK, 2.5, 6))
        o.append(stroke(poly(pts[:2], False), mix(DUSK, PAPER, .3), 3))
    # frost: they are cold to the touch
    for i in range(14):
        x, y = c.rng.uniform(50, 200), c.rng.uniform(60, 210)
        o.append(circle(x, y, c.rng.uniform(1.5, 3.5), mix(PAPER, DUSK, .2), 'opacity="0.8"'))
    return o


def missing_notice(c):
    o = [cut(c, rot_pts(rect_pts(46, 22, 164, 214), 128, 128, -4), PAPER, 1.2, 10)]
    g = [text(128, 74, "寻人", 44, RED_DK),
         rect(86, 88, 84, 98, mix(GREY, PAPER, .4))]
    g.append(path("M104 140 Q100 104 128 102 Q156 104 152 140 L146 128 L110 128 Z", mix(INK, PAPER, .2)))
    g.append(cut(c, ellipse_pts(128, 132, 18, 22, 18), mix(GREY_DK, PAPER, .4), .5, 5))
    g.append(path("M104 140 Q100 104 128 102 Q156 104 152 140 L146 124 L110 124 Z", mix(INK, PAPER, .2)))
    g.append(path("M98 186 Q100 160 128 158 Q156 160 158 186 Z", mix(GREY_DK, PAPER, .35)))
    g.append(_lines(66, 198, 124, 2, 14, mix(INK, PAPER, .4), 6))
    o.append('<g transform="rotate(-4 128 128)">%s</g>' % "".join(g))
    # the tape across a corner
    o.append(path(poly(rot_pts(rect_pts(170, 20, 50, 16), 195, 28, 40)), mix(PAPER_DK, GOLD, .3), 'opacity="0.9"'))
    return o


def faded_butterfly(c):
    return [butterfly(c, 128, 130, 100, mix(RED, PAPER, .5), rot=-12, hole=mix(PAPER_DK, GREY, .3), torn=True)]


def faceless_doll(c):
    o = [effigy(c, 128, 236, 210, robe=RED, trim=GOLD, face=PAPER, eyes=False, cheeks=False, mouth=False)]
    # the slip on its chest, bearing a name that is not shown
    o.append(rect(116, 114, 24, 54, PAPER_HI))
    for i in range(3):
        o.append(rect(121, 122 + i * 14, 14, 6, INK))
    return o


def inspection_stamp(c):
    o = [cut(c, rot_pts(rect_pts(40, 56, 176, 150), 128, 131, 6), PAPER, 1.2, 10)]
    o.append(_lines(58, 76, 130, 3, 16, PAPER_SH, 5))
    # the red ring of the count, its ink uneven
    o.append('<g transform="rotate(-12 128 148)">%s%s%s</g>' % (
        circle(128, 148, 52, "none", 'stroke="%s" stroke-width="9" opacity="0.92"' % RED),
        text(128, 168, "清点", 42, RED, extra='opacity="0.92"'),
        stroke("M86 124 L170 124", RED, 4, 'opacity="0.6"')))
    return o


def shift_timetable(c):
    o = [cut(c, rot_pts(rect_pts(30, 40, 150, 190), 105, 135, -8), PAPER_DK, 1, 10)]
    o.append('<g transform="rotate(-8 105 135)">%s</g>' % _lines(46, 60, 110, 6, 22, mix(INK, PAPER, .45), 6))
    # a clock with the ten minutes that matter cut out in red
    o.append(cut(c, ellipse_pts(160, 150, 72, 72, 40), PAPER, 1, 8))
    o.append(circle(160, 150, 64, "none", 'stroke="%s" stroke-width="5"' % INK))
    a0, a1 = math.radians(-90), math.radians(-30)
    o.append(path("M160 150 L%s %s A58 58 0 0 1 %s %s Z" % (160 + 58 * math.cos(a0), 150 + 58 * math.sin(a0),
                                                           160 + 58 * math.cos(a1), 150 + 58 * math.sin(a1)), RED))
    for k in range(12):
        a = math.radians(k * 30)
        o.append(stroke("M%s %s L%s %s" % (160 + 52 * math.cos(a), 150 + 52 * math.sin(a), 160 + 60 * math.cos(a),
                                           150 + 60 * math.sin(a)), INK, 4))
    o.append(stroke("M160 150 L160 104", INK_DK, 7))
    o.append(stroke("M160 150 L194 130", INK_DK, 7))
    o.append(circle(160, 150, 7, INK_DK))
    return o


def blood_keycard(c):
    card = rot_pts(rect_pts(34, 64, 188, 124), 128, 126, -8)
    o = [cut(c, card, mix(GREY, PAPER, .35), .8, 10)]
    g = [rect(34, 64, 188, 28, mix(OLIVE_DK, GREY, .3)), rect(56, 112, 38, 30, GOLD, rx=4),
         stroke("M56 122 L94 122 M56 132 L94 132 M74 112 L74 142", mix(GOLD, OCHRE, .6), 2.5),
         rect(110, 116, 90, 7, mix(INK, PAPER, .5)), rect(110, 132, 64, 7, mix(INK, PAPER, .5)),
         circle(200, 78, 7, mix(PAPER, GREY, .3))]
    o.append('<g transform="rotate(-8 128 126)">%s</g>' % "".join(g))
    # a dark, dried stain soaked into one corner
    st = [(150, 128), (186, 118), (214, 140), (212, 176), (180, 190), (160, 176), (140, 160)]
    o.append(path(smooth(jag(st, c.rng, 5, 8)), mix(RED_DK, INK_DK, .35), 'opacity="0.9"'))
    o.append(circle(140, 184, 6, mix(RED_DK, INK_DK, .35)))
    o.append(circle(126, 176, 3.5, mix(RED_DK, INK_DK, .35)))
    return o


def evidence_envelope(c):
    o = [cut(c, rot_pts(rect_pts(40, 54, 176, 164), 128, 136, 4), mix(OCHRE, PAPER, .45), 1.2, 10)]
    o.append(path(poly(rot_pts([(40, 54), (216, 54), (128, 116)], 128, 136, 4)), mix(OCHRE, PAPER, .3)))
    # button-and-string closure
    o.append(circle(128, 112, 12, mix(OCHRE, NIGHT, .4)))
    o.append(circle(128, 162, 12, mix(OCHRE, NIGHT, .4)))
    o.append(stroke("M128 112 L120 140 L128 162 L140 134 L128 112", INK, 3))
    o.append(text(176, 204, "？", 54, RED_DK, weight="bold"))
    return o


ICONS = [(name, _icon(fn, 600 + i)) for i, (name, fn) in enumerate([
    ("old_phone", old_phone), ("water_bottle", water_bottle), ("calming_medicine", calming_medicine),
    ("xiaoman_letter", letter), ("repair_map", repair_map), ("guard_key", guard_key),
    ("transfer_record", transfer_record), ("master_key", master_key), ("listening_blueprint", listening_blueprint),
    ("ayu_name_paper", ayu_name_paper), ("waste_channel_tag", waste_channel_tag), ("ayu_paper_heart", ayu_paper_heart),
    ("rusty_key", rusty_key), ("bolt_cutters", bolt_cutters), ("employee_badge", employee_badge), ("incense", incense),
    ("black_paper_scraps", black_paper_scraps), ("missing_notice", missing_notice),
    ("faded_paper_butterfly", faded_butterfly), ("faceless_doll", faceless_doll),
    ("inspection_stamp", inspection_stamp), ("shift_timetable", shift_timetable), ("blood_keycard", blood_keycard),
    ("evidence_envelope", evidence_envelope)])]
