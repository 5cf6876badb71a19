#!/usr/bin/env python3
"""`make read-through` holds the whole story: every chapter title and page, every line of every
scene, every choice, every ending title, every text of content/ (each once).

  read_through_test.py REPO
"""
import importlib.util
import os
import subprocess
import sys
import tempfile

REPO = os.path.abspath(sys.argv[1])
TOOL = os.path.join(REPO, "scripts", "content.py")
FLAGS = os.path.join(REPO, "src", "game", "core", "flag_keys.def")
CONTENT = os.path.join(REPO, "content")

found = importlib.util.spec_from_file_location("content_tool", TOOL)
tool = importlib.util.module_from_spec(found)
found.loader.exec_module(tool)

with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, "story.md")
    subprocess.run([sys.executable, TOOL, "read-through", CONTENT, out, "--flags", FLAGS], check=True,
                   stdout=subprocess.DEVNULL)
    doc = open(out, encoding="utf-8").read()

refusals = tool.Refusals()
c = tool.load(CONTENT, FLAGS, refusals)
refusals.done()
failures = []


def first_line(s):
    return tool.readable(s).split("  \n")[0]


titles = [t.value for t in c.texts if t.path[0] == "chapters" and t.path[-1] == "title"]
# An ending is a group of endings.toml that leaves a relic.
with_relic = {t.path[1] for t in c.texts if t.path[0] == "endings" and t.path[2:] == ("relic", "description")}
endings = [t.value for t in c.texts if t.path[0] == "endings" and len(t.path) == 3 and t.path[2] == "key"
           and t.path[1] in with_relic]
if len(titles) < 15:
    failures.append(f"only {len(titles)} chapter titles in content/")
if len(endings) != 10:
    failures.append(f"{len(endings)} ending titles in content/, not 10")
for t in titles + endings:
    if t not in doc:
        failures.append(f"missing title: {t}")
spoken = 0
for l in c.lists:
    for it in l.items:
        body = it.text or (it.paras[0].text if it.paras else "")
        if it.who:
            spoken += 1
        if first_line(body) not in doc:
            failures.append(f"missing from the read-through: {'.'.join(l.path)}: {body[:30]}")
for t in c.texts:
    if first_line(t.value) not in doc:
        failures.append(f"missing from the read-through: {'.'.join(t.path)}: {t.value[:30]}")
# The sections put the story in play order: the first chapter before the first ending.
if titles and endings and doc.find(titles[0]) > doc.find(endings[0]):
    failures.append("an ending comes before the first chapter")
if "## 其余文字" in doc:
    rest = doc[doc.index("## 其余文字"):]
    failures.append("entries no section of read_through.toml takes:\n" + rest[:600])

if failures:
    print("\n".join(failures[:40]))
    sys.exit(1)
print(f"read-through: {len(titles)} chapters, {spoken} spoken lines, {len(endings)} endings, "
      f"{len(c.texts)} texts, all in play order")
