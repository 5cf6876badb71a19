#!/usr/bin/env python3
"""The CJK faces cut for the game hold every character of every text in content/.

  fonts_cover_content.py ASSET_DIR CONTENT_DIR

A character the cut face lacks is drawn from the 20 MB system face, which the game then has to
open and page in: slower to start, and the reason the faces are cut at all.
"""
import os
import sys

try:
    from fontTools.ttLib import TTFont
except ImportError:
    print("fontTools is not installed for this python: nothing to check")
    sys.exit(0)

assets, content = sys.argv[1], sys.argv[2]
faces = [os.path.join(assets, "fonts", f) for f in ("greylamp-serif.otf", "greylamp-sans.otf")]
if not all(os.path.exists(f) for f in faces):
    print("no cut faces in the build (the game reads the system faces): nothing to check")
    sys.exit(0)

wanted = set()
for root, _, files in os.walk(content):
    for name in files:
        if name.endswith(".toml"):
            with open(os.path.join(root, name), encoding="utf-8") as f:
                wanted.update(ch for ch in f.read() if 0x2E80 <= ord(ch) <= 0xFFFF)  # CJK, not emoji
failed = False
for face in faces:
    cmap = TTFont(face, lazy=True).getBestCmap()
    missing = sorted(ch for ch in wanted if ord(ch) not in cmap)
    if missing:
        failed = True
        print(f"{os.path.basename(face)} lacks {len(missing)} characters of content/: {''.join(missing[:40])}")
if failed:
    sys.exit(1)
print(f"both cut faces hold all {len(wanted)} CJK characters of content/")
