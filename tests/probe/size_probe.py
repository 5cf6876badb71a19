#!/usr/bin/env python3
"""Size probe: how long continue and each data screen take on huge but loadable files.

Writes a run save and a meta file into a fresh data folder, one list blown up to N entries
(N = 10^3, 10^4, 10^5 by default), then drives greylamp-script on that folder line by line
and times each step by the wall clock between writing a line and reading its snapshot:

  start      the program's start-up, which loads the meta file, up to its first snapshot
  continue   the menu's continue button (继续上次进度), which loads the run save
  screen     one press that opens a screen showing the data: the bag (背包与线索), the task
             record (the NPC panel's task button), the ending collection (结局图鉴), the
             archive (园区档案), the relic cabinet (遗物柜) and the growth tree (残忆养成)

Each screen runs in its own driver process, so the peak memory (maximum resident set,
VmHWM in /proc) is that of start-up, continue and that one screen. The lists probed:

  save: items (distinct names), flags with unknown keys, flags with a registered pattern
        (random_N), active relics (one unlocked relic N times, the only kind kept)
  meta: unlocked endings (unknown titles), equipped relics, relic levels (foreign names),
        archive records, settled runs

Files stay under the loaders' size caps (4 MiB save, 1 MiB meta) so they are read, not
set aside as damaged; a case past a cap is marked so in the table. Not run by ctest: it
takes about a minute and measures time, which no test may assert.

Usage: tests/probe/size_probe.py [--driver build/release/src/tools/script/greylamp-script]
                                 [--sizes 1000,10000,100000] [--keep DIR]
Prints a markdown table on standard output.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SAVE_CAP = 4 << 20
META_CAP = 1 << 20
RELIC = "缺角饭票"
ENDINGS = ["空腹纸人", "独自归途"]


def short_name(i):
    """A distinct short ASCII name, so 10^5 of them fit under the meta file's cap."""
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    s = ""
    while True:
        s = digits[i % 36] + s
        i //= 36
        if not i:
            return "x" + s


def base_save():
    return {
        "version": 11, "run_id": "1767225601-1000000-probe", "difficulty": "生存",
        "active_relics": [], "day": 1, "hour": 7, "coins": 80, "current_location": "员工宿舍",
        "stats": {"体力": 82, "饱腹": 74, "阳气": 82, "理智": 90, "污染": 0, "技巧": 10, "怀疑": 10},
        "affection": 0, "laochen_affection": 0, "ayu_affection": 0, "rest_uses_today": 0,
        "current_npc": "小满", "items": ["旧手机", "半瓶清水"],
        "flags": {"run_trait": "quick", "park_alert": 10, "worker_trust": 10, "daily_order": "work",
                  "daily_order_day": 1},
        "dialogue_history": [],
    }


def base_meta():
    return {
        "unlocked_endings": list(ENDINGS), "equipped_relics": [RELIC],
        "completed_difficulties": ["生存"], "residual_memories": 260,
        "growth_levels": {"survival": 1, "craft": 0, "spirit": 0},
        "relic_levels": {}, "relic_echoes": {}, "settled_runs": [], "archive_entries": [],
    }


def case_files(case, n):
    save, meta = base_save(), base_meta()
    if case == "items":
        save["items"] = ["物%d" % i for i in range(n)]
    elif case == "flags (unknown)":
        save["flags"].update({short_name(i): True for i in range(n)})
    elif case == "flags (random_N)":
        save["flags"].update({"random_%d" % i: True for i in range(n)})
    elif case == "active relics":
        save["active_relics"] = [RELIC] * n
    elif case == "endings reached":
        meta["unlocked_endings"] = ENDINGS + [short_name(i) for i in range(n)]
    elif case == "equipped relics":
        meta["equipped_relics"] = [RELIC] + [short_name(i) for i in range(n)]
    elif case == "relic levels":
        meta["relic_levels"] = {short_name(i): 2 for i in range(n)}
    elif case == "archive records":
        meta["archive_entries"] = [short_name(i) for i in range(n)]
    elif case == "settled runs":
        meta["settled_runs"] = [short_name(i) for i in range(n)]
    else:
        raise ValueError(case)
    dump = lambda v: json.dumps(v, ensure_ascii=False, separators=(",", ":")).encode()
    return dump(save), dump(meta)


