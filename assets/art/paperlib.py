"""Shared hand for every picture in 灰灯夜行: palette, cut-paper geometry,
layer shadows and paper grain.

Everything is plain SVG text. Randomness always comes from a seeded
random.Random so a rebuild gives the same bytes.
"""

import math
import random

# Palette. Extra tones are mixes of these, never new hues.
NIGHT = "#171822"
NIGHT2 = "#20212d"
NIGHT3 = "#2b2b38"
RED = "#9d3e43"
RED_DK = "#6c252c"
OLIVE = "#65785f"
OLIVE_DK = "#3f4b3d"
OCHRE = "#8a6028"
GOLD = "#c69a4b"
DUSK = "#765f72"
DUSK_DK = "#4a3d4a"
PAPER = "#f4ead7"
PAPER_HI = "#fff9eb"
PAPER_DK = "#d9cbb0"
PAPER_SH = "#b9aa91"
INK = "#342d35"
INK_DK = "#221d25"
GREY = "#8b8790"
GREY_DK = "#5c5862"

SERIF = "Noto Serif CJK SC"
SANS = "Noto Sans CJK SC"


def mix(a, b, t):
    """Blend two #rrggbb colours; t=0 gives a, t=1 gives b."""
    a = a.lstrip("#")
    b = b.lstrip("#")
    ca = [int(a[i:i + 2], 16) for i in (0, 2, 4)]
    cb = [int(b[i:i + 2], 16) for i in (0, 2, 4)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def f(v):
    """Short, stable number formatting keeps the SVG small and diffable."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


# ---------------------------------------------------------------- geometry

def ellipse_pts(cx, cy, rx, ry, n=40, a0=0.0, a1=2 * math.pi, rot=0.0):
    pts = []
    full = abs(a1 - a0 - 2 * math.pi) < 1e-6
    cnt = n if full else n + 1
    cr, sr = math.cos(rot), math.sin(rot)
    for i in range(cnt):
        a = a0 + (a1 - a0) * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return pts


def jag(pts, rng, amp=1.6, step=9.0, closed=True):
    """Scissor edge: subdivide every edge and nudge the new points sideways.
    Straight cuts stay nearly straight; that is how paper cut by hand looks."""
    out = []
    n = len(pts)
    last = n if closed else n - 1
    for i in range(last):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy)
        k = max(1, int(ln / step))
        nx, ny = (-dy / ln, dx / ln) if ln else (0, 0)
        for j in range(k):
            t = j / k
            o = 0 if j == 0 else rng.uniform(-amp, amp)
            out.append((x0 + dx * t + nx * o, y0 + dy * t + ny * o))
    if not closed:
        out.append(pts[-1])
    return out


def poly(pts, closed=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return d + (" Z" if closed else "")


def smooth(pts, closed=True, tension=1.0):
    """Catmull-Rom through the points, as cubic Béziers."""
    n = len(pts)
    if n < 3:
        return poly(pts, closed)
    d = ["M%s %s" % (f(pts[0][0]), f(pts[0][1]))]
    rng_ = range(n) if closed else range(n - 1)
    for i in rng_:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d.append("C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    return " ".join(d) + (" Z" if closed else "")


def rect_pts(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def rot_pts(pts, cx, cy, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def mirror_x(pts, cx):
    return [(2 * cx - x, y) for x, y in pts]


def sym(half, cx):
    """Close a left half outline into a symmetric shape (paper folded once)."""
    return half + mirror_x(list(reversed(half)), cx)


def teeth(x0, y0, x1, y1, n, depth):
    """Saw-tooth strip along a line: the 锯齿纹 border of folk paper-cuts."""
    pts = []
    dx, dy = (x1 - x0) / n, (y1 - y0) / n
    ln = math.hypot(dx, dy) or 1
    nx, ny = -dy / ln * depth, dx / ln * depth
    for i in range(n):
        pts.append((x0 + dx * i, y0 + dy * i))
        pts.append((x0 + dx * (i + 0.5) + nx, y0 + dy * (i + 0.5) + ny))
    pts.append((x1, y1))
    return pts


def wave_band(x0, x1, y, amp, waves, bottom, rng=None, phase=0.0):
    """A band whose top edge rolls like fog or hills; filled down to `bottom`."""
    pts = []
    steps = max(8, int(waves * 10))
    for i in range(steps + 1):
        t = i / steps
        x = x0 + (x1 - x0) * t
        yy = y + amp * math.sin(t * waves * 2 * math.pi + phase)
        if rng:
            yy += rng.uniform(-amp * 0.15, amp * 0.15)
        pts.append((x, yy))
    return smooth(pts, closed=False) + " L%s %s L%s %s Z" % (f(x1), f(bottom), f(x0), f(bottom))


def scallop_band(x0, x1, y, r, bottom):
    """Cloud edge of little half circles, as a fog strip cut from folded paper."""
    d = "M%s %s" % (f(x0), f(bottom))
    d += " L%s %s" % (f(x0), f(y))
    x = x0
    while x < x1:
        nx = min(x1, x + 2 * r)
        d += " A%s %s 0 0 1 %s %s" % (f(r), f(r * 0.8), f(nx), f(y))
        x = nx
    d += " L%s %s Z" % (f(x1), f(bottom))
    return d


# ---------------------------------------------------------------- svg canvas

class Canvas:
    """One picture (or one atlas). Collects <defs> and layers."""

    def __init__(self, w, h, seed=1, prefix="g", scale=1.0):
        self.w, self.h = w, h
        self.rng = random.Random(seed)
        self.seed = seed
        self.prefix = prefix
        self.scale = scale  # shadow and grain sizes follow the picture's size
        self.defs = []
        self.body = []
        self._n = 0
        self._filters = {}

    def uid(self, name="i"):
        self._n += 1
        return "%s%s%d" % (self.prefix, name, self._n)

    def add(self, s):
        self.body.append(s)
        return s

    # -- paint servers
    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, units="objectBoundingBox", fx=None, fy=None):
        gid = self.uid("rg")
        fxy = ""
        if fx is not None:
            fxy = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        s = ['<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s gradientUnits="%s">' % (
            gid, f(cx) if units == "userSpaceOnUse" else cx, f(cy) if units == "userSpaceOnUse" else cy,
            f(r) if units == "userSpaceOnUse" else r, fxy, units)]
        for off, col, op in stops:
            s.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (off, col, op))
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("lg")
        s = ['<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s" gradientUnits="%s">' % (
            gid, f(x1), f(y1), f(x2), f(y2), units)]
        for off, col, op in stops:
            s.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (off, col, op))
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    # -- filters
    def shadow(self, kind="soft"):
        """Soft shadow one paper layer throws on the layer below."""
        if kind in self._filters:
            return self._filters[kind]
        k = self.scale
        blur, dx, dy, op = {
            "soft": (2.5, 1.5, 2.5, 0.55),
            "mid": (5, 2.5, 5, 0.6),
            "deep": (10, 4, 9, 0.7),
            "lift": (16, 0, 12, 0.55),
        }[kind]
        fid = self.uid("sh")
        self.defs.append(
            '<filter id="%s" x="-25%%" y="-25%%" width="150%%" height="160%%" color-interpolation-filters="sRGB">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%s"/><feOffset dx="%s" dy="%s" result="b"/>'
            '<feFlood flood-color="#06060a" flood-opacity="%s"/><feComposite in2="b" operator="in" result="s"/>'
            '<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
            % (fid, f(blur * k), f(dx * k), f(dy * k), op))
        self._filters[kind] = "url(#%s)" % fid
        return self._filters[kind]

    def blur(self, sd):
        key = ("blur", sd)
        if key in self._filters:
            return self._filters[key]
        fid = self.uid("bl")
        self.defs.append('<filter id="%s" x="-60%%" y="-60%%" width="220%%" height="220%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, f(sd)))
        self._filters[key] = "url(#%s)" % fid
        return self._filters[key]

    def cutout(self, margin=7, outline=4.5, color=PAPER, ink=INK_DK):
        """Sticker look for small objects: an ink rim and a pale cut margin, so
        a dark thing still reads on a dark bag and a pale one on paper."""
        key = ("cut", margin, outline, color)
        if key in self._filters:
            return self._filters[key]
        fid = self.uid("co")
        self.defs.append(
            '<filter id="%s" x="-20%%" y="-20%%" width="140%%" height="140%%" color-interpolation-filters="sRGB">'
            '<feMorphology in="SourceAlpha" operator="dilate" radius="%s" result="o1"/>'
            '<feMorphology in="SourceAlpha" operator="dilate" radius="%s" result="o2"/>'
            '<feFlood flood-color="%s"/><feComposite in2="o1" operator="in" result="rim"/>'
            '<feFlood flood-color="%s"/><feComposite in2="o2" operator="in" result="marg"/>'
            '<feGaussianBlur in="o2" stdDeviation="4" result="sb"/><feOffset in="sb" dx="2" dy="5" result="so"/>'
            '<feFlood flood-color="#06060a" flood-opacity="0.55"/><feComposite in2="so" operator="in" result="sh"/>'
            '<feMerge><feMergeNode in="sh"/><feMergeNode in="marg"/><feMergeNode in="rim"/>'
            '<feMergeNode in="SourceGraphic"/></feMerge></filter>'
            % (fid, f(outline), f(outline + margin), ink, color))
        self._filters[key] = "url(#%s)" % fid
        return self._filters[key]

    def grain_filter(self, strength=1.0, x=0, y=0, w=None, h=None):
        """Paper grain: fine fibre speckle plus slow mottling, laid only where
        there is paint, so transparent pictures stay transparent."""
        w = self.w if w is None else w
        h = self.h if h is None else h
        fid = self.uid("gr")
        a = 0.55 * strength
        self.defs.append(
            '<filter id="%s" filterUnits="userSpaceOnUse" x="%s" y="%s" width="%s" height="%s" '
            'color-interpolation-filters="sRGB">'
            '<feTurbulence type="fractalNoise" baseFrequency="%s" numOctaves="3" seed="%d" result="n"/>'
            '<feColorMatrix in="n" type="matrix" values="0 0 0 0 0.08 0 0 0 0 0.07 0 0 0 0 0.1 %s 0 0 0 %s" result="dk"/>'
            '<feComposite in="dk" in2="SourceAlpha" operator="in" result="dk2"/>'
            '<feColorMatrix in="n" type="matrix" values="0 0 0 0 1 0 0 0 0 0.97 0 0 0 0 0.9 %s 0 0 0 %s" result="lt"/>'
            '<feComposite in="lt" in2="SourceAlpha" operator="in" result="lt2"/>'
            '<feTurbulence type="fractalNoise" baseFrequency="%s %s" numOctaves="2" seed="%d" result="m"/>'
            '<feColorMatrix in="m" type="matrix" values="0 0 0 0 0.1 0 0 0 0 0.08 0 0 0 0 0.06 %s 0 0 0 %s" result="md"/>'
            '<feComposite in="md" in2="SourceAlpha" operator="in" result="md2"/>'
            '<feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="md2"/><feMergeNode in="dk2"/>'
            '<feMergeNode in="lt2"/></feMerge></filter>'
            % (fid, f(x), f(y), f(w), f(h),
               f(0.85 / max(self.scale, 0.5)), self.seed % 97 + 3,
               f(-a), f(0.5 * a - 0.02),
               f(a * 0.9), f(-0.5 * a * 0.9 - 0.03),
               f(0.012 / self.scale), f(0.03 / self.scale), self.seed % 89 + 11,
               f(-0.5 * strength), f(0.32 * strength)))
        return "url(#%s)" % fid

    def svg(self, grain=1.0, background=None):
        inner = "".join(self.body)
        if background:
            inner = '<rect width="%d" height="%d" fill="%s"/>' % (self.w, self.h, background) + inner
        if grain:
            inner = '<g filter="%s">%s</g>' % (self.grain_filter(grain), inner)
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                '<defs>%s</defs>%s</svg>\n' % (self.w, self.h, self.w, self.h, "".join(self.defs), inner))


# ---------------------------------------------------------------- drawing

def path(d, fill, extra=""):
    return '<path d="%s" fill="%s"%s/>' % (d, fill, (" " + extra) if extra else "")


def cut(c, pts, fill, amp=1.4, step=9, extra="", smooth_it=False):
    """A shape cut from one sheet of paper."""
    p = jag(pts, c.rng, amp, step)
    d = smooth(p) if smooth_it else poly(p)
    return path(d, fill, extra)


def group(content, filt=None, extra=""):
    a = ""
    if filt:
        a += ' filter="%s"' % filt
    if extra:
        a += " " + extra
    return "<g%s>%s</g>" % (a, "".join(content) if isinstance(content, (list, tuple)) else content)


def stroke(d, col, w, extra="", cap="round"):
    return '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="round"%s/>' % (
        d, col, f(w), cap, (" " + extra) if extra else "")


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (f(cx), f(cy), f(r), fill, (" " + extra) if extra else "")


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (
        f(cx), f(cy), f(rx), f(ry), fill, (" " + extra) if extra else "")


def rect(x, y, w, h, fill, extra="", rx=0):
    r = ' rx="%s"' % f(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s/>' % (
        f(x), f(y), f(w), f(h), r, fill, (" " + extra) if extra else "")


def text(x, y, s, size, fill, family=SERIF, weight="bold", anchor="middle", extra=""):
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" text-anchor="%s" '
            'fill="%s"%s>%s</text>') % (f(x), f(y), family, f(size), weight, anchor, fill,
                                         (" " + extra) if extra else "", s)


def glow(c, cx, cy, r, col=GOLD, op=0.55, core=PAPER_HI):
    """The one light of a scene: a soft pool that fades into the night."""
    g = c.radial([(0, core, op), (0.25, col, op * 0.55), (0.6, col, op * 0.18), (1, col, 0)])
    return circle(cx, cy, r, g)


def vignette(c, x, y, w, h, op=0.75):
    g = c.radial([(0, NIGHT, 0), (0.6, NIGHT, 0.1), (1, "#07070c", op)], r=0.72)
    return rect(x, y, w, h, g)


# ---------------------------------------------------------------- motifs

def lantern(c, cx, cy, r, body=RED, lit=True, glyph=None, glyph_col=None, ribs=True, tassel=True, halo=True):
    """Round paper lantern with ribs, caps and a tassel. halo=False leaves
    out the light it throws, for callers that lay that on a separate layer."""
    out = []
    if lit and halo:
        out.append(glow(c, cx, cy, r * 3.2, GOLD, 0.5))
    rx, ry = r, r * 0.86
    pts = ellipse_pts(cx, cy, rx, ry, 44)
    out.append(cut(c, pts, body, amp=0.8, step=7))
    if lit:
        g = c.radial([(0, PAPER_HI, 0.75), (0.5, GOLD, 0.35), (1, body, 0)], cx=0.45, cy=0.45)
        out.append(ellipse(cx, cy, rx * 0.95, ry * 0.92, g))
    if ribs:
        for k in (-0.62, -0.25, 0.25, 0.62):
            d = "M%s %s Q%s %s %s %s" % (f(cx + k * rx * 0.5), f(cy - ry * 0.93), f(cx + k * rx * 1.25), f(cy),
                                          f(cx + k * rx * 0.5), f(cy + ry * 0.93))
            out.append(stroke(d, mix(body, INK_DK, 0.45), max(1.0, r * 0.03), 'opacity="0.55"'))
    cap_w = rx * 0.55
    out.append(rect(cx - cap_w / 2, cy - ry - r * 0.14, cap_w, r * 0.2, INK_DK, rx=r * 0.04))
    out.append(rect(cx - cap_w / 2, cy + ry - r * 0.06, cap_w, r * 0.2, INK_DK, rx=r * 0.04))
    if glyph:
        out.append(text(cx, cy + r * 0.3, glyph, r * 0.9, glyph_col or RED_DK))
    if tassel:
        ty = cy + ry + r * 0.14
        out.append(stroke("M%s %s L%s %s" % (f(cx), f(ty), f(cx), f(ty + r * 0.25)), INK_DK, r * 0.05))
        tp = [(cx - r * 0.12, ty + r * 0.25), (cx + r * 0.12, ty + r * 0.25), (cx + r * 0.2, ty + r * 0.75),
              (cx - r * 0.2, ty + r * 0.75)]
        out.append(cut(c, tp, RED_DK, amp=0.6, step=5))
        for i in range(5):
            x = cx - r * 0.18 + i * r * 0.09
            out.append(stroke("M%s %s L%s %s" % (f(x), f(ty + r * 0.5), f(x), f(ty + r * 0.78)), mix(RED_DK, NIGHT, .3),
                              r * 0.025))
    return "".join(out)


def butterfly(c, cx, cy, s, col=RED, rot=0.0, hole=PAPER, op=1.0, torn=False):
    """Paper butterfly folded along its body: both wings from one cut."""
    rng = c.rng
    up = [(0, -0.05), (-0.25, -0.55), (-0.62, -0.78), (-0.95, -0.6), (-0.9, -0.22), (-0.55, 0.02)]
    lo = [(-0.55, 0.02), (-0.78, 0.32), (-0.72, 0.68), (-0.42, 0.72), (-0.15, 0.42), (0, 0.1)]
    half = up + lo[1:]
    if torn:
        half = [(x * (0.78 if y > 0.3 else 1), y) for x, y in half]
    full = half + [(-x, y) for x, y in reversed(half)]
    pts = [(cx + x * s, cy + y * s) for x, y in full]
    pts = rot_pts(pts, cx, cy, rot)
    out = [cut(c, pts, col, amp=s * 0.02, step=s * 0.12, smooth_it=True)]
    # cut-out holes in the wings: a long tear in the upper, a nick in the lower
    for sx in (-1, 1):
        hp = [(sx * 0.3, -0.2), (sx * 0.52, -0.52), (sx * 0.76, -0.58), (sx * 0.6, -0.3)]
        hp = rot_pts([(cx + x * s, cy + y * s) for x, y in hp], cx, cy, rot)
        out.append(path(smooth(hp), hole, 'opacity="0.9"'))
        lx, ly = rot_pts([(cx + sx * 0.48 * s, cy + 0.42 * s)], cx, cy, rot)[0]
        out.append(circle(lx, ly, 0.08 * s, hole, 'opacity="0.9"'))
    bx = rot_pts([(cx, cy - 0.3 * s), (cx, cy + 0.45 * s)], cx, cy, rot)
    out.append(stroke(poly(bx, False), INK_DK, s * 0.09))
    ant = rot_pts([(cx, cy - 0.3 * s), (cx - 0.22 * s, cy - 0.7 * s)], cx, cy, rot)
    ant2 = rot_pts([(cx, cy - 0.3 * s), (cx + 0.22 * s, cy - 0.7 * s)], cx, cy, rot)
    out.append(stroke(poly(ant, False), INK_DK, s * 0.03))
    out.append(stroke(poly(ant2, False), INK_DK, s * 0.03))
    return '<g opacity="%s">%s</g>' % (f(op), "".join(out))


def effigy(c, cx, base, h, robe=RED, trim=GOLD, face=PAPER, eyes=False, hair=INK_DK, seat=False,
           tilt=0.0, cheeks=True, mouth=True, photo=False, arms="down", shade=None):
    """A 纸人: stiff paper body on a bamboo frame, flat round face, rouge
    cheeks. Eyeless unless told otherwise; eyeless ones still see you."""
    u = h / 100.0
    hx = cx
    hy = base - 86 * u
    out = []
    # robe: a stiff trapezoid with wide sleeves
    if seat:
        body = [(cx - 13 * u, base - 70 * u), (cx + 13 * u, base - 70 * u), (cx + 20 * u, base - 30 * u),
                (cx + 26 * u, base - 26 * u), (cx + 26 * u, base), (cx - 26 * u, base), (cx - 26 * u, base - 26 * u),
                (cx - 20 * u, base - 30 * u)]
    else:
        body = [(cx - 12 * u, base - 72 * u), (cx + 12 * u, base - 72 * u), (cx + 22 * u, base - 6 * u),
                (cx + 20 * u, base), (cx - 20 * u, base), (cx - 22 * u, base - 6 * u)]
    out.append(cut(c, body, robe, amp=0.5 * u, step=5 * u))
    # hem band and collar, cut from a second sheet
    if not seat:
        band = [(cx - 21.3 * u, base - 12 * u), (cx + 21.3 * u, base - 12 * u), (cx + 22 * u, base - 6 * u),
                (cx - 22 * u, base - 6 * u)]
        out.append(cut(c, band, trim, amp=0.3 * u, step=4 * u))
    collar = [(cx - 12 * u, base - 72 * u), (cx, base - 58 * u), (cx + 12 * u, base - 72 * u), (cx + 6 * u, base - 72 * u),
              (cx, base - 64 * u), (cx - 6 * u, base - 72 * u)]
    out.append(cut(c, collar, trim, amp=0.2 * u, step=3 * u))
    out.append(rect(cx - 13 * u, base - 48 * u, 26 * u, 3.5 * u, trim))
    # sleeves
    if arms == "down":
        for s in (-1, 1):
            sl = [(cx + s * 11 * u, base - 71 * u), (cx + s * 19 * u, base - 66 * u), (cx + s * 24 * u, base - 36 * u),
                  (cx + s * 15 * u, base - 36 * u), (cx + s * 13 * u, base - 58 * u)]
            out.append(cut(c, sl, mix(robe, INK_DK, 0.22), amp=0.3 * u, step=4 * u))
            out.append(rect(cx + s * 19.5 * u - 3 * u, base - 36 * u, 6 * u, 5 * u, face))
    elif arms == "front":
        for s in (-1, 1):
            sl = [(cx + s * 11 * u, base - 71 * u), (cx + s * 19 * u, base - 64 * u), (cx + s * 14 * u, base - 40 * u),
                  (cx + s * 3 * u, base - 40 * u), (cx + s * 8 * u, base - 56 * u)]
            out.append(cut(c, sl, mix(robe, INK_DK, 0.22), amp=0.3 * u, step=4 * u))
        out.append(rect(cx - 4 * u, base - 42 * u, 8 * u, 5 * u, face))
    if photo:
        out.append(rect(cx - 6 * u, base - 45 * u, 12 * u, 15 * u, PAPER_DK))
        out.append(circle(cx, base - 40 * u, 3 * u, GREY_DK))
        out.append(rect(cx - 4.5 * u, base - 36.5 * u, 9 * u, 5 * u, GREY_DK))
    # neck stick and head
    out.append(rect(cx - 2 * u, base - 77 * u, 4 * u, 7 * u, PAPER_SH))
    head = ellipse_pts(hx, hy, 11 * u, 12.5 * u, 30)
    hair_pts = ellipse_pts(hx, hy - 1.5 * u, 12.2 * u, 13 * u, 30, math.pi * 0.98, math.pi * 2.02)
    hair_pts += [(hx + 12 * u, hy + 1 * u), (hx + 8 * u, hy - 4 * u), (hx, hy - 7.5 * u), (hx - 8 * u, hy - 4 * u),
                 (hx - 12 * u, hy + 1 * u)]
    hd = []
    hd.append(cut(c, head, face, amp=0.3 * u, step=3 * u))
    if shade:
        hd.append(path(poly(ellipse_pts(hx, hy, 11 * u, 12.5 * u, 30, -math.pi / 2, math.pi / 2)), shade, 'opacity="0.5"'))
    hd.append(cut(c, hair_pts, hair, amp=0.3 * u, step=3 * u))
    # two buns
    hd.append(circle(hx - 9 * u, hy - 11 * u, 4.2 * u, hair))
    hd.append(circle(hx + 9 * u, hy - 11 * u, 4.2 * u, hair))
    if cheeks:
        hd.append(ellipse(hx - 6.5 * u, hy + 5.5 * u, 3.2 * u, 2 * u, RED, 'opacity="0.45"'))
        hd.append(ellipse(hx + 6.5 * u, hy + 5.5 * u, 3.2 * u, 2 * u, RED, 'opacity="0.45"'))
    if mouth:
        hd.append(ellipse(hx, hy + 8 * u, 1.6 * u, 1.1 * u, RED_DK))
    if eyes:
        hd.append(ellipse(hx - 4.5 * u, hy + 0.5 * u, 1.8 * u, 1.2 * u, INK_DK))
        hd.append(ellipse(hx + 4.5 * u, hy + 0.5 * u, 1.8 * u, 1.2 * u, INK_DK))
    if tilt:
        out.append('<g transform="rotate(%s %s %s)">%s</g>' % (f(tilt), f(hx), f(hy + 10 * u), "".join(hd)))
    else:
        out.extend(hd)
    return "".join(out)


def person(c, cx, base, h, col=INK_DK, pose="stand", facing=1, coat=None, head_col=None, bag=False,
           lantern_hand=False):
    """A worker's silhouette, cut in one piece. pose: stand, walk, back, kneel,
    sit, slump. facing: 1 right, -1 left."""
    u = h / 100.0
    s = facing
    head_col = head_col or col
    coat = coat or col
    X = lambda x: cx + s * x * u
    Y = lambda y: base - y * u
    out = []
    if pose in ("stand", "back"):
        legs = [(X(-9), Y(46)), (X(9), Y(46)), (X(8), Y(2)), (X(2), Y(0)), (X(1), Y(40)), (X(-1), Y(40)), (X(-2), Y(0)),
                (X(-8), Y(2))]
        torso = [(X(-5), Y(86)), (X(5), Y(86)), (X(15), Y(80)), (X(16), Y(60)), (X(13), Y(42)), (X(-13), Y(42)),
                 (X(-16), Y(60)), (X(-15), Y(80))]
        arm_l = [(X(-15), Y(80)), (X(-18), Y(60)), (X(-17), Y(44)), (X(-13), Y(44)), (X(-12), Y(62))]
        arm_r = [(X(15), Y(80)), (X(18), Y(60)), (X(17), Y(44)), (X(13), Y(44)), (X(12), Y(62))]
        hx, hy = X(0), Y(93)
    elif pose == "walk":
        legs = [(X(-8), Y(46)), (X(8), Y(46)), (X(17), Y(3)), (X(11), Y(0)), (X(1), Y(34)), (X(-10), Y(1)),
                (X(-16), Y(3)), (X(-7), Y(30))]
        torso = [(X(-3), Y(86)), (X(6), Y(86)), (X(15), Y(79)), (X(15), Y(60)), (X(12), Y(42)), (X(-12), Y(42)),
                 (X(-14), Y(60)), (X(-12), Y(79))]
        arm_l = [(X(-12), Y(79)), (X(-20), Y(62)), (X(-22), Y(48)), (X(-17), Y(47)), (X(-13), Y(62))]
        arm_r = [(X(14), Y(79)), (X(20), Y(62)), (X(26), Y(50)), (X(21), Y(47)), (X(13), Y(62))]
        hx, hy = X(3), Y(93)
    elif pose == "kneel":
        legs = [(X(-12), Y(36)), (X(10), Y(36)), (X(24), Y(10)), (X(26), Y(0)), (X(-20), Y(0)), (X(-16), Y(6))]
        torso = [(X(-1), Y(72)), (X(8), Y(71)), (X(17), Y(64)), (X(16), Y(46)), (X(11), Y(30)), (X(-13), Y(30)),
                 (X(-14), Y(50)), (X(-10), Y(66))]
        arm_l = [(X(14), Y(64)), (X(26), Y(40)), (X(32), Y(22)), (X(27), Y(20)), (X(15), Y(44))]
        arm_r = [(X(10), Y(60)), (X(20), Y(38)), (X(24), Y(20)), (X(20), Y(19)), (X(9), Y(42))]
        hx, hy = X(11), Y(78)
    elif pose == "sit":
        legs = [(X(-12), Y(30)), (X(22), Y(30)), (X(24), Y(2)), (X(18), Y(0)), (X(16), Y(22)), (X(-12), Y(20))]
        torso = [(X(-6), Y(78)), (X(4), Y(78)), (X(13), Y(72)), (X(14), Y(52)), (X(11), Y(24)), (X(-14), Y(24)),
                 (X(-15), Y(52)), (X(-15), Y(72))]
        arm_l = [(X(12), Y(72)), (X(20), Y(54)), (X(28), Y(42)), (X(24), Y(38)), (X(12), Y(52))]
        arm_r = [(X(-14), Y(72)), (X(-17), Y(52)), (X(-14), Y(38)), (X(-10), Y(38)), (X(-10), Y(54))]
        hx, hy = X(0), Y(86)
    else:  # slump: sitting against a wall, head fallen
        legs = [(X(-10), Y(22)), (X(30), Y(12)), (X(44), Y(4)), (X(44), Y(0)), (X(-12), Y(0))]
        torso = [(X(-10), Y(62)), (X(0), Y(62)), (X(10), Y(54)), (X(12), Y(36)), (X(10), Y(14)), (X(-14), Y(14)),
                 (X(-16), Y(40)), (X(-16), Y(56))]
        arm_l = [(X(8), Y(54)), (X(18), Y(34)), (X(26), Y(16)), (X(21), Y(14)), (X(9), Y(34))]
        arm_r = [(X(-14), Y(56)), (X(-18), Y(36)), (X(-10), Y(12)), (X(-6), Y(14)), (X(-10), Y(36))]
        hx, hy = X(8), Y(64)
    parts = [cut(c, legs, col, 0.4 * u, 4 * u), cut(c, torso, coat, 0.4 * u, 4 * u),
             cut(c, arm_l, coat, 0.3 * u, 4 * u), cut(c, arm_r, coat, 0.3 * u, 4 * u)]
    if bag:
        parts.append(cut(c, [(X(-16), Y(80)), (X(-24), Y(76)), (X(-25), Y(52)), (X(-14), Y(50))], mix(coat, NIGHT, 0.3),
                         0.3 * u, 4 * u))
    neck = rect(min(X(-3), X(3)), Y(88), 6 * u, 4 * u, head_col)
    head = cut(c, ellipse_pts(hx, hy, 7 * u, 8 * u, 20), head_col, 0.3 * u, 3 * u)
    if pose == "slump":
        head = '<g transform="rotate(%s %s %s)">%s</g>' % (f(38 * s), f(hx), f(hy + 6 * u), head)
    out.extend(parts)
    out.append(neck)
    out.append(head)
    return "".join(out)


def stone(c, cx, base, w, h, col=GREY_DK, top=None, letter=False):
    """Nameless tomb stone with a rounded head; optional letter under it."""
    r = w / 2
    pts = [(cx - r, base)] + ellipse_pts(cx, base - h + r, r, r * 0.9, 16, math.pi, 2 * math.pi) + [(cx + r, base)]
    out = [cut(c, pts, col, amp=w * 0.015, step=w * 0.12)]
    out.append(path(poly([(cx + r * 0.35, base - h + r * 0.6), (cx + r, base - h + r * 1.1), (cx + r, base),
                          (cx + r * 0.4, base)]), top or mix(col, NIGHT, 0.35), 'opacity="0.6"'))
    if letter:
        lw, lh = w * 0.7, w * 0.4
        lx, ly = cx - lw * 0.45, base - lh * 0.55
        env = rot_pts(rect_pts(lx, ly, lw, lh), cx, ly + lh / 2, -6)
        out.append(cut(c, env, PAPER, amp=0.5, step=6))
        fl = rot_pts([(lx, ly), (lx + lw / 2, ly + lh * 0.55), (lx + lw, ly)], cx, ly + lh / 2, -6)
        out.append(stroke(poly(fl, False), PAPER_SH, max(1, w * 0.02)))
    return "".join(out)


def fog(c, x0, x1, y, col=PAPER, op=0.12, r=18, bottom=None):
    return path(scallop_band(x0, x1, y, r, bottom if bottom is not None else y + r * 3), col, 'opacity="%s"' % f(op))


def talisman(c, x, y, w, h, col=GOLD, ink=RED, glyphs="敕令", rot=0.0, seal=True):
    """Yellow paper charm brushed with cinnabar."""
    out = []
    p = rot_pts(rect_pts(x, y, w, h), x + w / 2, y + h / 2, rot)
    inner = []
    inner.append(cut(c, rect_pts(x, y, w, h), col, amp=max(0.4, w * 0.01), step=w * 0.15))
    inner.append(rect(x + w * 0.08, y + h * 0.04, w * 0.84, h * 0.92, "none",
                      'stroke="%s" stroke-width="%s" opacity="0.8"' % (ink, f(w * 0.035))))
    if glyphs:
        gs = w * 0.36
        for i, g in enumerate(glyphs):
            inner.append(text(x + w / 2, y + h * 0.05 + gs * (i + 1.0), g, gs, ink))
        yy = y + h * 0.07 + gs * (len(glyphs) + 0.3)
    else:
        yy = y + h * 0.12
    # cinnabar brushwork below the heading: a zigzag spine, a thunder box,
    # a spiral; charm writing, not words
    cx = x + w / 2
    bw = w * 0.045
    y1 = y + h * 0.8
    seg = (y1 - yy) / 6
    if seg > 0:
        d = "M%s %s" % (f(cx), f(yy))
        for k in range(3):
            d += " L%s %s L%s %s" % (f(cx - w * 0.2), f(yy + seg * (k * 2 + 0.6)), f(cx + w * 0.2),
                                     f(yy + seg * (k * 2 + 1.2)))
        inner.append(stroke(d, ink, bw))
        by = yy + seg * 2.2
        inner.append(rect(cx - w * 0.24, by, w * 0.48, seg * 1.4, "none",
                          'stroke="%s" stroke-width="%s"' % (ink, f(bw))))
        inner.append(stroke("M%s %s L%s %s M%s %s L%s %s" % (f(cx), f(by), f(cx), f(by + seg * 1.4),
                                                         f(cx - w * 0.24), f(by + seg * 0.7), f(cx + w * 0.24),
                                                         f(by + seg * 0.7)), ink, bw * 0.8))
        sy = yy + seg * 4.6
        inner.append(cloud_scroll(cx, sy, w * 0.18, ink, bw, 1))
        inner.append(stroke("M%s %s L%s %s" % (f(cx - w * 0.28), f(y1), f(cx + w * 0.28), f(y1)), ink, bw))
    if seal:
        inner.append(rect(cx - w * 0.17, y + h * 0.84, w * 0.34, w * 0.34, ink, 'opacity="0.9"', rx=w * 0.03))
    if rot:
        out.append('<g transform="rotate(%s %s %s)">%s</g>' % (f(rot), f(x + w / 2), f(y + h / 2), "".join(inner)))
    else:
        out.extend(inner)
    return "".join(out)


def cloud_scroll(cx, cy, r, col, w=None, dirn=1):
    """祥云 curl: a spiral brushed with a flat cut edge."""
    w = w or r * 0.35
    pts = []
    for i in range(30):
        t = i / 29
        a = dirn * t * 3.6 * math.pi
        rr = r * (1 - 0.75 * t)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a) * 0.8))
    return stroke(smooth(pts, closed=False), col, w)


def window_lattice(c, x, y, w, h, frame=INK_DK, light=GOLD, op=0.9, cells=4):
    """Paper window: a lit pane crossed by a wooden grille."""
    out = [rect(x, y, w, h, light, 'opacity="%s"' % f(op))]
    t = max(2, w * 0.05)
    out.append(rect(x - t, y - t, w + 2 * t, t * 1.5, frame))
    out.append(rect(x - t, y + h - t * 0.5, w + 2 * t, t * 1.5, frame))
    out.append(rect(x - t, y - t, t * 1.5, h + 2 * t, frame))
    out.append(rect(x + w - t * 0.5, y - t, t * 1.5, h + 2 * t, frame))
    for i in range(1, cells):
        out.append(rect(x + w * i / cells - t * 0.3, y, t * 0.6, h, frame))
        out.append(rect(x, y + h * i / cells - t * 0.3, w, t * 0.6, frame))
    return "".join(out)


# Outlines of the worker in a 100-unit box, x to the right of the centre,
# y up from the feet. Drawn once by hand; every scene reuses them.
_WORKER = {
    "back": {
        "legs": [(-12, 47), (12, 47), (11.5, 26), (10, 3), (11, 0), (2.5, 0), (2, 24), (0, 40), (-2, 24), (-2.5, 0),
                 (-11, 0), (-10, 3), (-11.5, 26)],
        "body": [(-5, 87), (5, 87), (12, 84.5), (16, 80), (17, 70), (16, 56), (15.5, 44), (0, 42.5), (-15.5, 44),
                 (-16, 56), (-17, 70), (-16, 80), (-12, 84.5)],
        "arms": [[(-15, 80), (-18.5, 72), (-19.5, 58), (-19, 47), (-17.5, 44), (-15.5, 46), (-15, 58), (-13.5, 72)],
                 [(15, 80), (18.5, 72), (19.5, 58), (19, 47), (17.5, 44), (15.5, 46), (15, 58), (13.5, 72)]],
        "head": (0, 93.5, 6.8, 7.6),
        "hair": [(-7.2, 93), (-5.5, 99.5), (0, 101.8), (5.5, 99.5), (7.2, 93), (6.8, 88), (0, 87), (-6.8, 88)],
    },
    "walk": {
        "legs": [(-11, 47), (10, 47), (9, 36), (14, 20), (19, 4), (21, 1), (13, 0), (10, 4), (3, 26), (-1, 34),
                 (-6, 22), (-14, 5), (-13, 1), (-21, 0), (-20, 4), (-12, 26)],
        "body": [(-4, 87), (6, 87), (12, 84), (15, 79), (16, 68), (14.5, 55), (13, 44), (-1, 42.5), (-14, 44),
                 (-15, 56), (-15, 70), (-13, 80), (-9, 85)],
        "arms": [[(-12, 80), (-17, 72), (-21, 60), (-24, 50), (-22, 46), (-19, 49), (-15, 60), (-10, 72)],
                 [(12, 80), (16, 72), (20, 62), (25, 53), (24, 49), (20, 51), (15, 60), (10, 72)]],
        "head": (2, 93.5, 6.8, 7.6),
        "hair": [(-4.5, 93), (-4, 99), (2.5, 101.5), (8.5, 99), (9, 93), (7.5, 88), (-1, 88), (-4.5, 90)],
    },
    "kneel": {
        "legs": [(-13, 33), (8, 31), (16, 8), (16, 0), (-27, 0), (-27, 5), (-8, 7), (-14, 18),
                 (2, 31), (25, 30), (27, 6), (31, 2), (31, 0), (19, 0), (19, 22), (2, 22)],
        "body": [(-3, 69), (8, 70), (15, 64), (19, 52), (16, 38), (10, 28), (-11, 27), (-14, 40), (-13, 55), (-9, 64)],
        "arms": [[(9, 64), (17, 60), (26, 44), (33, 26), (38, 12), (34, 10), (28, 22), (20, 40), (8, 54)],
                 [(4, 62), (12, 56), (18, 42), (22, 30), (20, 28), (14, 38), (4, 52)]],
        "head": (15, 75, 6.8, 7.6),
        "hair": [(8.5, 75), (9, 81), (14.5, 83.5), (20.5, 81), (21.5, 76), (19, 72.5), (12, 70), (8.5, 72)],
    },
}


def worker(c, cx, base, h, pose="back", facing=1, col=INK_DK, coat=None, hair=None, rim=None, rim_dx=-2.2):
    """The player, or any worker, as a paper silhouette. With rim set, a thin
    lit edge shows on the side facing the scene's light (rim_dx < 0: light
    from the left)."""
    u = h / 100.0
    s = facing
    d = _WORKER[pose]
    coat = coat or col
    hair = hair or col

    def P(pts, dx=0.0, k=1.0):
        return [(cx + s * x * u * k + dx, base - y * u) for x, y in pts]

    def shapes(dx, cl, cc, ch, jitter=True):
        out = []
        parts = [(d["legs"], cl, 0.92), (d["body"], cc, 0.8)] + [(a, cc, 0.8) for a in d["arms"]]
        for pts, colr, k in parts:
            p = P(pts, dx, k if pose != "kneel" else 1.0)
            out.append(path(smooth(p, tension=0.55), colr))
        hx, hy, rx, ry = d["head"]
        neck = [(hx - 2.8, hy - 3), (hx + 2.8, hy - 3), (hx + 3.6, hy - 12), (hx - 3.6, hy - 12)]
        out.append(path(poly(P(neck, dx)), cc))
        out.append(path(smooth(ellipse_pts(cx + s * hx * u + dx, base - hy * u, rx * u * 0.92, ry * u, 16)), ch))
        hp = [(hx + (x - hx) * 0.92, y) for x, y in d["hair"]]
        out.append(path(smooth(P(hp, dx), tension=1.0), ch))
        return out

    out = []
    if rim:
        out.extend(shapes(rim_dx * u * s * 0 + rim_dx * u, rim, rim, rim))
    out.extend(shapes(0, col, coat, hair))
    return "".join(out)
