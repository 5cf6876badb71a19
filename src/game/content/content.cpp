/*
 * Turns ids into the game's words in the current language and decides which list entries apply to
 * a run. An id is a row number in a generated table: fixed texts are read by it directly, and
 * texts with placeholders also pass through substitute, which puts the values in. List entries are
 * filtered by their conditions through holds, on which the picking functions rest. Lookups by a
 * path made at run time use binary search, so they depend on the tables being sorted by path.
 */
#include "content/content.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "core/run_state.h"

namespace greylamp::content {

namespace {

// A text read without its numbers, or filled with the wrong ones, is a fault in the code,
// never in a player's run: strict checks (tests, debug builds) throw; a release game shows
// what it has and says so once on standard error.
void fault(const std::string& message) {
  if (strict_flag_checks()) throw std::logic_error(message);
  // One flag serves every message, so after the first fault later ones are silent too, even about
  // other texts.
  static bool said = false;
  if (!said) std::fprintf(stderr, "greylamp: %s\n", message.c_str());
  said = true;
}

// Works in long long so that a flag's number is not narrowed before it is compared with a
// condition's int.
bool compare(long long a, CondOp op, long long b) {
  switch (op) {
    case CondOp::Ge: return a >= b;
    case CondOp::Gt: return a > b;
    case CondOp::Le: return a <= b;
    case CondOp::Lt: return a < b;
    case CondOp::Eq: return a == b;
    case CondOp::Ne: return a != b;
  }
  return false;
}

std::optional<Stat> stat_of(std::string_view key) {
  static constexpr std::pair<std::string_view, Stat> STAT_IDS[] = {
      {"stamina", Stat::Stamina}, {"satiety", Stat::Satiety},     {"yang", Stat::Yang},
      {"sanity", Stat::Sanity},   {"pollution", Stat::Pollution}, {"skill", Stat::Skill},
      {"suspicion", Stat::Suspicion}};
  for (const auto& [k, s] : STAT_IDS)
    if (k == key) return s;
  return std::nullopt;
}

std::optional<Companion> companion_of(std::string_view key) {
  if (key == "xiaoman") return Companion::Xiaoman;
  if (key == "laochen") return Companion::Laochen;
  if (key == "ayu") return Companion::Ayu;
  return std::nullopt;
}

// Tests the term without its negation, which holds applies afterwards. A missing flag or an
// unknown companion or stat name makes the term false, so the negated form of such a term holds.
bool term_holds(const Condition& c, const RunState& run) {
  switch (c.kind) {
    case CondKind::Flag: return c.flag && run.flag_bool(*c.flag);
    case CondKind::FlagNumber: return c.flag && compare(run.flag_int(*c.flag), c.op, c.value);
    case CondKind::FlagText: return c.flag && run.flag_text(*c.flag) == c.key;
    case CondKind::Item: return std::find(run.items.begin(), run.items.end(), c.key) != run.items.end();
    case CondKind::Trust: {
      const auto who = companion_of(c.key);
      return who && compare(run.trust_of(*who), c.op, c.value);
    }
    case CondKind::Stat: {
      const auto s = stat_of(c.key);
      return s && compare(run.stat(*s), c.op, c.value);
    }
    case CondKind::Difficulty: return run.difficulty == c.key;
    case CondKind::Day: return compare(run.day, c.op, c.value);
  }
  return false;
}

// Copies the text from left to right, replacing each {name}. For "Pay {coins} now" with coins 30
// it appends "Pay ", then "30", moves past the closing brace and appends the rest, " now".
// Inserted values are not scanned again, so braces inside a value stay as they are. An opening
// brace with no closing one ends the search, and the remainder is copied unchanged.
std::string substitute(std::string_view text, std::initializer_list<Arg> args, std::string_view what) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t at = 0;
  while (at < text.size()) {
    const auto open = text.find('{', at);
    if (open == std::string_view::npos) break;
    const auto close = text.find('}', open);
    if (close == std::string_view::npos) break;
    out.append(text.substr(at, open - at));
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const auto arg = std::find_if(args.begin(), args.end(), [&](const Arg& a) { return a.name == name; });
    if (arg != args.end()) {
      // A name the save file keeps (a place, an item, a difficulty) is read in the language.
      out += shown(arg->value);
    } else {
      // When the fault does not throw, the placeholder is kept with its braces, so the gap shows
      // in the text.
      fault(std::string(what) + ": nothing fills {" + std::string(name) + "}");
      out.append(text.substr(open, close - open + 1));
    }
    at = close + 1;
  }
  out.append(text.substr(std::min(at, text.size())));
  return out;
}

// Joins group and below with a dot, so "a" and "b.title" look up "a.b.title". lower_bound gives
// the first path not smaller than that, which may be a different one, hence the equality test. The
// row is returned as 16 bits, so a table must not outgrow that range.
template <typename Table>
std::optional<std::uint16_t> find_below(const Table& table, std::string_view group, std::string_view below) {
  std::string path(group);
  path += '.';
  path += below;
  const auto it = std::lower_bound(table.begin(), table.end(), path,
                                   [](const auto& e, const std::string& p) { return e.path < p; });
  if (it == table.end() || it->path != path) return std::nullopt;
  return std::uint16_t(it - table.begin());
}

}  // namespace

