#!/usr/bin/env python3
"""Writes every picture of the game as SVG, plus a manifest that tells
scripts/build-art what to render where and at which size.

usage: generate.py SVGDIR [NAME_FILTER]
Manifest lines: svg-file <TAB> output-path <TAB> width <TAB> height <TAB> png|jpg
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import portraits  # noqa: E402
import places  # noqa: E402
import items  # noqa: E402
import endings  # noqa: E402
import extras  # noqa: E402


def pictures():
    """(output path, width, height, format, builder) for every picture."""
    out = []
    for name, fn in portraits.PORTRAITS:
        out.append(("characters/%s.png" % name, 540, 550, "png", fn))
    out.append(("environments/location_atlas.png", 1776, 888, "png", places.atlas))
    out.append(("items/supply_atlas.png", 512, 512, "png", items.supply_atlas))
    for name, fn in items.ICONS:
        out.append(("items/icons/%s.png" % name, 256, 256, "png", fn))
    for name, fn in endings.ENDINGS:
        out.append(("endings/%s.jpg" % name, 960, 640, "jpg", fn))
    out.append(("backpack_mascot.png", 512, 512, "png", extras.mascot))
    out.append(("icon/greylamp.png", 256, 256, "png", extras.app_icon))
    # the same drawing kept as SVG for the desktop; it uses no filters
    out.append(("icon/greylamp.svg", 256, 256, "svg", extras.app_icon))
    return out


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    svgdir = argv[1]
    only = argv[2] if len(argv) > 2 else None
    os.makedirs(svgdir, exist_ok=True)
    lines = []
    for outpath, w, h, fmt, fn in pictures():
        if only and only not in outpath:
            continue
        svgname = outpath.replace("/", "__").replace(".", "_") + ".svg"
        data = fn()
        with open(os.path.join(svgdir, svgname), "w", encoding="utf-8") as fh:
            fh.write(data)
        lines.append("\t".join([svgname, outpath, str(w), str(h), fmt]))
    with open(os.path.join(svgdir, "manifest.tsv"), "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
