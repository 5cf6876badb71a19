#include <gtest/gtest.h>

#include <random>

#include "screens/markup.h"

using namespace greylamp;

TEST(Markup, ParsesTheFourTagsIntoStyledSpans) {
  const auto spans =
      parse_markup("平常[b]粗体[color=#9d3e43]红[/color][/b][center][font_size=24]大[/font_size][/center]");
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(spans[0], (Span{"平常", false, false, std::nullopt, std::nullopt}));
  EXPECT_EQ(spans[1], (Span{"粗体", true, false, std::nullopt, std::nullopt}));
  EXPECT_EQ(spans[2], (Span{"红", true, false, "#9d3e43", std::nullopt}));
  EXPECT_EQ(spans[3], (Span{"大", false, true, std::nullopt, 24}));
}

TEST(Markup, NestedColoursRestoreTheOuterOne) {
  const auto spans = parse_markup("[color=#111111]a[color=#222222]b[/color]c[/color]");
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].color, "#111111");
  EXPECT_EQ(spans[1].color, "#222222");
  EXPECT_EQ(spans[2].color, "#111111");
}

TEST(Markup, MalformedTagsAreShownAsText) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"[i]斜[/i]", "[i]斜[/i]"},
      {"[color=red]字[/color]", "[color=red]字[/color]"},
      {"[color=#12345]字", "[color=#12345]字"},
      {"[font_size=]字", "[font_size=]字"},
      {"[font_size=0]字", "[font_size=0]字"},
      {"[b 没有收尾", "[b 没有收尾"},
      {"多余的[/b]收尾", "多余的[/b]收尾"},
      {"[规则] 不要说出真名", "[规则] 不要说出真名"},
      {"[]", "[]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plain_text(c.text), c.shown) << c.text;
    EXPECT_EQ(visible_count(c.text), utf8_length(c.shown)) << c.text;
  }
}

TEST(Markup, AnUnclosedTagStylesToTheEnd) {
  const auto spans = parse_markup("前[b]后");
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_TRUE(spans[1].bold);
}

TEST(Markup, VisibleCountNeverCountsTags) {
  EXPECT_EQ(visible_count(""), 0u);
  EXPECT_EQ(visible_count("[b][/b]"), 0u);
  EXPECT_EQ(visible_count("[b]第一天，07:00[/b]\n你醒来。"), 14u);
  EXPECT_EQ(visible_count("[color=#65785f]恢复[/color]ok"), 4u);
}

TEST(Markup, CutKeepsTagsAndWholeCharacters) {
  const std::string text = "[b]灰灯[/b][color=#9d3e43]夜行[/color]";
  EXPECT_EQ(cut_visible(text, 0), "[b]");
  EXPECT_EQ(cut_visible(text, 1), "[b]灰");
  EXPECT_EQ(cut_visible(text, 2), "[b]灰灯");
  EXPECT_EQ(cut_visible(text, 3), "[b]灰灯[/b][color=#9d3e43]夜");
  EXPECT_EQ(cut_visible(text, 4), text);
  EXPECT_EQ(cut_visible(text, 99), text);
  for (std::size_t n = 0; n <= 4; ++n) EXPECT_EQ(visible_count(cut_visible(text, n)), n);
}

TEST(Markup, LiteralTextCannotOpenATag) {
  const std::string hostile = "[b]名字[/b][color=#ff0000]";
  const std::string shown = markup_literal(hostile);
  for (const auto& span : parse_markup(shown)) {
    EXPECT_FALSE(span.bold);
    EXPECT_FALSE(span.color.has_value());
  }
}

TEST(Markup, ReadsAlikeWhereverTheTextFallsInMemory) {
  // Whole characters are read several bytes at a time and broken ones one by one, so each
  // case is shifted across those boundaries by a prefix of plain letters.
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"灰灯[b]夜行[/b]🌙", "灰灯夜行🌙"},
      {"\xe4[b]\xb8\xad字[/b]", "\xe4[b]\xb8\xad字[/b]"},  // the tag is inside a character
      {"a\xf0\x9f[b]x[/b]", "a\xf0\x9f[b]x[/b]"},          // so is this one
      {"\xbf[b]y[/b]", "\xbfy"},                            // a stray byte is a character of its own
      {"字[center]\xe5\xad", "字\xe5\xad"},                 // cut short by the end
      {"一二三四五六七八九十[color=#aabbcc]红[/color]", "一二三四五六七八九十红"},
      // Characters cut short by an ordinary byte, which they take in: "x" is not counted.
      {"\xf0\x9f\x8cx 0123456789", "\xf0\x9f\x8cx 0123456789"},
      {"\xe4\xb8x 0123456789", "\xe4\xb8x 0123456789"},
  };
  for (const auto& c : cases) {
    for (std::size_t shift = 0; shift < 16; ++shift) {
      const std::string text = std::string(shift, 'a') + c.text;
      const std::string shown = std::string(shift, 'a') + c.shown;
      EXPECT_EQ(plain_text(text), shown) << shift << ": " << c.text;
      EXPECT_EQ(visible_count(text), utf8_length(shown)) << shift << ": " << c.text;
      EXPECT_EQ(cut_visible(text, utf8_length(shown)), text) << shift << ": " << c.text;
    }
  }
}

TEST(Markup, CountsAsCharactersAreSteppedInTextsOfEveryShape) {
  // Long runs are read sixteen and eight bytes at a time, and a text of no tag (there is no
  // ']') counts as its characters are stepped one by one: well formed or not, broken at any
  // byte, a '[' anywhere.
  const unsigned char bytes[] = {'a', ' ', '\n', '[', 0x80, 0x9F, 0xBF, 0xC3, 0xDF, 0xE4, 0xEF, 0xF0, 0xF4, 0xF7, 0xF8, 0xFF};
  const std::string words[] = {"灰灯夜行", "纸人工坊的红漆", "🌙", "ok"};
  std::mt19937 dice(7);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    const std::size_t length = dice() % 200;
    const bool mostly_words = n % 2 == 0;
    while (text.size() < length) {
      if (mostly_words && dice() % 8 != 0) text += words[dice() % std::size(words)];
      else text += char(bytes[dice() % std::size(bytes)]);
    }
    const std::string shifted = std::string(dice() % 16, 'a') + text;
    EXPECT_EQ(visible_count(shifted), utf8_length(shifted)) << n;
  }
}
