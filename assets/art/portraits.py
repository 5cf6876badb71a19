"""Companion busts for the dialogue frame (drawn 540x550, shown 270x275).

Light comes from the viewer's left in all three, so they sit together when
the dialogue cuts from one to the next. The background stays clear: the
dialogue tints the whole picture by mood.
"""

import math

from paperlib import (Canvas, cut, path, poly, smooth, jag, stroke, circle, ellipse, rect, group, mix,
                      ellipse_pts, rot_pts, butterfly, lantern, glow,
                      NIGHT, RED, RED_DK, OLIVE, OLIVE_DK, OCHRE, GOLD, DUSK, DUSK_DK, PAPER, PAPER_HI,
                      PAPER_DK, PAPER_SH, INK, INK_DK, GREY, GREY_DK)

W, H = 540, 550
SKIN = "#eedcc2"
SKIN_SH = "#d3b899"
SKIN_LINE = "#8d6a55"


def _face(c, pts, col, shade_col, split_x, amp=0.9):
    """Face cut in two tones: the lit cheek and the one turned away."""
    p = jag(pts, c.rng, amp, 10)
    d = smooth(p)
    cid = c.uid("fc")
    c.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
    out = [path(d, col)]
    out.append('<g clip-path="url(#%s)">%s</g>' % (cid, path(split_x, shade_col, 'opacity="0.75"')))
    return "".join(out), cid


def _eye(cx, cy, w, h, look=0.0, lid=INK_DK, iris=INK_DK, white=PAPER_HI, heavy=1.0, closed=0.0):
    """Almond eye cut as three layers: white, iris, lid."""
    out = []
    top = cy - h * (1 - closed)
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx - w / 2, cy, cx, top - h * 0.4, cx + w / 2, cy, cx, cy + h * 0.9, cx - w / 2, cy)
    cid = "ey%d%d" % (int(cx), int(cy))
    out.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
    out.append(path(d, white))
    out.append('<g clip-path="url(#%s)">%s%s</g>' % (
        cid, circle(cx + look * w * 0.18, cy + h * 0.15, h * 0.85, iris),
        circle(cx + look * w * 0.18 - h * 0.28, cy - h * 0.12, h * 0.22, PAPER_HI)))
    # upper lid: a thick cut sliver
    lidd = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx - w / 2 - w * 0.06, cy + h * 0.1, cx, top - h * 0.75 - 2 * heavy, cx + w / 2 + w * 0.08, cy - h * 0.05,
        cx, top - h * 0.25, cx - w / 2 - w * 0.06, cy + h * 0.1)
    out.append(path(lidd, lid))
    return "".join(out)


def _brow(x0, y0, x1, y1, lift, w, col):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        x0, y0, (x0 + x1) / 2, (y0 + y1) / 2 - lift, x1, y1,
        (x0 + x1) / 2, (y0 + y1) / 2 - lift + w, x0, y0 + w * 0.6)
    return path(d, col)


def _finish(c, body, margin=3.5, light=None):
    """Whole bust as one paper cut-out: thin pale margin, ink rim, shadow.
    Light thrown onto the surroundings goes on top, outside the cut."""
    c.add(group(body, c.cutout(margin=margin, outline=2.5, color=PAPER_DK, ink=INK_DK)))
    if light:
        c.add(light)
    return c.svg(grain=0.9)


# ------------------------------------------------------------------ 小满

