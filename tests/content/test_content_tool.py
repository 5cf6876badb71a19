#!/usr/bin/env python3
"""The content tool refuses what it must, naming file, line and id, and accepts good content.

  test_content_tool.py REPO
"""

import os
import shutil
import subprocess
import sys
import tempfile

REPO = os.path.abspath(sys.argv[1])
TOOL = os.path.join(REPO, "scripts", "content.py")
FLAGS = os.path.join(REPO, "src", "game", "core", "flag_keys.def")
HERE = os.path.join(REPO, "tests", "content", "fixtures")
failures = []


def run(*args, cwd=HERE):
    p = subprocess.run([sys.executable, TOOL, *args, "--flags", FLAGS], cwd=cwd,
                       capture_output=True, text=True)
    return p.returncode, p.stderr


def expect_refusals(name, args, expected, cwd=HERE):
    rc, err = run(*args, cwd=cwd)
    if rc != 1:
        failures.append(f"{name}: exit status {rc}, not 1\n{err}")
    lines = err.splitlines()
    for want in expected:
        if not any(want in l for l in lines):
            failures.append(f"{name}: no refusal containing {want!r}; got:\n" + "\n".join(lines))
    # Nothing refused beyond what the fixture shows (the count line aside).
    extra = [l for l in lines if not l.startswith("content: ") and not any(w in l for w in expected)]
    if extra:
        failures.append(f"{name}: unexpected refusals:\n" + "\n".join(extra))


out = tempfile.mkdtemp()
try:
    expect_refusals("syntax", ["gen", "syntax", out], [
        "broken.toml:1: -: not TOML",
        "not_utf8.toml:1: -: not UTF-8",
        "twice_b.toml:2: shared_name: the id is already used by syntax/twice_a.toml",
    ])
    expect_refusals("schema", ["gen", "schema", out], [
        "faults.toml:4: faults.wrong_type: a int where",
        "faults.toml:5: faults.Bad_Id: 'Bad_Id' is not a usable id",
        "faults.toml:6: faults.default: 'default' is not a usable id",
        "faults.toml:7: faults.unclosed: [b] is never closed",
        "faults.toml:8: faults.crossed: [/b] closes [color]",
        "faults.toml:9: faults.unknown_tag: unknown tag [blink]",
        "faults.toml:10: faults.bad_colour: [color=red] has a bad value",
        "faults.toml:11: faults.stray_brace: a brace that is not a {placeholder}",
        "faults.toml:12: faults.empty: the text is empty",
        "faults.toml:14: faults.lines[0]: no speaker 'stranger'",
        "faults.toml:15: faults.lines[1]: no mood 'furious'",
        "faults.toml:16: faults.lines[2]: a spoken line needs both who and mood",
        "faults.toml:17: faults.lines[3]: no flag 'no_such_flag'",
        "faults.toml:18: faults.lines[4]: no item 'no_such_item'",
        "faults.toml:19: faults.lines[5]: 'moon:full' is not a condition",
        "faults.toml:20: faults.lines[6]: a list entry needs text",
        "faults.toml:21: faults.lines[7]: unknown field 'colour'",
        "faults.toml:24: faults.choices.keep: a choice without a label",
    ])
    expect_refusals("usage", ["check", "usage/content", "--code", "usage/code", "--no-continuity"], [
        "usage.toml:3: usage.unused: no code uses this entry",
        "usage.toml:4: usage.wrong_fill: code/user.cpp fills {day} but the text has {days}",
        "usage.toml:5: usage.never_filled: no code uses this entry",
        "usage.toml:5: usage.never_filled: placeholder {day} is never filled",
        "user.cpp:6: usage.gone: the code names an entry content/ does not have",
    ])
    expect_refusals("continuity", ["check", "continuity/content", "--no-usage"], [
        "lines.toml:2: story.paper_coins: continuity 'coins': “一捆一捆”",
        "lines.toml:3: story.seen: continuity 'unseen': “主管站在”",
        "lines.toml:5: story.inscription: continuity 'inscription': “如有损坏，立即回收”",
        "lines.toml:7: story.ten_years: continuity 'years': “十年前”",
        "lines.toml:9: story.key_bunch: continuity 'key': “一串沉甸甸的总钥匙”",
        "continuity.toml:28: bad-rule: bad rule",
    ])

    # Good content is accepted and made into C++; written again unchanged, the files keep
    # their time, so a build after an unchanged run compiles nothing.
    good = os.path.join(out, "good")
    os.makedirs(good)
    for f in ("good.toml", "schema.toml", "speakers.toml", "items.toml"):
        shutil.copy(os.path.join(HERE, "schema", f), good)
    gen = os.path.join(out, "gen")
    rc, err = run("gen", good, gen)
    if rc != 0:
        failures.append(f"good content refused:\n{err}")
    else:
        ids = open(os.path.join(gen, "content", "content_ids.h"), encoding="utf-8").read()
        data = open(os.path.join(gen, "content", "content_data.cpp"), encoding="utf-8").read()
        for want in ("namespace fine {", "inline constexpr content::TextId plain{",
                     "inline constexpr content::ListId pages{", "inline constexpr std::string_view key{\"小满\"}"):
            if want not in ids:
                failures.append(f"ids: missing {want!r}")
        for want in ('"两段。\\n\\n第二段。"', "CondKind::Flag, false, flag::letter", "CondKind::Trust, false",
                     "CondKind::Item, true", '"家书"', "CondKind::Stat, false, std::nullopt, \"yang\", CondOp::Lt, 30",
                     '"小满", "warm"'):
            if want not in data:
                failures.append(f"data: missing {want!r}")
        before = os.stat(os.path.join(gen, "content", "content_data.cpp")).st_mtime_ns
        run("gen", good, gen)
        if os.stat(os.path.join(gen, "content", "content_data.cpp")).st_mtime_ns != before:
            failures.append("an unchanged run rewrote the table")
finally:
    shutil.rmtree(out)

if failures:
    print("\n\n".join(failures))
    sys.exit(1)
print("content tool: every refusal shown, good content accepted")
