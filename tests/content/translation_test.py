#!/usr/bin/env python3
"""The translations: the template made from content/ is a catalogue gettext reads, every
po/*.po passes `msgfmt --check` and the content tool's own check (the same placeholders and
markup as the Chinese, no Chinese left in, no text content/ no longer has), what a catalogue
lacks is told and falls back to the Chinese, and the read-through in its language is written.
The tool's refusals are shown on small cases cut from the real template.

  translation_test.py REPO
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.abspath(sys.argv[1])
TOOL = os.path.join(REPO, "scripts", "content.py")
FLAGS = os.path.join(REPO, "src", "game", "core", "flag_keys.def")
CONTENT = os.path.join(REPO, "content")
failures = []


def tool(*args):
    return subprocess.run([sys.executable, TOOL, *args, "--flags", FLAGS], capture_output=True, text=True)


def msgfmt(path):
    return subprocess.run(["msgfmt", "--check", "-o", os.devnull, path], capture_output=True, text=True)


def expect(what, ok, detail=""):
    if not ok:
        failures.append(f"{what}{': ' + detail if detail else ''}")


def entry(pot, ctx):
    m = re.search(r'msgctxt "' + re.escape(ctx) + r'"\nmsgid (.*?)\nmsgstr ""', pot, re.S)
    assert m, ctx
    return m


def translated(pot, pairs, header_lang="en"):
    po = pot.replace('"Language: \\n"', f'"Language: {header_lang}\\n"')
    po = po.replace('"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n"', '"PO-Revision-Date: 2027-01-03 00:00+0000\\n"')
    for ctx, text in pairs.items():
        m = entry(po, ctx)
        po = po[:m.start()] + f'msgctxt "{ctx}"\nmsgid {m.group(1)}\nmsgstr "{text}"' + po[m.end():]
    return po


with tempfile.TemporaryDirectory() as tmp:
    pot_path = os.path.join(tmp, "greylamp.pot")
    r = tool("catalogue", CONTENT, pot_path)
    expect("the template is made", r.returncode == 0, r.stderr)
    pot = open(pot_path, encoding="utf-8").read()
    expect("the template is a catalogue gettext reads", msgfmt(pot_path).returncode == 0, msgfmt(pot_path).stderr)
    expect("each text has its own context", len(re.findall(r"^msgctxt ", pot, re.M)) == len(set(re.findall(r"^msgctxt (.*)$", pot, re.M))))

    # Every catalogue in po/ holds.
    for po in sorted(glob.glob(os.path.join(REPO, "po", "*.po"))):
        name = os.path.basename(po)
        r = msgfmt(po)
        expect(f"{name} passes msgfmt --check", r.returncode == 0, r.stderr)
        r = tool("check-translation", CONTENT, "--po", po)
        expect(f"{name} passes the content check", r.returncode == 0, r.stdout + r.stderr)
        lang = name[:-3]
        out = os.path.join(tmp, f"story.{lang}.md")
        r = tool("read-through", CONTENT, out, "--po", po, "--lang", lang)
        expect(f"the {lang} read-through is written", r.returncode == 0 and os.path.getsize(out) > 0, r.stderr)

    cases = [
        # what a case is, its translations, whether the tool takes it, what it must say
        ("a placeholder renamed is refused", {"briefing.ban": "Today's ban: {bam}"}, False, "placeholders"),
        ("a tag left out is refused", {"briefing.heading": "Day {day} of {days}"}, False, "markup"),
        ("Chinese left in is refused", {"briefing.no_ban": "None 无"}, False, "Chinese"),
        ("a fixed fact broken in English is refused", {"briefing.no_ban": "Ten years ago"}, False, "continuity"),
        ("a good line is taken and the rest told", {"briefing.no_ban": "None"}, True, "shown in Chinese"),
    ]
    for what, pairs, ok, says in cases:
        po_path = os.path.join(tmp, "case.po")
        with open(po_path, "w", encoding="utf-8") as f:
            f.write(translated(pot, pairs))
        r = tool("check-translation", CONTENT, "--po", po_path)
        expect(what, (r.returncode == 0) == ok and says in r.stdout + r.stderr, r.stdout + r.stderr)

    # A line whose Chinese has changed since it was translated falls back, as msgmerge would
    # mark it; one whose text is gone from content/ is refused.
    po = translated(pot, {"briefing.no_ban": "None"}).replace('msgid "无"', 'msgid "没有"')
    with open(os.path.join(tmp, "old.po"), "w", encoding="utf-8") as f:
        f.write(po)
    r = tool("check-translation", CONTENT, "--po", os.path.join(tmp, "old.po"))
    expect("a line of an older Chinese text falls back", r.returncode == 0 and "0 texts translated" in r.stdout, r.stdout)
    po = translated(pot, {"briefing.no_ban": "None"}).replace('msgctxt "briefing.no_ban"', 'msgctxt "briefing.gone"')
    with open(os.path.join(tmp, "gone.po"), "w", encoding="utf-8") as f:
        f.write(po)
    r = tool("check-translation", CONTENT, "--po", os.path.join(tmp, "gone.po"))
    expect("a text content/ no longer has is refused", r.returncode != 0 and "no such text" in r.stdout + r.stderr, r.stdout + r.stderr)

for f in failures:
    print("FAIL:", f)
print(f"{len(failures)} failure(s)")
sys.exit(1 if failures else 0)
