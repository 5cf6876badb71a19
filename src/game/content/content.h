#pragma once
// The game's words, read from the tables that scripts/content.py makes out of content/.
// Code names a text by its tx:: constant; a text with {placeholders} is read through fill(),
// which takes the numbers from the row the rule reads. Conditions on a list entry or a
// paragraph (a flag, an item, a trust, a stat) are tested against the run here, so a page can
// follow what the run already did.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "content/content_ids.h"
#include "content/content_types.h"
#include "core/flags.h"

namespace greylamp {
struct RunState;
}

namespace greylamp::content {

enum class CondKind : std::uint8_t { Flag, FlagNumber, FlagText, Item, Trust, Stat, Difficulty, Day };
enum class CondOp : std::uint8_t { Ge, Gt, Le, Lt, Eq, Ne };

// One term of a `when`: every term of an entry must hold.
struct Condition {
  CondKind kind;
  bool negate;
  std::optional<FlagKey> flag;
  std::string_view key;  // item name, companion id, stat id, difficulty or the flag's text
  CondOp op;
  int value;
};

struct Paragraph {
  std::string_view text;
  std::span<const Condition> when;
};

struct ListItem {
  std::string_view title;
  std::string_view who;       // speaker id (speakers.toml), empty for narration
  std::string_view speaker;   // the speaker's name as the dialogue shows it
  std::string_view mood;
  std::span<const Condition> when;
  std::string_view text;      // empty when the entry is made of paragraphs
  std::span<const Paragraph> paragraphs;
};

struct TextEntry {
  std::string_view path;
  std::string_view text;
  std::span<const std::string_view> placeholders;
  bool exact;  // quoted by the design word for word
};

struct ListEntry {
  std::string_view path;
  std::span<const ListItem> items;
};

struct GroupEntry {
  std::string_view path;
};

// The languages the game's words come in. Chinese is the game's own; another is read from its
// catalogue (po/LANG.po) at build time, a text it lacks shown in Chinese.
enum class Language : std::uint8_t { Zh, En };
// The language every text is read in from now on, for the whole program (as a locale is).
void set_language(Language language);
Language language();
// "zh" / "en", as the settings file and the driver name them.
std::string_view language_name(Language language);
std::optional<Language> language_named(std::string_view name);
// Whether the build has this language's tables.
bool has_language(Language language);

// The generated tables, sorted by path, in the current language (the groups have none).
std::span<const TextEntry> text_table();
std::span<const ListEntry> list_table();
std::span<const GroupEntry> group_table();
std::span<const TextEntry> text_table(Language language);

// A name the save file keeps (a `key` entry: an item, a place, a stat…) as the player reads it
// in the current language; a name that is no key of content/ is shown as it is.
std::string_view shown(std::string_view key);

// A value for a placeholder: fill(tx::…, {{"coins", 30}, {"name", plan.name}}).
struct Arg {
  std::string_view name;
  std::string value;
  Arg(std::string_view n, std::string_view v) : name(n), value(v) {}
  Arg(std::string_view n, const char* v) : name(n), value(v) {}
  Arg(std::string_view n, const std::string& v) : name(n), value(v) {}
  Arg(std::string_view n, int v) : name(n), value(std::to_string(v)) {}
  Arg(std::string_view n, long v) : name(n), value(std::to_string(v)) {}
  Arg(std::string_view n, long long v) : name(n), value(std::to_string(v)) {}
};

std::string_view text(TextId id);
const TextEntry& entry(TextId id);
std::string fill(TextId id, std::initializer_list<Arg> args);
// For a list entry's text, which has no id of its own to check against.
std::string fill(std::string_view text, std::initializer_list<Arg> args);

std::span<const ListItem> list(ListId id);
std::string_view path_of(ListId id);
bool holds(std::span<const Condition> when, const RunState& run);
inline bool holds(const ListItem& item, const RunState& run) { return holds(item.when, run); }
// The entry's text with the paragraphs whose condition holds, joined by a blank line.
std::string item_text(const ListItem& item, const RunState& run);
// The entries whose condition holds, in order.
std::vector<const ListItem*> holding(ListId id, const RunState& run);
// The first entry whose condition holds (a variant), or null.
const ListItem* first_holding(ListId id, const RunState& run);
// item_text of first_holding, or "" when none holds.
std::string pick(ListId id, const RunState& run);

// Lookups for a row keyed at run time (a plan id from a save): the entry under a group by its
// path below the group ("tunnel.title"). nullopt when there is none; the tests walk every row.
std::optional<TextId> find_text(GroupId group, std::string_view below);
std::optional<ListId> find_list(GroupId group, std::string_view below);
std::string_view path_of(GroupId id);

}  // namespace greylamp::content

// A text id formats as its text, so a table's row can go straight into a format string.
template <>
struct fmt::formatter<greylamp::content::TextId> : fmt::formatter<std::string_view> {
  template <typename Context>
  auto format(greylamp::content::TextId id, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(greylamp::content::text(id), ctx);
  }
};
