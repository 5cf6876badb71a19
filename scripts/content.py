#!/usr/bin/env python3
"""The game's words, read from content/ and checked.

  content.py gen CONTENT OUT --flags FLAG_KEYS_DEF      C++ ids and tables into OUT
  content.py check CONTENT --code DIR... [--flags DEF]  every entry used, every placeholder filled,
                                                        the continuity rules hold
  content.py read-through CONTENT OUT.md [--flags DEF]  the whole story as one document

Every refusal is printed as FILE:LINE: ID: why, and the command exits 1.
Standard library only (tomllib), so the build needs nothing beyond python3.
"""

import argparse
import ast
import os
import pathlib
import re
import sys
import tomllib

# Files of content/ that describe content rather than hold it.
META_FILES = {"schema.toml", "continuity.toml", "read_through.toml", "glossary.toml"}

CPP_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr constinit const_cast
continue co_await co_return co_yield decltype default delete do double dynamic_cast else enum
explicit export extern false float for friend goto if inline int long mutable namespace new
noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union unsigned using
virtual void volatile wchar_t while xor xor_eq""".split())

ID_RE = re.compile(r"^[a-z][a-z0-9_]*$")
PLACEHOLDER_RE = re.compile(r"\{([A-Za-z0-9_]*)\}")
TAG_RE = re.compile(r"\[(/?)([a-z_]+)(=[^\]\[]*)?\]")
ITEM_KEYS = {"text", "paragraphs", "when", "title", "who", "mood", "exact", "note"}
LEAF_KEYS = {"text", "exact", "note"}


class Refusals:
    def __init__(self):
        self.lines = []

    def add(self, file, line, ident, why):
        self.lines.append(f"{file}:{line}: {ident}: {why}")

    def done(self):
        for l in self.lines:
            print(l, file=sys.stderr)
        if self.lines:
            print(f"content: {len(self.lines)} problem(s)", file=sys.stderr)
            sys.exit(1)


# ---------------------------------------------------------------------------------------
# Where a key sits in its file: the tomllib reader keeps no positions, so the lines are
# read again for table headers and `key =` lines.


class Locator:
    HEADER = re.compile(r"^\s*(\[\[?)\s*([^\]]+?)\s*\]\]?\s*(#.*)?$")
    KEY = re.compile(r"^\s*([A-Za-z0-9_\"'.-]+)\s*=")

    def __init__(self, path, text):
        self.path = path
        self.lines = text.split("\n")
        self.where = {}
        current = ()
        counts = {}
        in_multiline = None
        for n, raw in enumerate(self.lines, 1):
            if in_multiline:
                if raw.count(in_multiline) % 2 == 1:
                    in_multiline = None
                continue
            m = self.HEADER.match(raw)
            if m and not raw.lstrip().startswith("[" + "=") :
                keys = tuple(k.strip().strip('"') for k in m.group(2).split("."))
                if m.group(1) == "[[":
                    i = counts.get(keys, 0)
                    counts[keys] = i + 1
                    current = keys + (str(i),)
                    self.where.setdefault(keys, n)  # the list itself starts at its first table
                else:
                    current = keys
                self.where.setdefault(current, n)
                continue
            m = self.KEY.match(raw)
            if m:
                keys = current + tuple(k.strip('"') for k in m.group(1).split("."))
                self.where.setdefault(keys, n)
                for q in ('"""', "'''"):
                    if raw.count(q) % 2 == 1:
                        in_multiline = q
                        break

    def text_line(self, path):
        # the line a key's text starts on: the one after an opening triple quote
        n = self.where.get(tuple(path))
        if not n:
            return None
        raw = self.lines[n - 1].rstrip()
        return n + 1 if raw.endswith(('"""', "'''")) else n

    def line(self, path, snippet=None, after=0):
        """The line of a key path; for an element of an inline array, the line its text starts on
        (searched from `after`, the line of the element before it)."""
        for cut in range(len(path), 0, -1):
            n = self.where.get(tuple(path[:cut]))
            if n:
                if snippet and cut < len(path):
                    probe = snippet.strip().split("\n")[0][:12]
                    if probe:
                        for k in range(max(n - 1, after), len(self.lines)):
                            if probe in self.lines[k]:
                                return k + 1
                return n
        return 1


# ---------------------------------------------------------------------------------------
# The model: every text, list and group of every content file.


class Text:
    def __init__(self, path, value, file, line, exact=False):
        self.path, self.value, self.file, self.line, self.exact = path, value, file, line, exact
        # A `key` is a name the save file and the driver also use: it is made a constant
        # string (tx::items::old_phone::key) so constant tables can hold it.
        self.is_key = path[-1] == "key"


class Para:
    def __init__(self, text, when, line):
        self.text, self.when, self.line = text, when, line


class Item:
    def __init__(self, line):
        self.line = line
        self.title = ""
        self.who = ""
        self.mood = ""
        self.when = ""
        self.text = ""
        self.paras = []
        self.exact = False


class ListEntry:
    def __init__(self, path, items, file, line):
        self.path, self.items, self.file, self.line = path, items, file, line


class Content:
    def __init__(self):
        self.texts = []
        self.lists = []
        self.groups = []  # paths, in file order
        self.group_lines = {}
        self.meta_names = {}
        self.base = "."
        self.owner = {}  # top-level key -> file
        self.schema = {}
        self.flags = set()
        self.flag_kinds = {}
        self.continuity = {}
        self.read_through = {}
        self.files = []

    def all_texts(self):
        """(file, line, id, text, exact) for every string the player can read."""
        for t in self.texts:
            yield t.file, t.line, ".".join(t.path), t.value, t.exact
        for l in self.lists:
            for i, it in enumerate(l.items):
                ident = ".".join(l.path) + f"[{i}]"
                if it.title:
                    yield l.file, it.line, ident + ".title", it.title, it.exact
                if it.text:
                    yield l.file, it.line, ident, it.text, it.exact
                for p in it.paras:
                    yield l.file, p.line, ident, p.text, it.exact


