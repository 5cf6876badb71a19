#!/usr/bin/env python3
"""Seed corpora from what the game itself writes: every scenario of tests/script is played
by greylamp-script in its own data folder; the save and meta files it leaves seed the
loaders, the texts on its screens seed the markup parser, its lines seed the driver.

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


def main():
    script, scenario_dir, out = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    scenarios = sorted(scenario_dir.glob("*.jsonl"))
    if out.exists():
        shutil.rmtree(out)
    for name in ("save", "meta", "markup", "driver"):
        (out / name).mkdir(parents=True)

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

    for name in ("save", "meta", "markup", "driver"):
        count = len(list((out / name).iterdir()))
        if count == 0:
            sys.stderr.write(f"make_seeds: no {name} seeds\n")
            sys.exit(1)
        print(f"seeds: {name} {count}")


if __name__ == "__main__":
    main()
