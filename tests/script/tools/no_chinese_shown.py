#!/usr/bin/env python3
"""A scenario played in another language shows no Chinese: each line is played with a whole
snapshot after it, and every text a screen shows must be free of CJK characters. The names the
save file keeps are not shown texts and are left out: the run and meta sections, the settings,
the sound, a map button's location key, a bag slot's item name, the dialogue's id, the stat
tiles' keys.

  no_chinese_shown.py GREYLAMP_SCRIPT SCENARIO LANG
"""
import json
import re
import subprocess
import sys

CJK = re.compile(r"[\u3400-\u9fff\u3000-\u303f\uff00-\uffef]+")
NOT_SHOWN_SECTIONS = {"run", "meta", "settings", "audio"}
NOT_SHOWN_PATHS = [re.compile(p) for p in (r"^/game/map_buttons/\d+/location$", r"^/bag/slots/\d+/name$",
                                            r"^/bag/bag_selected_item$", r"^/dialogue/dialogue_id$")]

script, scenario, lang = sys.argv[1:4]
lines = [l for l in open(scenario, encoding="utf-8").read().splitlines() if l.strip() and not l.startswith("#")]
play = "\n".join(json.dumps({**json.loads(l), "dump": True}, ensure_ascii=False) for l in lines) + "\n"
run = subprocess.run([script, "--lang", lang, "-"], input=play, capture_output=True, text=True, timeout=600)
if run.returncode != 0:
    sys.exit(f"{scenario} did not play through in {lang}: {run.stderr}")

found = []


def walk(value, path, line):
    if isinstance(value, dict):
        for k, v in value.items():
            if path == "" and k in NOT_SHOWN_SECTIONS:
                continue
            walk(v, f"{path}/{k}", line)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            walk(v, f"{path}/{i}", line)
    elif isinstance(value, str) and CJK.search(value) and not any(p.match(path) for p in NOT_SHOWN_PATHS):
        found.append(f"line {line}: {path}: {value[:80]!r}")


for n, out in enumerate(run.stdout.splitlines(), 1):
    walk(json.loads(out), "", n)
for f in found[:40]:
    print(f)
print(f"{len(lines)} lines played in {lang}, {len(found)} text(s) with Chinese shown")
sys.exit(1 if found else 0)
