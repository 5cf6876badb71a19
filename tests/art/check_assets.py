#!/usr/bin/env python3
"""Checks a built asset folder: every picture the game loads is there, at its
size, and the ones drawn over other things keep an alpha channel.

usage: check_assets.py OUTDIR        exit 0 when all is well, 1 otherwise
Standard library only: sizes come straight from the PNG and JPEG headers.
"""

import os
import struct
import sys

# ---------------------------------------------------------------- the list
# (path under OUTDIR, width, height, needs alpha). One place to edit.
ITEM_ICONS = [
    "old_phone", "water_bottle", "calming_medicine", "xiaoman_letter", "repair_map", "guard_key",
    "transfer_record", "master_key", "listening_blueprint", "ayu_name_paper", "waste_channel_tag",
    "ayu_paper_heart", "rusty_key", "bolt_cutters", "employee_badge", "incense", "black_paper_scraps",
    "missing_notice", "faded_paper_butterfly", "faceless_doll", "inspection_stamp", "shift_timetable",
    "blood_keycard", "evidence_envelope",
]
ENDINGS = [
    "letter_home", "alone_return", "bought_freedom", "ransom_freedom", "roster_newcomer", "hungry_paper",
    "after_lights_out", "become_colleague", "stop_waiting", "paper_dream",
]
EXPECTED = (
    [("characters/%s.png" % n, 540, 550, True) for n in ("xiaoman", "laochen", "ayu")]
    + [("environments/location_atlas.png", 1776, 888, False),
       ("items/supply_atlas.png", 512, 512, True)]
    + [("items/icons/%s.png" % n, 256, 256, True) for n in ITEM_ICONS]
    + [("endings/%s.jpg" % n, 960, 640, False) for n in ENDINGS]
    + [("backpack_mascot.png", 512, 512, True),
       ("icon/greylamp.png", 256, 256, True),
       ("icon/greylamp.svg", None, None, False)]
)


# ---------------------------------------------------------------- readers

def png_info(data):
    """(width, height, has_alpha) from the IHDR chunk, or None."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    w, h, depth, ctype = struct.unpack(">IIBB", data[16:26])
    alpha = ctype in (4, 6)
    if not alpha and ctype == 3:
        alpha = b"tRNS" in data[:data.find(b"IDAT")] if b"IDAT" in data else False
    return w, h, alpha


def jpeg_info(data):
    """(width, height) from the first start-of-frame marker, or None."""
    if data[:2] != b"\xff\xd8":
        return None
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            return None
        marker = data[i + 1]
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
            i += 2
            continue
        ln = struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            return w, h
        i += 2 + ln
    return None


def check(outdir):
    problems = []
    for rel, w, h, alpha in EXPECTED:
        p = os.path.join(outdir, rel)
        if not os.path.isfile(p):
            problems.append("%s: missing" % rel)
            continue
        with open(p, "rb") as fh:
            data = fh.read()
        if rel.endswith(".svg"):
            if b"<svg" not in data[:400]:
                problems.append("%s: not an SVG" % rel)
            continue
        if rel.endswith(".png"):
            info = png_info(data)
            if info is None:
                problems.append("%s: not a PNG" % rel)
                continue
            gw, gh, galpha = info
            if alpha and not galpha:
                problems.append("%s: no alpha channel" % rel)
        else:
            info = jpeg_info(data)
            if info is None:
                problems.append("%s: not a JPEG" % rel)
                continue
            gw, gh = info
        if (gw, gh) != (w, h):
            problems.append("%s: %dx%d, expected %dx%d" % (rel, gw, gh, w, h))
    return problems


def main(argv):
    if len(argv) != 2:
        print("usage: check_assets.py OUTDIR", file=sys.stderr)
        return 2
    problems = check(argv[1])
    for p in problems:
        print("FAIL " + p)
    n = len(EXPECTED)
    print("%d passed, %d failed" % (n - len(problems), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
