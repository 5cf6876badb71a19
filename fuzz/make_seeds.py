#!/usr/bin/env python3
"""Seed corpora from what the game itself writes: every scenario of tests/script is played
by greylamp-script in its own data folder; the save and meta files it leaves seed the
loaders, the texts on its screens seed the markup parser, its lines seed the driver. Meta
files that fill the relic cabinet, the growth tree, the archive and the ending collection are
written besides, since few scenarios reach those screens, and the showcase gets command
sequences of its own.

usage: make_seeds.py GREYLAMP_SCRIPT SCENARIO_DIR OUT_DIR
"""
import concurrent.futures
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import tomllib

SAVE_FILES = ("greylamp_save.json", "greylamp_save.json.bak")
META_FILES = ("greylamp_meta.json", "greylamp_meta.json.bak")


def put(folder, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)


def play(script, scenario):
    """Returns (files the game left, texts its screens showed)."""
    text = scenario.read_text(encoding="utf-8")
    first = text.split("\n", 1)[0]
    seed = re.search(r"--seed (\d+)", first)
    args = [script, "--seed", seed.group(1) if seed else "1"]
    if "--showcase" in first:
        args.append("--showcase")
    lang = re.search(r"--lang (zh|en)", first)
    if lang:
        args += ["--lang", lang.group(1)]
    with tempfile.TemporaryDirectory(prefix="greylamp-seeds-") as data_dir:
        if "--showcase" not in first:
            args += ["--data-dir", data_dir]
        # A whole snapshot after the scenario's own lines: every text still on the screens.
        run = subprocess.run(args + ["-"], input=(text + '\n{"dump": true}\n').encode(),
                             capture_output=True, timeout=600)
        if run.returncode != 0:
            sys.stderr.write(f"make_seeds: {scenario.name} did not play through:\n{run.stderr.decode(errors='replace')}\n")
            sys.exit(1)
        files = {}
        for name in SAVE_FILES + META_FILES:
            path = pathlib.Path(data_dir) / name
            if path.exists():
                files[name] = path.read_bytes()
    texts = set()
    for out_line in run.stdout.decode("utf-8", errors="replace").splitlines():
        try:
            texts.update(s for s in strings(json.loads(out_line)) if s)
        except json.JSONDecodeError:
            pass
    return files, texts


def meta_seeds(content_dir):
    """Meta files that open each screen built from the meta file with something on it, some
    with tags in their own strings, as a hostile file would carry."""
    endings = [e["key"] for e in tomllib.loads((content_dir / "plans/endings.toml").read_text(encoding="utf-8"))["endings"].values()
               if isinstance(e, dict) and "key" in e]
    relics = [r["key"] for r in tomllib.loads((content_dir / "things/relics.toml").read_text(encoding="utf-8"))["relics"].values()
              if isinstance(r, dict) and "key" in r]
    tagged = ["[b]粗[/b]", "[color=#ff0000]红[/color]", "[center]中[/center]", "[font_size=40]大[/font_size]", "[b]"]
    archive = [f"{c}|{t}|{x}" for c, t, x in zip(["旧事", *tagged], [*tagged, "纸条"], ["[b]墙上的字[/b]", *tagged])]
    empty = {"unlocked_endings": [], "equipped_relics": [], "completed_difficulties": [], "residual_memories": 0,
             "growth_levels": [0, 0, 0], "relic_levels": {}, "relic_echoes": {}, "settled_runs": [],
             "archive_entries": []}
    seeds = [
        {**empty, "unlocked_endings": endings, "residual_memories": 999,
         "equipped_relics": relics[:3], "relic_levels": {r: 1 + i % 3 for i, r in enumerate(relics)},
         "relic_echoes": {r: 5 * i for i, r in enumerate(relics)}},
        {**empty, "unlocked_endings": endings[:1], "relic_levels": {relics[0]: 3}},
        {**empty, "growth_levels": [2, 1, 3], "residual_memories": 40},
        {**empty, "growth_levels": [5, 5, 5], "residual_memories": 0},
        {**empty, "archive_entries": archive},
        {**empty, "archive_entries": archive + ["没有竖线的记录"], "settled_runs": ["[b]run[/b]"]},
        {**empty, "unlocked_endings": endings + tagged, "equipped_relics": relics[:2] + tagged,
         "relic_levels": {t: 2 for t in tagged}, "relic_echoes": {t: 9 for t in tagged},
         "completed_difficulties": tagged, "growth_levels": [1, 2, 0], "residual_memories": 120,
         "archive_entries": archive},
    ]
    return [json.dumps(s, ensure_ascii=False).encode() for s in seeds]


# A byte a command (see showcase_fuzz.cpp): low half the command, high half its argument.
SHOWCASE_SEEDS = [bytes([0x04, 0x14, 0x07, 0x07, 0x0f, 0xf7]), bytes([0x15, 0x04, 0x06, 0x25, 0x04, 0x07, 0x35]),
                  bytes([0x08, 0x0c, 0x00, 0x09, 0xfc, 0x0a, 0x03]), bytes([0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70]),
                  bytes([0x0b, 0x1b, 0x2b, 0x3b, 0x4b, 0x5b, 0x0f, 0x6e]), bytes(range(0, 256, 7))]


def main():
    script, scenario_dir, out = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    scenarios = sorted(scenario_dir.glob("*.jsonl"))
    if out.exists():
        shutil.rmtree(out)
    for name in ("save", "meta", "markup", "driver", "showcase"):
        (out / name).mkdir(parents=True)
    for data in meta_seeds(scenario_dir.parent.parent / "content"):
        put(out / "meta", data)
    for data in SHOWCASE_SEEDS:
        put(out / "showcase", data)

    for scenario in scenarios:
        for line in scenario.read_text(encoding="utf-8").splitlines():
            stripped = line.strip()
            if stripped and not stripped.startswith("#"):
                put(out / "driver", line.encode())

    with concurrent.futures.ThreadPoolExecutor() as pool:
        results = list(pool.map(lambda s: play(script, s), scenarios))
    for files, texts in results:
        for name, data in files.items():
            put(out / ("save" if name in SAVE_FILES else "meta"), data)
        for t in texts:
            if "[" in t or any(ord(c) > 0x7f for c in t):
                put(out / "markup", t.encode())

    for name in ("save", "meta", "markup", "driver", "showcase"):
        count = len(list((out / name).iterdir()))
        if count == 0:
            sys.stderr.write(f"make_seeds: no {name} seeds\n")
            sys.exit(1)
        print(f"seeds: {name} {count}")


if __name__ == "__main__":
    main()