namespace {
Language current_language = Language::Zh;
}  // namespace

// A language the build has no tables for falls back to Chinese, so callers need not test
// has_language first.
void set_language(Language language) { current_language = has_language(language) ? language : Language::Zh; }
Language language() { return current_language; }

std::string_view language_name(Language language) { return language == Language::En ? "en" : "zh"; }
// The reverse of language_name. Any other name gives nullopt and leaves the choice of a default to
// the caller.
std::optional<Language> language_named(std::string_view name) {
  if (name == "zh") return Language::Zh;
  if (name == "en") return Language::En;
  return std::nullopt;
}

// Finds the row whose Chinese text is the key and returns the same row's text in the current
// language. An unknown key comes back as the very view passed in, so the result may point into the
// caller's own string and must not outlive it.
std::string_view shown(std::string_view key) {
  if (current_language == Language::Zh) return key;
  // The keys' Chinese, sorted once, each with its row: a name is looked up in log time.
  static const std::vector<std::pair<std::string_view, std::uint16_t>> keys = [] {
    std::vector<std::pair<std::string_view, std::uint16_t>> out;
    const auto zh = text_table(Language::Zh);
    for (std::size_t i = 0; i < zh.size(); ++i)
      if (zh[i].path.ends_with(".key")) out.emplace_back(zh[i].text, std::uint16_t(i));
    // A stable sort keeps entries with the same Chinese in table order, and lower_bound then lands
    // on the first of them, so the choice between duplicates is fixed.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  }();
  const auto it = std::lower_bound(keys.begin(), keys.end(), key,
                                   [](const auto& e, std::string_view k) { return e.first < k; });
  if (it == keys.end() || it->first != key) return key;
  // Row numbers come from the Chinese table, so this relies on every language's table having the
  // same rows in the same order.
  return text_table()[it->second].text;
}

// The index is used without a bounds test, so an id must come from the generated constants or from
// find_text.
const TextEntry& entry(TextId id) { return text_table()[id.index]; }

// For texts without placeholders. One that has them is reported, and if that does not throw, it is
// returned with its braces unfilled.
std::string_view text(TextId id) {
  const TextEntry& e = entry(id);
  if (!e.placeholders.empty()) fault(std::string(e.path) + " has placeholders: read it through fill()");
  return e.text;
}

std::string fill(TextId id, std::initializer_list<Arg> args) {
  const TextEntry& e = entry(id);
  // Catches arguments the text has no place for; substitute catches the opposite case, a
  // placeholder that no argument fills. Together they require the two sets of names to match.
  for (const Arg& a : args)
    if (std::find(e.placeholders.begin(), e.placeholders.end(), a.name) == e.placeholders.end())
      fault(std::string(e.path) + " has no placeholder {" + std::string(a.name) + "}");
  return substitute(e.text, args, e.path);
}

// There is no entry to compare with here, so an argument the text does not use goes unreported.
std::string fill(std::string_view text, std::initializer_list<Arg> args) {
  return substitute(text, args, "a list entry");
}

std::span<const ListItem> list(ListId id) { return list_table()[id.index].items; }
std::string_view path_of(ListId id) { return list_table()[id.index].path; }
std::string_view path_of(GroupId id) { return group_table()[id.index].path; }

// Terms are joined by "and", and an empty list holds, so an entry without conditions always
// applies.
bool holds(std::span<const Condition> when, const RunState& run) {
  return std::all_of(when.begin(), when.end(),
                     [&](const Condition& c) { return term_holds(c, run) != c.negate; });
}

// An entry with paragraphs ignores its own text. The blank line is added only once something has
// been written: if the first of three paragraphs fails, the result is the second, a blank line and
// the third. If all fail, the result is empty.
std::string item_text(const ListItem& item, const RunState& run) {
  if (item.paragraphs.empty()) return std::string(item.text);
  std::string out;
  for (const Paragraph& p : item.paragraphs) {
    if (!holds(p.when, run)) continue;
    if (!out.empty()) out += "\n\n";
    out += p.text;
  }
  return out;
}

// The pointers refer to the table's own entries, not to copies.
std::vector<const ListItem*> holding(ListId id, const RunState& run) {
  std::vector<const ListItem*> out;
  for (const ListItem& i : list(id))
    if (holds(i, run)) out.push_back(&i);
  return out;
}

// The order in the list decides, so an entry without conditions hides everything after it and
// belongs at the end.
const ListItem* first_holding(ListId id, const RunState& run) {
  for (const ListItem& i : list(id))
    if (holds(i, run)) return &i;
  return nullptr;
}

std::string pick(ListId id, const RunState& run) {
  const ListItem* i = first_holding(id, run);
  return i ? item_text(*i, run) : std::string();
}

// nullopt means that no row has exactly this path; a path that merely starts the same does not
// count.
std::optional<TextId> find_text(GroupId group, std::string_view below) {
  const auto at = find_below(text_table(), path_of(group), below);
  if (!at) return std::nullopt;
  return TextId{*at};
}

std::optional<ListId> find_list(GroupId group, std::string_view below) {
  const auto at = find_below(list_table(), path_of(group), below);
  if (!at) return std::nullopt;
  return ListId{*at};
}

}  // namespace greylamp::content