SAVE_CASES = ["items", "flags (unknown)", "flags (random_N)", "active relics"]
META_CASES = ["endings reached", "equipped relics", "relic levels", "archive records", "settled runs"]
# Screens: (column, button label prefix, whether continue comes first, the layer it opens)
SCREENS = [("bag", "背包与线索", True, "bag_layer"), ("task record", "查看今日任务", True, "modal_layer"),
           ("endings", "结局图鉴", False, "ending_book_layer"), ("archive", "园区档案", False, "ending_book_layer"),
           ("relic cabinet", "遗物柜", False, "modal_layer"), ("growth tree", "残忆养成", False, "modal_layer")]


class Driver:
    def __init__(self, exe, data_dir):
        self.t0 = time.perf_counter()
        self.p = subprocess.Popen([exe, "--data-dir", data_dir, "-"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def step(self, line):
        """Sends one line that dumps; returns (seconds, snapshot)."""
        t = time.perf_counter()
        self.p.stdin.write((json.dumps(line, ensure_ascii=False) + "\n").encode())
        self.p.stdin.flush()
        out = self.p.stdout.readline()
        if not out:
            raise RuntimeError("driver stopped: " + self.p.stderr.read().decode(errors="replace")[-400:])
        return time.perf_counter() - t, json.loads(out)

    def close(self):
        """Ends the driver; returns its peak resident memory in MB."""
        # Read from the live process: a child's wait4 figure starts from the parent's peak on
        # Linux (the high-water mark survives exec), and this script holds the big lists.
        with open("/proc/%d/status" % self.p.pid) as f:
            hwm = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:"))
        self.p.stdin.close()
        self.p.stdout.read()
        self.p.wait()
        return hwm / 1024.0


def label_with(buttons, prefix):
    for b in buttons:
        if b["text"].startswith(prefix):
            return b["text"]
    raise RuntimeError("no button starting " + prefix)


def run_screen(exe, save, meta, screen, keep):
    name, prefix, needs_continue, layer = screen
    d = tempfile.mkdtemp(prefix="greylamp-size-", dir=keep)
    with open(os.path.join(d, "greylamp_save.json"), "wb") as f:
        f.write(save)
    with open(os.path.join(d, "greylamp_meta.json"), "wb") as f:
        f.write(meta)
    drv = Driver(exe, d)
    _, snap = drv.step({"dump": ["menu"]})
    start = time.perf_counter() - drv.t0
    cont = None
    if needs_continue:
        cont, snap = drv.step({"press": "继续上次进度", "dump": ["layers"]})
        if "game_layer" not in snap["layers"]:
            raise RuntimeError("continue did not reach the game: %s" % snap["layers"])
        _, snap = drv.step({"dump": ["game"]})
        g = snap["game"]
        buttons = g["side_buttons"] + ([g["npc"]["task_button"]] if g.get("npc") else [])
    else:
        buttons = snap["menu"]["buttons"]
    opened, after = drv.step({"press": label_with(buttons, prefix), "dump": ["layers"]})
    if layer not in after["layers"]:
        raise RuntimeError("%s did not open %s: %s" % (name, layer, after["layers"]))
    rss = drv.close()
    if not keep:
        shutil.rmtree(d, ignore_errors=True)
    return start, cont, opened, rss


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--driver", default="build/release/src/tools/script/greylamp-script")
    ap.add_argument("--sizes", default="1000,10000,100000")
    ap.add_argument("--keep", default=None, help="leave the data folders under this folder")
    args = ap.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]

    print("| list | N | save / meta bytes | start s | continue s | " +
          " | ".join(s[0] + " s" for s in SCREENS) + " | peak MB |")
    print("|---|---|---|---|---|" + "---|" * len(SCREENS) + "---|")
    for case in SAVE_CASES + META_CASES:
        for n in sizes:
            save, meta = case_files(case, n)
            note = ""
            if len(save) > SAVE_CAP or len(meta) > META_CAP:
                note = " (past cap)"
            starts, conts, cells, peak = [], [], [], 0.0
            for screen in SCREENS:
                start, cont, opened, rss = run_screen(args.driver, save, meta, screen, args.keep)
                starts.append(start)
                if cont is not None:
                    conts.append(cont)
                cells.append("%.3f" % opened)
                peak = max(peak, rss)
            print("| %s | %d | %d / %d%s | %.3f | %.3f | %s | %.0f |" % (
                case, n, len(save), len(meta), note, max(starts), max(conts), " | ".join(cells), peak))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