def xiaoman():
    c = Canvas(W, H, seed=101, prefix="xm", scale=1.4)
    b = []
    cx = 270
    # back hair (bob), behind everything of the head
    back = [(cx, 106), (330, 114), (372, 150), (390, 205), (392, 270), (384, 330), (366, 352), (330, 352),
            (210, 352), (174, 352), (156, 330), (148, 270), (150, 205), (168, 150), (210, 114)]
    hair = INK_DK
    uni = "#7c8878"       # uniform, washed many times
    uni_sh = "#5c675a"
    uni_hi = "#98a294"
    # uniform
    jacket = [(236, 378), (160, 400), (104, 436), (76, 500), (66, 550), (474, 550), (464, 500), (436, 436),
              (380, 400), (304, 378)]
    b.append(group([cut(c, jacket, uni, 1.2, 10)], c.shadow("mid")))
    # shadowed half of the jacket, away from the light
    b.append(cut(c, [(300, 390), (380, 400), (436, 436), (464, 500), (474, 550), (318, 550), (300, 470)], uni_sh, 1, 10,
                 'opacity="0.7"'))
    # seams and pocket
    b.append(stroke("M120 470 Q140 500 132 550", mix(uni, INK_DK, .4), 2.2))
    b.append(stroke("M420 470 Q400 500 408 550", mix(uni, INK_DK, .4), 2.2))
    b.append(group([cut(c, [(330, 458), (410, 452), (414, 530), (334, 536)], uni_hi, .8, 8),
                    cut(c, [(328, 452), (414, 446), (414, 470), (330, 476)], uni, .8, 8)], c.shadow("soft")))
    # staff tag on the chest: blank card, red stripe
    b.append(group([cut(c, [(152, 454), (222, 450), (224, 494), (154, 498)], PAPER, .6, 7),
                    rect(156, 456, 64, 10, RED),
                    rect(162, 474, 40, 4, PAPER_SH), rect(162, 484, 28, 4, PAPER_SH)], c.shadow("soft")))
    # neck and the shadow under the chin
    b.append(cut(c, [(238, 320), (302, 320), (306, 392), (234, 392)], SKIN, .6, 8))
    b.append(path("M236 335 Q270 372 304 335 L304 362 Q270 386 236 362 Z", SKIN_SH, 'opacity="0.9"'))
    # shirt collar, then jacket lapels
    b.append(group([cut(c, [(232, 374), (270, 420), (248, 440), (206, 396)], PAPER, .6, 7),
                    cut(c, [(308, 374), (270, 420), (292, 440), (334, 396)], PAPER_DK, .6, 7)], c.shadow("soft")))
    b.append(group([cut(c, [(206, 392), (250, 436), (236, 520), (168, 410)], uni_hi, .8, 8),
                    cut(c, [(334, 392), (290, 436), (304, 520), (372, 410)], uni, .8, 8)], c.shadow("soft")))
    b.append(circle(270, 470, 5, mix(uni, INK_DK, .5)))
    b.append(circle(270, 512, 5, mix(uni, INK_DK, .5)))
    # back hair
    b.append(group([cut(c, back, hair, 1.2, 10, smooth_it=True)], c.shadow("mid")))
    # ears
    b.append(ellipse(190, 268, 13, 22, SKIN_SH))
    b.append(ellipse(350, 268, 13, 22, SKIN_SH))
    # face
    face = [(cx, 150), (318, 160), (348, 196), (354, 250), (346, 300), (326, 336), (298, 358), (cx, 366),
            (242, 358), (214, 336), (194, 300), (186, 250), (192, 196), (222, 160)]
    f1, fcid = _face(c, face, SKIN, SKIN_SH, "M300 150 Q330 260 300 380 L400 380 L400 150 Z")
    b.append(f1)
    # cheeks
    b.append(ellipse(222, 306, 20, 11, RED, 'opacity="0.28"'))
    b.append(ellipse(320, 306, 18, 10, RED, 'opacity="0.22"'))
    # eyes: worried, looking a little past you toward the lamp
    b.append(_eye(230, 266, 40, 14, look=-0.5))
    b.append(_eye(310, 266, 40, 14, look=-0.5))
    b.append(_brow(210, 238, 250, 232, -3, 5.5, INK))
    b.append(_brow(290, 232, 330, 238, 5, 5.5, INK))
    # nose and mouth
    b.append(stroke("M274 280 Q268 298 262 304 Q270 308 278 305", SKIN_LINE, 2.6))
    b.append(path("M254 330 Q270 324 286 330 Q270 340 254 330 Z", RED_DK))
    b.append(stroke("M256 331 Q270 336 284 331", mix(RED_DK, INK_DK, .5), 1.6))
    # fringe: straight cut with scissor notches, shadow on the brow
    fringe = [(186, 250), (182, 200), (196, 160), (230, 132), (270, 124), (314, 132), (348, 160), (360, 200),
              (356, 250), (346, 226)]
    # straight-cut bangs, a few scissor nicks along the edge
    x = 340
    while x > 200:
        fringe.append((x, 214 + c.rng.uniform(-2, 2)))
        fringe.append((x - 7, 222 + c.rng.uniform(-1, 3)))
        x -= 16
    fringe += [(200, 216), (194, 232)]
    b.append(group([cut(c, fringe, hair, .8, 9)], c.shadow("mid")))
    # side locks that fall to the jaw, cut to points
    b.append(group([cut(c, [(190, 212), (206, 230), (212, 300), (222, 344), (204, 336), (186, 300)], hair, .8, 8),
                    cut(c, [(352, 212), (336, 230), (330, 300), (322, 348), (340, 338), (356, 300)], hair, .8, 8)],
                   c.shadow("soft")))
    # a few cut highlights in the hair
    b.append(stroke("M226 146 Q250 136 276 136", mix(hair, GREY, .35), 4))
    b.append(stroke("M164 250 Q162 300 172 338", mix(hair, GREY, .3), 3))
    # paper butterfly clipped above her right temple, and a smaller faded one on her shoulder
    b.append(group([butterfly(c, 356, 166, 44, RED, rot=18, hole=INK_DK)], c.shadow("mid")))
    b.append(group([butterfly(c, 420, 420, 26, mix(RED, PAPER, .45), rot=-24, hole=uni, op=0.95)], c.shadow("soft")))
    return _finish(c, b)