def clean(s):
    return s.rstrip("\n")


def read_flags(path):
    names, kinds = set(), {}
    if not path:
        return names, kinds
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^X\((\w+),\s*(\w+)", line.strip())
            if m:
                names.add(m.group(1))
                kinds[m.group(1)] = m.group(2)
    return names, kinds


def load(content_dir, flags_def, refusals):
    c = Content()
    c.base = os.path.dirname(os.path.abspath(content_dir))
    c.flags, c.flag_kinds = read_flags(flags_def)
    files = []
    for root, dirs, fs in os.walk(content_dir):
        dirs.sort()
        for f in sorted(fs):
            if f.endswith(".toml"):
                files.append(os.path.join(root, f))
    # Files are named from the folder above content/, as a writer finds them: content/…/x.toml.
    base = os.path.dirname(os.path.abspath(content_dir))
    for path in files:
        meta_name = os.path.relpath(path, content_dir)
        rel = os.path.relpath(path, base)
        try:
            with open(path, "rb") as fh:
                raw = fh.read()
            text = raw.decode("utf-8")
            data = tomllib.loads(text)
        except UnicodeDecodeError as e:
            refusals.add(rel, 1, "-", f"not UTF-8 ({e.reason} at byte {e.start})")
            continue
        except tomllib.TOMLDecodeError as e:
            m = re.search(r"line (\d+)", str(e))
            refusals.add(rel, m.group(1) if m else 1, "-", f"not TOML: {e}")
            continue
        if meta_name in META_FILES:
            key = meta_name[:-5].replace("-", "_")
            setattr(c, key, data)
            c.meta_locators = getattr(c, "meta_locators", {})
            c.meta_locators[meta_name] = Locator(rel, text)
            c.meta_names[meta_name] = rel
            continue
        c.files.append(rel)
        loc = Locator(rel, text)
        for top, value in data.items():
            if top in c.owner:
                refusals.add(rel, loc.line((top,)), top,
                             f"the id is already used by {c.owner[top]}")
                continue
            c.owner[top] = rel
            walk(c, rel, loc, (top,), value, refusals)
    return c


def check_id(rel, loc, path, refusals):
    key = path[-1]
    if not ID_RE.match(key) or key in CPP_KEYWORDS or key == "_":
        refusals.add(rel, loc.line(path), ".".join(path),
                     f"'{key}' is not a usable id (lower-case letters, digits and _, starting "
                     "with a letter, and not a C++ word)")
        return False
    return True


def is_leaf_table(v):
    return isinstance(v, dict) and "text" in v and set(v) <= LEAF_KEYS and ("exact" in v or "note" in v)


def walk(c, rel, loc, path, value, refusals):
    if not check_id(rel, loc, path, refusals):
        return
    ident = ".".join(path)
    line = loc.line(path)
    if isinstance(value, str):
        c.texts.append(Text(path, clean(value), rel, loc.text_line(path) or line))
    elif is_leaf_table(value):
        if not isinstance(value["text"], str):
            refusals.add(rel, line, ident, "text must be a string")
            return
        if "exact" in value and not isinstance(value["exact"], bool):
            refusals.add(rel, line, ident, "exact must be true or false")
        c.texts.append(Text(path, clean(value["text"]), rel, line, bool(value.get("exact"))))
    elif isinstance(value, dict):
        c.groups.append(path)
        c.group_lines[path] = (rel, line)
        for k, v in value.items():
            if k == "note":
                if not isinstance(v, str):
                    refusals.add(rel, loc.line(path + (k,)), ident + ".note", "a note is a string")
                continue
            walk(c, rel, loc, path + (k,), v, refusals)
    elif isinstance(value, list):
        items = []
        after = 0
        for i, el in enumerate(value):
            it = read_item(c, rel, loc, path, i, el, refusals, after)
            items.append(it)
            if it:
                after = it.line
        c.lists.append(ListEntry(path, [it for it in items if it], rel, line))
    else:
        refusals.add(rel, line, ident,
                     f"a {type(value).__name__} where a text, a list or a group belongs")


def read_item(c, rel, loc, path, i, el, refusals, after=0):
    ident = ".".join(path) + f"[{i}]"
    if isinstance(el, str):
        it = Item(loc.line(path + (str(i),), el, after))
        it.text = clean(el)
        return it
    if not isinstance(el, dict):
        refusals.add(rel, loc.line(path), ident, f"a list holds texts or tables, not a {type(el).__name__}")
        return None
    first = next((v for v in el.values() if isinstance(v, str)), None)
    it = Item(loc.text_line(path + (str(i), "text")) or loc.line(path + (str(i),), first, after))
    for k in el:
        if k not in ITEM_KEYS:
            refusals.add(rel, it.line, ident, f"unknown field '{k}' (fields: {', '.join(sorted(ITEM_KEYS))})")
    for k in ("text", "title", "who", "mood", "when", "note"):
        if k in el and not isinstance(el[k], str):
            refusals.add(rel, it.line, ident, f"{k} must be a string")
            return None
    if "exact" in el and not isinstance(el["exact"], bool):
        refusals.add(rel, it.line, ident, "exact must be true or false")
    it.exact = bool(el.get("exact"))
    it.title = clean(el.get("title", ""))
    it.who = el.get("who", "")
    it.mood = el.get("mood", "")
    it.when = el.get("when", "")
    if ("who" in el) != ("mood" in el):
        refusals.add(rel, it.line, ident, "a spoken line needs both who and mood")
    if "text" in el and "paragraphs" in el:
        refusals.add(rel, it.line, ident, "give text or paragraphs, not both")
    elif "text" in el:
        it.text = clean(el["text"])
    elif "paragraphs" in el:
        ps = el["paragraphs"]
        if not isinstance(ps, list) or not ps:
            refusals.add(rel, it.line, ident, "paragraphs is a list of texts")
            return None
        for p in ps:
            if isinstance(p, str):
                it.paras.append(Para(clean(p), "", loc.line(path + (str(i),), p)))
            elif isinstance(p, dict) and isinstance(p.get("text"), str) and set(p) <= {"text", "when"}:
                w = p.get("when", "")
                if not isinstance(w, str):
                    refusals.add(rel, it.line, ident, "when must be a string")
                    w = ""
                it.paras.append(Para(clean(p["text"]), w, loc.line(path + (str(i),), p["text"])))
            else:
                refusals.add(rel, it.line, ident, "a paragraph is a text or {text, when}")
    else:
        refusals.add(rel, it.line, ident, "a list entry needs text (or paragraphs)")
    return it


# ---------------------------------------------------------------------------------------
# The checks every build makes.

COND_TERM = re.compile(
    r"^(!?)(?:(flag):([a-z0-9_]+)(?:(==|!=|>=|<=|>|<|=)(-?\w+))?"
    r"|(item):([a-z0-9_]+)"
    r"|(trust):(xiaoman|laochen|ayu)(>=|<=|==|!=|>|<|=)(-?\d+)"
    r"|(stat):([a-z_]+)(>=|<=|==|!=|>|<|=)(-?\d+)"
    r"|(difficulty):(\S+)"
    r"|(day)(>=|<=|==|!=|>|<|=)(-?\d+))$")
STATS = {"stamina": "Stamina", "satiety": "Satiety", "yang": "Yang", "sanity": "Sanity",
         "pollution": "Pollution", "skill": "Skill", "suspicion": "Suspicion"}


def parse_condition(c, s):
    """A list of terms (all must hold), or a string saying what is wrong."""
    terms = []
    if not s.strip():
        return terms
    for raw in s.split("&"):
        raw = raw.strip()
        m = COND_TERM.match(raw)
        if not m:
            return (f"'{raw}' is not a condition (flag:NAME, flag:NAME=VALUE, flag:NAME>=N, item:ID, "
                    "trust:WHO>=N, stat:KEY<N, difficulty:NAME, day>=N; joined by &, ! negates)")
        g = m.groups()
        neg = g[0] == "!"
        if g[1]:
            if c.flags and g[2] not in c.flags:
                return f"no flag '{g[2]}' in the flag registry"
            op, val = g[3], g[4]
            if op is None:
                terms.append(("Flag", neg, g[2], "", "Ge", 0))
            elif re.fullmatch(r"-?\d+", val or ""):
                terms.append(("FlagNumber", neg, g[2], "", op, int(val)))
            else:
                if op not in ("=", "==", "!="):
                    return f"'{raw}': a flag compared with a word takes = or !="
                terms.append(("FlagText", neg ^ (op == "!="), g[2], val, "Eq", 0))
        elif g[5]:
            if g[6] not in item_ids(c):
                return f"no item '{g[6]}' (items.{g[6]}.key)"
            terms.append(("Item", neg, "", g[6], "Ge", 1))
        elif g[7]:
            terms.append(("Trust", neg, "", g[8], g[9], int(g[10])))
        elif g[11]:
            if g[12] not in STATS:
                return f"no stat '{g[12]}' ({', '.join(STATS)})"
            terms.append(("Stat", neg, "", g[12], g[13], int(g[14])))
        elif g[15]:
            terms.append(("Difficulty", neg, "", g[16], "Eq", 0))
        elif g[17]:
            terms.append(("Day", neg, "", "", g[18], int(g[19])))
    return terms


def item_ids(c):
    if not hasattr(c, "_items"):
        c._items = {t.path[1] for t in c.texts if len(t.path) == 3 and t.path[0] == "items" and t.path[2] == "key"}
    return c._items


def speakers(c):
    return {t.path[1]: t.value for t in c.texts if len(t.path) == 3 and t.path[0] == "speakers" and t.path[2] == "key"}


def check_markup(s):
    stack = []
    known = {"b": None, "color": re.compile(r"^=#[0-9a-fA-F]{6}$"), "center": None,
             "font_size": re.compile(r"^=\d{1,3}$")}
    for m in TAG_RE.finditer(s):
        closing, name, arg = m.group(1) == "/", m.group(2), m.group(3) or ""
        if name not in known:
            return f"unknown tag [{'/' if closing else ''}{name}{arg}] (tags: b, color=#rrggbb, center, font_size=N)"
        if closing:
            if arg:
                return f"a closing tag takes no value: [/{name}{arg}]"
            if not stack or stack[-1] != name:
                return f"[/{name}] closes {'[' + stack[-1] + ']' if stack else 'nothing'}"
            stack.pop()
        else:
            rule = known[name]
            if rule is None and arg:
                return f"[{name}] takes no value"
            if rule is not None and not rule.match(arg):
                return f"[{name}{arg}] has a bad value"
            stack.append(name)
    if stack:
        return f"[{stack[-1]}] is never closed"
    return None


def placeholders(s):
    return sorted(set(PLACEHOLDER_RE.findall(s)))


def check_text(c, refusals, file, line, ident, s):
    if not s.strip():
        refusals.add(file, line, ident, "the text is empty")
    why = check_markup(s)
    if why:
        refusals.add(file, line, ident, why)
    for name in PLACEHOLDER_RE.findall(s):
        if not re.fullmatch(r"[a-z][a-z0-9_]*", name):
            refusals.add(file, line, ident, f"placeholder {{{name}}} is not a lower-case name")
    rest = PLACEHOLDER_RE.sub("", s)
    if "{" in rest or "}" in rest:
        refusals.add(file, line, ident, "a brace that is not a {placeholder}")


def validate(c, refusals):
    sp = speakers(c)
    moods = c.schema.get("moods", [])
    for file, line, ident, s, _ in c.all_texts():
        check_text(c, refusals, file, line, ident, s)
    for l in c.lists:
        for i, it in enumerate(l.items):
            ident = ".".join(l.path) + f"[{i}]"
            if it.who:
                if it.who not in sp:
                    refusals.add(l.file, it.line, ident,
                                 f"no speaker '{it.who}' (speakers: {', '.join(sorted(sp))})")
                if it.mood and it.mood not in moods:
                    refusals.add(l.file, it.line, ident, f"no mood '{it.mood}' (moods: {', '.join(moods)})")
            for w, wl in [(it.when, it.line)] + [(p.when, p.line) for p in it.paras]:
                r = parse_condition(c, w)
                if isinstance(r, str):
                    refusals.add(l.file, wl, ident, r)
    # A choice is a group that holds a reply, a log or an effect text, and must say what it is.
    for g in c.groups:
        if g and len(g) >= 2 and g[-2] == "choices":
            names = {t.path[-1] for t in c.texts if t.path[:-1] == g}
            if "label" not in names:
                f, line = c.group_lines[g]
                refusals.add(f, line, ".".join(g), "a choice without a label")


# ---------------------------------------------------------------------------------------
# C++ out of the model.


def cpp_str(s):
    out = ['"']
    for ch in s:
        o = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif o < 32:
            out.append("\\%03o" % o)
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


OPS = {">=": "Ge", ">": "Gt", "<=": "Le", "<": "Lt", "=": "Eq", "==": "Eq", "!=": "Ne", "Ge": "Ge", "Eq": "Eq"}
WHO = {"xiaoman": "Xiaoman", "laochen": "Laochen", "ayu": "Ayu"}


def generate(c, out_dir, translations=None):
    """The ids header and the tables: the Chinese ones, and for each translation (language ->
    msgctxt -> text) the same tables in that language, a text it lacks in Chinese."""
    translations = translations or {}
    texts = sorted(c.texts, key=lambda t: t.path)
    lists = sorted(c.lists, key=lambda l: l.path)
    groups = sorted(set(c.groups) | {t.path[:k] for t in c.texts for k in range(1, len(t.path))}
                    | {l.path[:k] for l in c.lists for k in range(1, len(l.path))})
    tindex = {t.path: i for i, t in enumerate(texts)}
    lindex = {l.path: i for i, l in enumerate(lists)}
    gindex = {g: i for i, g in enumerate(groups)}
    sp = speakers(c)

    # --- ids: a namespace per group, a constant per text and list
    tree = {}
    for t in texts:
        node = tree
        for k in t.path[:-1]:
            node = node.setdefault(k, {})
        node[t.path[-1]] = ("Key", t.value) if t.is_key else ("TextId", tindex[t.path])
    for l in lists:
        node = tree
        for k in l.path[:-1]:
            node = node.setdefault(k, {})
        node[l.path[-1]] = ("ListId", lindex[l.path])

    h = ["// Made by scripts/content.py from content/: do not edit.", "#pragma once",
         "#include <cstddef>", "#include <string_view>", "",
         '#include "content/content_types.h"', "", "namespace greylamp::tx {"]

    def emit(node, path, depth):
        ind = "  " * depth
        for k, v in node.items():
            if isinstance(v, tuple) and v[0] == "Key":
                h.append(f"{ind}inline constexpr std::string_view {k}{{{cpp_str(v[1])}}};")
            elif isinstance(v, tuple):
                h.append(f"{ind}inline constexpr content::{v[0]} {k}{{{v[1]}}};")
            else:
                h.append(f"{ind}namespace {k} {{")
                h.append(f"{ind}  inline constexpr content::GroupId _{{{gindex[path + (k,)]}}};")
                emit(v, path + (k,), depth + 1)
                h.append(f"{ind}}}  // namespace {k}")

    emit(tree, (), 1)
    h += ["}  // namespace greylamp::tx", ""]
    h += [f"namespace greylamp::content {{",
          f"inline constexpr std::size_t TEXT_COUNT = {len(texts)};",
          f"inline constexpr std::size_t LIST_COUNT = {len(lists)};",
          f"inline constexpr std::size_t GROUP_COUNT = {len(groups)};",
          "}  // namespace greylamp::content", ""]

    # --- tables
    d = ["// Made by scripts/content.py from content/: do not edit.", '#include "content/content_data.h"', "",
         '#include "core/flags.h"', "", "namespace greylamp::content {", "namespace {", ""]
    ph_pool, conds, paras, items = [], [], [], []

    def cond_span(s):
        if not s:
            return "{}"
        terms = parse_condition(c, s)
        start = len(conds)
        for kind, neg, fl, key, op, val in terms:
            flag_ref = f"flag::{fl}" if fl else "std::nullopt"
            if kind == "Trust":
                key_out = cpp_str(key)
            else:
                key_out = cpp_str(key)
            if kind == "Item":
                key_out = cpp_str(next(t.value for t in c.texts if t.path == ("items", key, "key")))
            conds.append(f"  Condition{{CondKind::{kind}, {'true' if neg else 'false'}, {flag_ref}, {key_out}, "
                         f"CondOp::{OPS[op]}, {val}}},")
        return f"{{CONDITIONS.data() + {start}, {len(terms)}}}"

    # The conditions and placeholders are the same in every language; each language has its
    # own texts, entries and paragraphs. Conditions are made once, with the Chinese tables.
    def language_rows(tr, suffix):
        def t(ident, text):
            return tr.get(ident, text) if tr is not None and text else text
        names = sp if tr is None else {k: tr.get(f"speakers.{k}.key", v) for k, v in sp.items()}
        rows = []
        for t_ in texts:
            ph = placeholders(t_.value)
            start = ph_start[t_.path]
            rows.append(f"  {{{cpp_str('.'.join(t_.path))}, {cpp_str(t('.'.join(t_.path), t_.value))}, "
                        f"{{PLACEHOLDERS.data() + {start}, {len(ph)}}}, {'true' if t_.exact else 'false'}}},")
        list_rows, item_rows, para_rows = [], [], []
        for l in lists:
            start = len(item_rows)
            base = ".".join(l.path)
            for i, it in enumerate(l.items):
                ident = f"{base}[{i}]"
                pstart = len(para_rows)
                for k, p in enumerate(it.paras):
                    para_rows.append(f"  {{{cpp_str(t(f'{ident}.p{k}', p.text))}, {cond_spans[(ident, k)]}}},")
                name = names.get(it.who, "")
                item_rows.append(f"  {{{cpp_str(t(ident + '.title', it.title))}, {cpp_str(it.who)}, {cpp_str(name)}, "
                                 f"{cpp_str(it.mood)}, {cond_spans[(ident, None)]}, {cpp_str(t(ident, it.text))}, "
                                 f"{{PARAGRAPHS{suffix}.data() + {pstart}, {len(it.paras)}}}}},")
            list_rows.append(f"  {{{cpp_str(base)}, {{ITEMS{suffix}.data() + {start}, {len(l.items)}}}}},")
        return rows, list_rows, item_rows, para_rows

    ph_start = {}
    for t_ in texts:
        ph_start[t_.path] = len(ph_pool)
        ph_pool.extend(placeholders(t_.value))
    cond_spans = {}
    for l in lists:
        base = ".".join(l.path)
        for i, it in enumerate(l.items):
            ident = f"{base}[{i}]"
            for k, p in enumerate(it.paras):
                cond_spans[(ident, k)] = cond_span(p.when)
            cond_spans[(ident, None)] = cond_span(it.when)
    languages = [("zh", None)] + sorted(translations.items())
    made = {lang: language_rows(tr, "_" + lang.upper()) for lang, tr in languages}
    group_rows = [f"  {{{cpp_str('.'.join(g))}}}," for g in groups]

    def arr(typ, name, rows):
        n = len(rows)
        if n == 0:
            return [f"constexpr std::array<{typ}, 0> {name}{{}};", ""]
        return [f"constexpr std::array<{typ}, {n}> {name}{{{{"] + rows + ["}};", ""]

    d += arr("std::string_view", "PLACEHOLDERS", [f"  {cpp_str(p)}," for p in ph_pool])
    d += arr("Condition", "CONDITIONS", conds)
    for lang, _ in languages:
        rows, list_rows, item_rows, para_rows = made[lang]
        sfx = "_" + lang.upper()
        d += arr("Paragraph", "PARAGRAPHS" + sfx, para_rows)
        d += arr("ListItem", "ITEMS" + sfx, item_rows)
        d += arr("TextEntry", "TEXTS" + sfx, rows)
        d += arr("ListEntry", "LISTS" + sfx, list_rows)
    d += ["}  // namespace", ""]
    d += arr("GroupEntry", "GROUPS", group_rows)
    # Every language the build has, in the Language enum's order; one it lacks reads Chinese.
    known = [lang for lang, _ in languages]
    def pick(kind):
        cases = " ".join(f"case Language::{l.capitalize()}: return {kind}_{l.upper()};" for l in known)
        return cases
    d += ["std::span<const TextEntry> text_table() {",
          f"  switch (language()) {{ {pick('TEXTS')} default: return TEXTS_ZH; }}", "}",
          "std::span<const ListEntry> list_table() {",
          f"  switch (language()) {{ {pick('LISTS')} default: return LISTS_ZH; }}", "}",
          "std::span<const GroupEntry> group_table() { return GROUPS; }",
          "std::span<const TextEntry> text_table(Language in) {",
          f"  switch (in) {{ {pick('TEXTS')} default: return TEXTS_ZH; }}", "}",
          f"bool has_language(Language in) {{ switch (in) {{ {' '.join(f'case Language::{l.capitalize()}:' for l in known)} return true; default: return false; }} }}",
          "", "}  // namespace greylamp::content", ""]
    d[1] = '#include "content/content.h"'

    os.makedirs(os.path.join(out_dir, "content"), exist_ok=True)
    write_if_changed(os.path.join(out_dir, "content", "content_ids.h"), "\n".join(h))
    write_if_changed(os.path.join(out_dir, "content", "content_data.cpp"), "\n".join(d))


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


# ---------------------------------------------------------------------------------------
# What the code uses, and the continuity rules.


def read_code(dirs):
    code = []
    for d in dirs:
        for root, _, fs in os.walk(d):
            if "fixtures" in root.split(os.sep):
                continue  # the content tool's own test fixtures, not the game's code
            for f in sorted(fs):
                if f.endswith((".cpp", ".h", ".hpp", ".cc")):
                    p = os.path.join(root, f)
                    with open(p, encoding="utf-8", errors="replace") as fh:
                        code.append((p, fh.read()))
    return code


def strip_comments(src):
    # newlines kept, so a position still tells its line
    return re.sub(r"//[^\n]*|/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), src, flags=re.S)


REF_RE = re.compile(r"\btx::((?:[a-z][a-z0-9_]*::)*(?:[a-z][a-z0-9_]*|_))")


def known_paths(c):
    known = {t.path for t in c.texts} | {l.path for l in c.lists} | set(c.groups)
    return known | {g[:k] for g in known for k in range(1, len(g))}


def check_names(c, code, refusals):
    """Every tx:: name the code uses is an entry of content/: said with the code's file and line
    before the compiler says it less clearly."""
    known = known_paths(c)
    for p, src in code:
        s = strip_comments(src)
        for m in REF_RE.finditer(s):
            parts = tuple(m.group(1).split("::"))
            path = parts[:-1] if parts[-1] == "_" else parts
            if path not in known:
                line = s.count("\n", 0, m.start()) + 1
                refusals.add(os.path.relpath(p, c.base), line, ".".join(path),
                             "the code names an entry content/ does not have")


def check_usage(c, code, refusals):
    used = set()
    fills = []  # (path, names, file)
    check_names(c, code, refusals)
    for p, src in code:
        s = strip_comments(src)
        for m in REF_RE.finditer(s):
            parts = tuple(m.group(1).split("::"))
            used.add(parts)
        for m in re.finditer(r"\bfill\(\s*tx::((?:[a-z][a-z0-9_]*::)*[a-z][a-z0-9_]*)", s):
            depth, i = 1, m.end()
            # the call's own arguments, up to its closing parenthesis
            start = s.index("(", m.start()) + 1
            i = start
            depth = 1
            while i < len(s) and depth:
                if s[i] == "(":
                    depth += 1
                elif s[i] == ")":
                    depth -= 1
                i += 1
            args = s[start:i - 1]
            names = set(re.findall(r"\{\s*\"([a-z][a-z0-9_]*)\"\s*,", args))
            fills.append((tuple(m.group(1).split("::")), names, p))
    group_used = {u[:-1] for u in used if u and u[-1] == "_"}

    # A speaker's name is read by every line that names the speaker.
    for l in c.lists:
        for it in l.items:
            if it.who:
                used.add(("speakers", it.who, "key"))

    def is_used(path):
        if path in used:
            return True
        return any(path[:k] in group_used for k in range(1, len(path) + 1))

    for t in c.texts:
        if not is_used(t.path):
            refusals.add(t.file, t.line, ".".join(t.path), "no code uses this entry")
    for l in c.lists:
        if not is_used(l.path):
            refusals.add(l.file, l.line, ".".join(l.path), "no code uses this entry")
    by_path = {t.path: t for t in c.texts}
    filled = {}
    for path, names, p in fills:
        t = by_path.get(path)
        if not t:
            continue
        filled.setdefault(path, []).append(names)
        want = set(placeholders(t.value))
        if names != want:
            refusals.add(t.file, t.line, ".".join(path),
                         f"{os.path.relpath(p, c.base)} fills {{{', '.join(sorted(names)) or ''}}} but the text has "
                         f"{{{', '.join(sorted(want))}}}")
    for t in c.texts:
        if placeholders(t.value) and t.path not in filled and not any(
                t.path[:k] in group_used for k in range(1, len(t.path))):
            refusals.add(t.file, t.line, ".".join(t.path),
                         f"placeholder {{{placeholders(t.value)[0]}}} is never filled by the code")


def check_continuity(c, refusals, lang="zh", texts=None):
    """The world's fixed facts over every text: the Chinese ones, or with `texts` given, a
    translation's in `lang` against the rules written for that language."""
    rules = c.continuity.get("rule", [])
    loc = getattr(c, "meta_locators", {}).get("continuity.toml")
    texts = list(c.all_texts()) if texts is None else texts
    for n, r in enumerate(rules):
        if r.get("lang", "zh") != lang:
            continue
        rid = r.get("id", f"rule {n + 1}")
        rline = loc.line(("rule", str(n))) if loc else 1
        try:
            pat = re.compile(r["forbid"]) if "forbid" in r else None
            req = re.compile(r["require"]) if "require" in r else None
            topic = re.compile(r["where"]) if "where" in r else None
        except (re.error, KeyError) as e:
            refusals.add(c.meta_names.get("continuity.toml", "continuity.toml"), rline, rid, f"bad rule: {e}")
            continue
        allowed = [re.compile(a) for a in r.get("allow_in", [])]
        only = [re.compile(a) for a in r.get("apply_to", [])]
        why = r.get("why", "")
        for file, line, ident, s, _ in texts:
            if any(a.search(ident) for a in allowed):
                continue
            if only and not any(a.search(ident) for a in only):
                continue
            if pat:
                m = pat.search(s)
                if m and (not topic or topic.search(s)):
                    refusals.add(file, line, ident, f"continuity '{rid}': “{m.group(0)}” — {why}")
            if req and topic and topic.search(s) and not req.search(s):
                refusals.add(file, line, ident, f"continuity '{rid}': “{topic.search(s).group(0)}” without "
                             f"the fixed form — {why}")


# ---------------------------------------------------------------------------------------
# The read-through: every text, in play order.


def readable(value):
    """A text as a reader of Markdown sees it: bold stays bold, a colour (the uncanny, a loss, a
    record) is set in italics, centring and sizes drop away, a line break stays one."""
    value = value.replace("[b]", "**").replace("[/b]", "**")
    value = re.sub(r"\[color=#[0-9a-fA-F]{6}\]", "*", value).replace("[/color]", "*")
    value = re.sub(r"\[/?center\]|\[font_size=\d+\]|\[/font_size\]", "", value)
    return value.replace("\n", "  \n")


def read_through(c, out, tr=None, lang="zh"):
    """The draft; with a translation `tr` (msgctxt -> text) every text in that language, an
    entry the translation lacks shown in Chinese and marked so."""
    order = c.read_through.get("section", [])
    sp = speakers(c)
    if tr is not None:
        sp = {k: tr.get(f"speakers.{k}.key", v) for k, v in sp.items()}

    def t(ident, text):
        if tr is None or not text:
            return text
        return tr[ident] if ident in tr else f"⟦untranslated⟧ {text}"
    entries = [(t.path, "text", t) for t in c.texts] + [(l.path, "list", l) for l in c.lists]
    # within a part, as the writer laid the files out
    entries.sort(key=lambda e: (e[2].file, e[2].line))
    shown = set()
    md = ["# 灰灯夜行 · 通读稿" if tr is None else f"# Greylamp · read-through ({lang})", "",
          "The whole story in play order, made from content/ by `make read-through`. "
          "A condition is shown as ⟨when …⟩, a value the game fills in as {name}. "
          "Each heading is the entry's id in content/.", ""]
    state = {"group": None}

    def heading(group):
        if group == state["group"]:
            return
        state["group"] = group
        md.append(f"#### {' · '.join(group)}")
        md.append("")

    lines_of = readable

    def render(e):
        path, kind, obj = e
        heading(path[:-1])
        field = path[-1]
        if kind == "text":
            mark = " ⟦exact⟧" if obj.exact else ""
            value = t(".".join(path), obj.value)
            if "\n" in value:
                md.append(f"*{field}*{mark}")
                md.append("")
                md.append(lines_of(value))
            else:
                md.append(f"*{field}*{mark} — {lines_of(value)}")
            md.append("")
            return
        md.append(f"*{field}*")
        md.append("")
        base = ".".join(path)
        for i, it in enumerate(obj.items):
            ident = f"{base}[{i}]"
            when = f"⟨when {it.when}⟩ " if it.when else ""
            if it.title:
                md.append(f"**{t(ident + '.title', it.title)}** {when}".rstrip())
                md.append("")
                when = ""
            if it.who:
                said = "：" if tr is None else ": "
                mood = f"（{it.mood}）" if tr is None else f" ({it.mood})"
                md.append(f"> {when}**{sp.get(it.who, it.who)}**{mood}{said}{lines_of(t(ident, it.text))}")
                md.append("")
            else:
                body = t(ident, it.text) or "\n\n".join(
                    (f"⟨when {p.when}⟩ " if p.when else "") + t(f"{ident}.p{k}", p.text)
                    for k, p in enumerate(it.paras))
                md.append(when + lines_of(body))
                md.append("")
                if len(obj.items) > 1:
                    md.append("· · ·")  # one page, variant or line of a list from the next
                    md.append("")
        md.append("")

    for sec in order:
        # A section's heading in the draft's language where the order file gives one.
        suffix = "" if tr is None else f"_{lang}"
        md.append(f"## {sec.get('title' + suffix, sec.get('title', ''))}")
        md.append("")
        intro = sec.get("intro" + suffix, sec.get("intro"))
        if intro:
            md.append(intro)
            md.append("")
        state["group"] = None
        for p in sec.get("include", []):
            for e in entries:
                ident = ".".join(e[0])
                if ident not in shown and (ident == p or ident.startswith(p + ".")):
                    shown.add(ident)
                    render(e)
    rest = [e for e in entries if ".".join(e[0]) not in shown]
    if rest:
        md.append("## 其余文字" if tr is None else "## The other texts")
        md.append("")
        state["group"] = None
        for e in rest:
            render(e)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(md) + "\n")


def po_str(s):
    """A gettext string literal, split at its line breaks as translators' tools show it."""
    esc = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    lines = esc.split("\n")
    if len(lines) == 1:
        return f'"{lines[0]}"'
    parts = [l + "\\n" for l in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    return '""\n' + "\n".join(f'"{p}"' for p in parts)


def catalogue_entries(c):
    """(file, line, context, text, exact, note) for every text a translation gives anew: each
    id once, each paragraph of a list entry apart. Speaker ids, moods and conditions are the
    game's own names and stay as they are."""
    for t in sorted(c.texts, key=lambda t: (t.file, t.line)):
        note = "a name the save file keeps: translate it as the name the player reads" if t.is_key else ""
        yield t.file, t.line, ".".join(t.path), t.value, t.exact, note
    for l in sorted(c.lists, key=lambda l: (l.file, l.line)):
        base = ".".join(l.path)
        for i, it in enumerate(l.items):
            ident = f"{base}[{i}]"
            who = f"spoken by {it.who}" if it.who else ""
            if it.title:
                yield l.file, it.line, ident + ".title", it.title, it.exact, ""
            if it.text:
                yield l.file, it.line, ident, it.text, it.exact, who
            for k, para in enumerate(it.paras):
                yield l.file, para.line, f"{ident}.p{k}", para.text, it.exact, ""


def read_po(path, refusals):
    """msgctxt -> msgstr of a gettext catalogue: the filled, non-fuzzy entries."""
    entries, cur, key, fuzzy = {}, {}, None, False
    rel = os.path.relpath(path)

    def unquote(lit, line_no):
        try:
            return ast.literal_eval(lit)
        except (ValueError, SyntaxError):
            refusals.add(rel, line_no, "-", f"not a gettext string: {lit}")
            return ""

    def flush():
        nonlocal cur, fuzzy
        if cur.get("msgid") and cur.get("msgstr") and not fuzzy:
            entries[cur.get("msgctxt", "")] = (cur["msgstr"], cur["line"], cur["msgid"])
        cur, fuzzy = {}, False

    with open(path, encoding="utf-8") as fh:
        lines = fh.read().split("\n")
    for n, raw in enumerate(lines, 1):
        line = raw.strip()
        if not line:
            flush()
            key = None
        elif line.startswith("#,"):
            fuzzy = fuzzy or "fuzzy" in line
        elif line.startswith("#"):
            continue
        elif m := re.match(r'(msgctxt|msgid|msgstr)\s+(".*")$', line):
            key = m.group(1)
            cur.setdefault("line", n)
            cur[key] = unquote(m.group(2), n)
        elif line.startswith('"') and key:
            cur[key] += unquote(line, n)
    flush()
    return entries


def read_po_header(path):
    """The catalogue's language, from its header's Language field."""
    with open(path, encoding="utf-8") as fh:
        m = re.search(r'^"Language: *([\w-]+)\\n"', fh.read(4096), re.M)
    return m.group(1) if m else None


CJK = re.compile(r"[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]")
TAG = re.compile(r"\[(/?)(b|center|color|font_size)(=[^\]]*)?\]")


def check_translation(c, po_path, refusals):
    """A translation must say what the Chinese says in the same frame: the same placeholders,
    the same markup, well formed, none of it Chinese. What it lacks falls back to the Chinese
    and is told, not refused. Returns (translated, missing ids)."""
    tr = read_po(po_path, refusals)
    rel = os.path.relpath(po_path)
    known = {}
    missing = []
    for file, line, ctx, text, exact, note in catalogue_entries(c):
        known[ctx] = text
        if ctx not in tr:
            missing.append(ctx)
            continue
        dst, at, src = tr[ctx]
        if src != text:
            missing.append(ctx)  # made from an older Chinese text: msgmerge marks it fuzzy
            continue
        if sorted(placeholders(text)) != sorted(placeholders(dst)):
            refusals.add(rel, at, ctx, f"placeholders {sorted(placeholders(dst))} where the text has {sorted(placeholders(text))}")
        if sorted(m.group(0) for m in TAG.finditer(text)) != sorted(m.group(0) for m in TAG.finditer(dst)):
            refusals.add(rel, at, ctx, "markup tags differ from the text's")
        problem = check_markup(dst)
        if problem:
            refusals.add(rel, at, ctx, problem)
        if CJK.search(dst):
            refusals.add(rel, at, ctx, f"Chinese left in the translation: {''.join(CJK.findall(dst))[:12]}")
    for ctx, (dst, at, src) in tr.items():
        if ctx and ctx not in known:
            refusals.add(rel, at, ctx, "no such text in content/ (renamed or removed: run msgmerge)")
    lang = (re.search(r"^Language: *([\w-]+)", tr.get("", ("", 0, ""))[0], re.M) or [None, None])[1]
    header = read_po_header(po_path)
    lang = header or lang
    if lang:
        check_continuity(c, refusals, lang, [(rel, at, ctx, dst, False) for ctx, (dst, at, src) in tr.items()
                                             if ctx in known and known[ctx] == src])
    return {ctx: v[0] for ctx, v in tr.items() if ctx in known and known[ctx] == v[2]}, missing


def write_catalogue(c, out):
    """The gettext template: msgctxt is the content id, msgid the Chinese text."""
    head = ['# The words of 灰灯夜行, for translation. Made by scripts/content.py from content/:',
            '# do not edit; translate into po/LANG.po (msgmerge keeps a translation up to date).',
            'msgid ""', 'msgstr ""', '"Project-Id-Version: greylamp\\n"', '"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n"',
            '"Last-Translator: \\n"', '"Language-Team: \\n"', '"Language: \\n"', '"MIME-Version: 1.0\\n"',
            '"Content-Type: text/plain; charset=UTF-8\\n"', '"Content-Transfer-Encoding: 8bit\\n"', '']
    body = []
    for file, line, ctx, text, exact, note in catalogue_entries(c):
        if note:
            body.append(f"#. {note}")
        if exact:
            body.append("#. the design's own words: keep their sense and their weight exactly")
        body.append(f"#: {file}:{line}")
        if placeholders(text):
            body.append("#, python-brace-format")
        body += [f"msgctxt {po_str(ctx)}", f"msgid {po_str(text)}", 'msgstr ""', ""]
    pathlib.Path(out).parent.mkdir(parents=True, exist_ok=True)
    pathlib.Path(out).write_text("\n".join(head + body), encoding="utf-8")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("command", choices=["gen", "check", "read-through", "catalogue", "check-translation"])
    ap.add_argument("content")
    ap.add_argument("out", nargs="?")
    ap.add_argument("--flags")
    ap.add_argument("--code", nargs="*", default=[])
    ap.add_argument("--no-continuity", action="store_true")
    ap.add_argument("--no-usage", action="store_true", help="only the continuity rules")
    ap.add_argument("--po", help="a translation (gettext catalogue) to read the texts from")
    ap.add_argument("--po-lang", action="append", help="with gen: LANG=CATALOGUE, tables in that language too")
    ap.add_argument("--lang", default="zh")
    a = ap.parse_args()
    refusals = Refusals()
    c = load(a.content, a.flags, refusals)
    validate(c, refusals)
    refusals.done()
    if a.command == "gen":
        if a.code:
            check_names(c, read_code(a.code), refusals)
            refusals.done()
        translations = {}
        for pairing in a.po_lang or []:
            lang, _, path = pairing.partition("=")
            tr, missing = check_translation(c, path, refusals)
            refusals.done()
            translations[lang] = tr
            if missing:
                print(f"content: {lang}: {len(missing)} text(s) not translated, shown in Chinese "
                      f"(first: {missing[0]})")
        generate(c, a.out, translations)
    elif a.command == "check":
        if not a.no_usage:
            check_usage(c, read_code(a.code), refusals)
        if not a.no_continuity:
            check_continuity(c, refusals)
        refusals.done()
        print(f"content: {len(c.texts)} texts, {len(c.lists)} lists in {len(c.files)} files"
              + ("" if a.no_usage else ", every entry used and every placeholder filled")
              + ("" if a.no_continuity else f", {sum(1 for r in c.continuity.get('rule', []) if r.get('lang', 'zh') == 'zh')} continuity rules hold"))
    elif a.command == "catalogue":
        write_catalogue(c, a.out)
        print(f"wrote {a.out}")
    elif a.command == "check-translation":
        tr, missing = check_translation(c, a.po, refusals)
        refusals.done()
        for ctx in missing[:20]:
            print(f"{os.path.relpath(a.po)}: {ctx}: not translated yet; the Chinese is shown")
        if len(missing) > 20:
            print(f"… and {len(missing) - 20} more")
        print(f"{os.path.relpath(a.po)}: {len(tr)} texts translated, {len(missing)} shown in Chinese")
    else:
        tr = None
        if a.po:
            tr, missing = check_translation(c, a.po, refusals)
            refusals.done()
        read_through(c, a.out, tr, a.lang)
        print(f"wrote {a.out}")


if __name__ == "__main__":
    main()
