#!/usr/bin/env bash
# A writer's loop, end to end, on a copy of the sources: change one line of the first chapter in
# content/, rebuild, play to that page with the driver and see the new line; then break the file
# (a bad tag, an id the code needs) and see the build refuse it, naming the file, line and id.
#   writers_loop.sh REPO
set -euo pipefail
REPO=$(cd "$1" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SRC=$WORK/src-copy
mkdir -p "$SRC"
for p in CMakeLists.txt cmake content po scripts src tests fuzz; do cp -r "$REPO/$p" "$SRC/"; done
BUILD=$WORK/build
# No optimisation and no debug information: the quickest build of the driver alone.
cmake -S "$SRC" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE= -DGREYLAMP_BUILD_UI=OFF \
  -DGREYLAMP_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target greylamp-script >/dev/null
DRIVER=$BUILD/src/tools/script/greylamp-script

OLD='七点整，你在一张铁床上醒来。'
NEW='七点整，你在一张铁床上醒来。窗外有人在数床位，数到十六，停了。'
FILE=$(grep -rl --include='*.toml' "$OLD" "$SRC/content" | head -1)
[ -n "$FILE" ] || { echo "no content file holds the first chapter's first line"; exit 1; }
python3 - "$FILE" "$OLD" "$NEW" <<'PY'
import sys
path, old, new = sys.argv[1:]
s = open(path, encoding="utf-8").read()
open(path, "w", encoding="utf-8").write(s.replace(old, new, 1))
PY
# Only the table of words is compiled again.
rebuilt=$(cmake --build "$BUILD" --target greylamp-script -- -d explain 2>&1 | grep -c 'Building CXX' || true)
printf '%s\n' '{"press": "开始新游戏"}' '{"press": "生存 · 15天 / 2件遗物"}' \
  "{\"expect_contains\": {\"/story/story_page_text\": \"窗外有人在数床位\"}}" | "$DRIVER" - >/dev/null
echo "changed line shown after a rebuild that compiled $rebuilt file(s)"
[ "$rebuilt" -le 2 ] || { echo "a changed sentence rebuilt $rebuilt files"; exit 1; }

# A bad tag: the build stops and names the file, the line and the entry.
python3 - "$FILE" "$NEW" <<'PY'
import sys
path, new = sys.argv[1:]
s = open(path, encoding="utf-8").read()
open(path, "w", encoding="utf-8").write(s.replace(new, "[b]" + new, 1))
PY
LINE=$(grep -n '\[b\]七点整' "$FILE" | head -1 | cut -d: -f1)
REL=${FILE#"$SRC/"}
if out=$(cmake --build "$BUILD" --target greylamp-script 2>&1); then
  echo "the build took a bad tag"; exit 1
fi
echo "$out" | grep -E "^$REL:$LINE: [a-z0-9_.]+\[[0-9]+\]: \[b\] is never closed" \
  || { echo "no refusal naming $REL:$LINE:"; echo "$out"; exit 1; }

# An entry the code needs, taken away: refused with the code's own file and line.
python3 - "$FILE" <<'PY'
import re, sys
path = sys.argv[1]
s = open(path, encoding="utf-8").read()
s = s.replace("[b]七点整", "七点整", 1)
# the first `title =` of the file is renamed, so the code's name for it is gone
s = re.sub(r"^(\s*)title(\s*=)", r"\1heading\2", s, count=1, flags=re.M)
open(path, "w", encoding="utf-8").write(s)
PY
if out=$(cmake --build "$BUILD" --target greylamp-script 2>&1); then
  echo "the build went on without an entry the code names"
  grep -n "heading" "$FILE" | head -3
  exit 1
fi
echo "$out" | grep -E "^src/[^:]+:[0-9]+: [a-z0-9_.]+: the code names an entry content/ does not have" \
  || { echo "no refusal naming the code's use"; echo "$out" | tail -20; exit 1; }
echo "writer's loop: a changed line reaches the page; a bad tag and a missing entry are refused by name"