# ------------------------------------------------------------------ 老陈

def laochen():
    c = Canvas(W, H, seed=202, prefix="lc", scale=1.4)
    b = []
    cx = 282
    coat = "#46503f"
    coat_sh = "#333a31"
    coat_hi = "#5d6a56"
    skin = "#e3c9a6"
    skin_sh = "#b9987a"
    grey_hair = "#bdb6ad"
    # greatcoat
    body = [(244, 386), (170, 402), (112, 436), (80, 500), (70, 550), (494, 550), (484, 500), (452, 436),
            (394, 402), (320, 386)]
    b.append(group([cut(c, body, coat, 1.2, 10)], c.shadow("mid")))
    b.append(cut(c, [(320, 396), (394, 402), (452, 436), (484, 500), (494, 550), (334, 550), (318, 470)], coat_sh, 1, 10,
                 'opacity="0.8"'))
    # shoulder boards
    b.append(group([cut(c, [(128, 424), (196, 404), (202, 420), (136, 442)], OLIVE_DK, .6, 7),
                    cut(c, [(436, 424), (368, 404), (362, 420), (428, 442)], OLIVE_DK, .6, 7)], c.shadow("soft")))
    # brass buttons
    for y in (470, 516):
        b.append(circle(262, y, 7, GOLD))
        b.append(circle(302, y, 7, mix(GOLD, OCHRE, .5)))
    # neck
    b.append(cut(c, [(248, 330), (318, 330), (322, 398), (244, 398)], skin_sh, .6, 8))
    # collar: thick fur collar cut with teeth
    col_l = [(244, 380), (284, 440), (262, 470), (186, 430), (160, 404), (200, 392)]
    col_r = [(320, 380), (284, 440), (306, 470), (380, 430), (406, 404), (366, 392)]
    b.append(group([cut(c, col_l, coat_hi, 2.4, 6), cut(c, col_r, coat, 2.4, 6)], c.shadow("soft")))
    # ears
    b.append(ellipse(194, 280, 14, 26, skin_sh))
    b.append(ellipse(370, 280, 14, 26, skin_sh))
    # grey hair at the temples
    b.append(cut(c, [(190, 206), (212, 200), (206, 290), (192, 270)], grey_hair, 1, 6))
    b.append(cut(c, [(374, 206), (352, 200), (358, 290), (372, 270)], grey_hair, 1, 6))
    # long, tired face
    face = [(cx, 176), (336, 184), (364, 216), (368, 270), (360, 318), (342, 352), (312, 374), (cx, 380),
            (252, 374), (222, 352), (204, 318), (196, 270), (200, 216), (228, 184)]
    f1, fcid = _face(c, face, skin, skin_sh, "M318 170 Q344 280 314 392 L420 392 L420 170 Z")
    b.append(f1)
    # lamp light on the near cheek
    b.append('<g clip-path="url(#%s)">%s</g>' % (fcid, glow(c, 150, 360, 190, GOLD, 0.45)))
    # eyes: narrow, under heavy lids
    b.append(_eye(244, 262, 36, 9, look=-0.3, heavy=2))
    b.append(_eye(320, 262, 36, 9, look=-0.3, heavy=2))
    b.append(_brow(218, 240, 266, 236, 2, 8, grey_hair))
    b.append(_brow(298, 236, 346, 240, 2, 8, mix(grey_hair, GREY_DK, .3)))
    # lines of twelve years
    ln = skin_sh
    for d in ("M228 274 Q222 282 226 292", "M338 274 Q344 282 340 292", "M226 218 Q282 208 338 218",
              "M236 228 Q282 220 328 228", "M256 292 Q240 330 250 352", "M308 292 Q324 330 314 352",
              "M212 300 Q214 320 222 334"):
        b.append(stroke(d, mix(ln, SKIN_LINE, .5), 2.6))
    b.append(stroke("M288 262 Q282 300 272 312 Q284 318 296 312", SKIN_LINE, 3))
    # grey moustache and a thin mouth beneath it
    b.append(group([cut(c, [(250, 332), (270, 322), (282, 326), (294, 322), (314, 332), (318, 346), (298, 338),
                            (282, 340), (266, 338), (246, 346)], grey_hair, 1, 5)], c.shadow("soft")))
    b.append(stroke("M262 354 Q282 350 302 354", mix(RED_DK, INK_DK, .4), 3))
    # stubble
    for i in range(26):
        x = 240 + c.rng.uniform(0, 84)
        y = 356 + c.rng.uniform(0, 18)
        b.append(circle(x, y, 1.3, mix(grey_hair, GREY_DK, .4), 'opacity="0.7"'))
    # guard's peaked cap: crown, band, badge, visor
    crown = [(176, 188), (170, 150), (196, 112), (250, 94), (314, 94), (368, 112), (394, 150), (388, 188)]
    b.append(group([cut(c, crown, coat, 1, 9, smooth_it=True),
                    cut(c, [(186, 178), (378, 178), (376, 206), (188, 206)], OLIVE_DK, .6, 9),
                    stroke("M196 170 Q282 150 368 170", coat_hi, 3)], c.shadow("mid")))
    b.append(group([cut(c, [(282, 118), (304, 140), (282, 166), (260, 140)], GOLD, .5, 6),
                    circle(282, 142, 8, RED_DK)], c.shadow("soft")))
    visor = "M194 200 Q282 196 370 200 Q350 230 282 232 Q214 230 194 200 Z"
    b.append(group([path(visor, INK_DK)], c.shadow("mid")))
    b.append(stroke("M214 210 Q282 222 350 210", mix(INK_DK, GREY, .3), 2.5))
    # keys of every gate on a ring at his belt (right)
    kx, ky = 414, 474
    keys = [stroke("M%s %s m-22 0 a22 22 0 1 0 44 0 a22 22 0 1 0 -44 0" % (kx, ky), GOLD, 5)]
    for i, (ang, ln_, col) in enumerate(((62, 60, GOLD), (88, 70, GREY), (112, 56, mix(GOLD, OCHRE, .6)),
                                          (136, 48, GREY))):
        a = math.radians(ang)
        x0, y0 = kx + 22 * math.cos(a), ky + 22 * math.sin(a)
        x1, y1 = x0 + ln_ * math.cos(a), y0 + ln_ * math.sin(a)
        kd = "M%s %s L%s %s" % (x0, y0, x1, y1)
        keys.append(stroke(kd, col, 7, cap="butt"))
        keys.append(circle(x0 + 8 * math.cos(a), y0 + 8 * math.sin(a), 8, col))
        px, py = -math.sin(a), math.cos(a)
        for t in (0.75, 0.9):
            bx, by = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            keys.append(stroke("M%s %s L%s %s" % (bx, by, bx + px * 9, by + py * 9), col, 5, cap="butt"))
    b.append(group(keys, c.shadow("soft")))
    # the arm raised to hold the lantern on his lit side
    sleeve = [(64, 550), (70, 470), (104, 414), (146, 380), (176, 388), (180, 412), (140, 446), (124, 500), (132, 550)]
    b.append(group([cut(c, sleeve, coat_hi, 1, 9)], c.shadow("mid")))
    b.append(group([cut(c, ellipse_pts(160, 378, 22, 18, 16), skin, 1, 6)], c.shadow("soft")))
    # the lantern hangs from his fist: the one light of the picture
    b.append(stroke("M160 388 L128 418", INK_DK, 3))
    b.append(stroke("M160 388 L192 418", INK_DK, 3))
    b.append(group([lantern(c, 160, 474, 58, body=mix(GREY, GOLD, .3), lit=True, halo=False)], c.shadow("mid")))
    return _finish(c, b, light=glow(c, 160, 474, 170, GOLD, 0.42))


