#!/usr/bin/env python3
"""Lays every built picture on one review sheet, each labelled with its path.

usage: contact_sheet.py OUTDIR SHEET.svg   (build-art renders the SVG)
Transparent pictures sit on a checkerboard; icons are shown again at the
48 px the bag uses, and the app icon at 32 px, since that is where they fail.
"""

import base64
import os
import struct
import sys

WIDTH = 1840
PAD = 16
LABEL = 22
# (folder or file prefix, display height, extra small copies)
GROUPS = [
    ("characters/", 275, []),
    ("environments/", 444, []),
    ("items/supply_atlas", 256, [96]),
    ("items/icons/", 128, [48]),
    ("endings/", 320, []),
    ("backpack_mascot", 256, [64]),
    ("icon/", 128, [32]),
]


def size_of(data):
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", data[16:24]), "image/png"
    i = 2
    while i < len(data):
        marker, ln = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return (w, h), "image/jpeg"
        i += 2 + ln
    raise ValueError("unknown picture")


def main(argv):
    outdir, sheet = argv[1], argv[2]
    files = []
    for root, _, names in os.walk(outdir):
        for n in names:
            if n.endswith((".png", ".jpg")):
                files.append(os.path.relpath(os.path.join(root, n), outdir))
    files.sort()
    body = []
    x, y, row_h = PAD, PAD, 0
    for prefix, disp_h, smalls in GROUPS:
        group = [f for f in files if f.startswith(prefix)]
        if not group:
            continue
        if x > PAD:
            x, y, row_h = PAD, y + row_h + PAD, 0
        body.append('<text x="%d" y="%d" font-family="Noto Sans CJK SC" font-size="20" fill="#c69a4b">%s</text>'
                    % (PAD, y + 18, prefix.rstrip("/")))
        y += 30
        for rel in group:
            data = open(os.path.join(outdir, rel), "rb").read()
            (w, h), mime = size_of(data)
            dh = min(disp_h, h)
            dw = round(w * dh / h)
            cell_w = max(dw + sum(int(s * w / h) + 8 for s in smalls), int(len(rel) * 6.8) + 4)
            if x + cell_w > WIDTH - PAD:
                x, y, row_h = PAD, y + row_h + PAD, 0
            href = "data:%s;base64,%s" % (mime, base64.b64encode(data).decode())
            if mime == "image/png":
                body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>' % (x, y, dw, dh))
            body.append('<image x="%d" y="%d" width="%d" height="%d" preserveAspectRatio="none" xlink:href="%s"/>'
                        % (x, y, dw, dh, href))
            sx = x + dw + 8
            for s in smalls:
                sw = int(s * w / h)
                body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#f4ead7"/>' % (sx, y, sw, s))
                body.append('<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s"/>' % (sx, y, sw, s, href))
                body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#20212d"/>' % (sx, y + s + 4, sw, s))
                body.append('<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s"/>'
                            % (sx, y + s + 4, sw, s, href))
                sx += sw + 8
            body.append('<text x="%d" y="%d" font-family="Noto Sans CJK SC" font-size="13" fill="#f4ead7">%s</text>'
                        % (x, y + dh + 16, rel))
            row_h = max(row_h, dh + LABEL, (2 * max(smalls) + 4 + LABEL) if smalls else 0)
            x += cell_w + PAD
    height = y + row_h + PAD
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">'
           '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
           '<rect width="16" height="16" fill="#5a5560"/><rect width="8" height="8" fill="#6e6974"/>'
           '<rect x="8" y="8" width="8" height="8" fill="#6e6974"/></pattern></defs>'
           '<rect width="100%%" height="100%%" fill="#111118"/>%s</svg>\n') % (WIDTH, height, "".join(body))
    with open(sheet, "w", encoding="utf-8") as fh:
        fh.write(svg)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