# ------------------------------------------------------------------ 阿玉

def ayu():
    c = Canvas(W, H, seed=303, prefix="ay", scale=1.4)
    b = []
    cx = 270
    face_col = "#f7eedd"
    face_sh = "#e2d4bc"
    top = DUSK
    top_sh = DUSK_DK
    hair = INK_DK
    # dusk-violet blouse
    body = [(236, 380), (164, 400), (108, 436), (80, 500), (70, 550), (470, 550), (460, 500), (432, 436),
            (376, 400), (304, 380)]
    b.append(group([cut(c, body, top, 1.2, 10)], c.shadow("mid")))
    b.append(cut(c, [(300, 392), (376, 400), (432, 436), (460, 500), (470, 550), (316, 550), (300, 470)], top_sh, 1, 10,
                 'opacity="0.6"'))
    # white apron bib with its straps
    b.append(group([cut(c, [(196, 430), (344, 430), (350, 550), (190, 550)], PAPER, .8, 9),
                    cut(c, [(196, 430), (214, 430), (246, 392), (232, 388)], PAPER_DK, .5, 6),
                    cut(c, [(344, 430), (326, 430), (294, 392), (308, 388)], PAPER_DK, .5, 6),
                    stroke("M204 452 L336 452", PAPER_SH, 2.5)], c.shadow("mid")))
    # neck
    b.append(cut(c, [(240, 326), (300, 326), (304, 396), (236, 396)], face_sh, .5, 8))
    # back hair
    back = [(cx, 150), (330, 158), (366, 196), (374, 250), (366, 318), (340, 350), (200, 350), (174, 318),
            (166, 250), (174, 196), (210, 158)]
    b.append(group([cut(c, back, hair, 1, 10, smooth_it=True)], c.shadow("mid")))
    # low bun at the nape, showing at the side
    b.append(group([cut(c, ellipse_pts(368, 318, 34, 30, 20), hair, 1, 7)], c.shadow("soft")))
    b.append(stroke("M346 300 Q372 290 396 304", mix(hair, GREY, .35), 3))
    # ears hidden by the hair; the face is smooth and flat like folded paper
    face = [(cx, 168), (316, 176), (346, 206), (352, 256), (344, 302), (322, 338), (296, 358), (cx, 364),
            (244, 358), (218, 338), (196, 302), (188, 256), (194, 206), (224, 176)]
    p = jag(face, c.rng, .5, 12)
    fd = smooth(p)
    fcid = c.uid("af")
    c.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (fcid, fd))
    b.append(path(fd, face_col))
    facets = [
        path("M270 150 L270 380 L400 380 L400 150 Z", face_sh, 'opacity="0.55"'),            # fold down the middle
        path("M150 252 L270 232 L270 262 L150 300 Z", PAPER_HI, 'opacity="0.5"'),             # sheen across the brow
        path("M270 232 L400 246 L400 280 L270 262 Z", PAPER_HI, 'opacity="0.22"'),
        path("M150 330 L270 300 L270 380 L150 380 Z", face_sh, 'opacity="0.35"'),
        stroke("M270 168 L270 364", PAPER_SH, 1.6, 'opacity="0.8"'),
        stroke("M196 300 L270 262 L344 294", PAPER_SH, 1.4, 'opacity="0.7"'),
        stroke("M214 206 L270 232 L330 204", PAPER_HI, 1.6, 'opacity="0.9"'),
    ]
    b.append('<g clip-path="url(#%s)">%s</g>' % (fcid, "".join(facets)))
    # painted features, like the dolls: round rouge, cherry lips, thin brows
    b.append(circle(224, 300, 17, RED, 'opacity="0.55"'))
    b.append(circle(316, 300, 17, RED, 'opacity="0.5"'))
    b.append(_brow(210, 236, 252, 232, 5, 3.5, INK))
    b.append(_brow(288, 232, 330, 236, 5, 3.5, INK))
    # eyes lowered: heavy lids, a line of lash
    b.append(_eye(232, 268, 38, 10, look=0.0, closed=0.35, heavy=1.5))
    b.append(_eye(308, 268, 38, 10, look=0.0, closed=0.35, heavy=1.5))
    b.append(stroke("M270 284 L266 304 L274 306", PAPER_SH, 2))
    b.append(path("M260 328 Q265 322 270 326 Q275 322 280 328 Q270 338 260 328 Z", RED))
    # fringe parted in the middle, combed tight
    b.append(group([cut(c, [(cx, 168), (226, 176), (200, 204), (190, 250), (200, 252), (212, 210), (244, 186),
                            (cx, 184), (296, 186), (328, 210), (340, 252), (350, 250), (340, 204), (314, 176)],
                        hair, .6, 8)], c.shadow("soft")))
    # white canteen cap over the hair
    capd = [(176, 196), (172, 160), (190, 122), (230, 100), (270, 94), (310, 100), (350, 122), (368, 160), (364, 196),
            (330, 186), (270, 180), (210, 186)]
    b.append(group([cut(c, capd, PAPER_HI, 1, 9, smooth_it=True),
                    stroke("M186 176 Q270 160 354 176", PAPER_SH, 3),
                    stroke("M214 112 Q230 150 226 182", PAPER_DK, 2.5),
                    stroke("M270 96 L270 178", PAPER_DK, 2.5),
                    stroke("M326 112 Q310 150 314 182", PAPER_DK, 2.5)], c.shadow("mid")))
    # a bowl of white porridge held in front of her
    bowl = [(190, 470), (350, 470), (340, 500), (318, 524), (222, 524), (200, 500)]
    hands = [cut(c, ellipse_pts(196, 500, 26, 20, 16), face_col, .8, 6),
             cut(c, ellipse_pts(344, 500, 26, 20, 16), face_sh, .8, 6)]
    b.append(group(hands, c.shadow("soft")))
    b.append(group([cut(c, bowl, PAPER_DK, .8, 8),
                    ellipse(270, 470, 80, 14, PAPER_HI),
                    ellipse(270, 472, 70, 9, "#ece3d2"),
                    circle(250, 470, 2.5, GREY_DK, 'opacity="0.6"'), circle(282, 473, 2, GREY_DK, 'opacity="0.6"'),
                    circle(296, 468, 1.8, GREY_DK, 'opacity="0.5"'),
                    stroke("M206 492 Q270 500 334 492", RED, 4, 'opacity="0.8"')], c.shadow("mid")))
    # steam rising from it
    for sx, ph in ((240, 0), (280, 1), (316, 0)):
        d = "M%s 456 Q%s 436 %s 420 Q%s 404 %s 388" % (sx, sx + (10 if ph else -10), sx, sx + (-10 if ph else 10), sx)
        b.append(stroke(d, PAPER_HI, 4, 'opacity="0.45"'))
    return _finish(c, b)


PORTRAITS = [("xiaoman", xiaoman), ("laochen", laochen), ("ayu", ayu)]
