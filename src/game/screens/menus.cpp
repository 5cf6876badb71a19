#include <fmt/format.h>

#include <algorithm>

#include "core/lists.h"
#include "game_controller.h"
#include "meta/endings.h"
#include "meta/growth.h"
#include "screens/info_pages.h"
#include "screens/label_text.h"

namespace greylamp {

namespace {

enum MenuButton : std::size_t {
  START, CONTINUE, ENDINGS, ARCHIVE, RELICS, GROWTH, TUTORIAL, PRIVACY, MENU_BUTTONS
};

}  // namespace

void GameController::build_main_menu() {
  MenuLayer& m = screen_.menu;
  m.emblem = "禁";
  m.title = "灰 灯 夜 行";
  m.subtitle = "十五日倒计时 · 灵异生存";
  m.tagline = std::string(MENU_TAGLINE);
  m.buttons.assign(MENU_BUTTONS, Button{});
  m.buttons[START] = {"开始新游戏", true, {}, Command::StartNewGame};
  m.buttons[CONTINUE] = {"继续上次进度", false, {}, Command::ContinueGame};
  m.buttons[ENDINGS] = {"", true, {}, Command::ShowEndingBook};
  m.buttons[ARCHIVE] = {"", true, {}, Command::ShowArchive};
  m.buttons[RELICS] = {"", true, "达成结局后，可在这里装备遗物", Command::ShowRelicCabinet};
  m.buttons[GROWTH] = {"", true, "残忆可在这里换成之后轮回的成长", Command::ShowGrowthTree};
  m.buttons[TUTORIAL] = {"玩法说明", true, {}, Command::ShowTutorial};
  m.buttons[PRIVACY] = {"隐私政策", true, {}, Command::ShowPrivacyPolicy};
  refresh_menu_counters();
  refresh_meta_labels();
}

void GameController::refresh_meta_labels() {
  const int total = growth_total_level(meta_);
  format_into(screen_.menu.memory_label, FMT_COMPILE("残忆  {}"), meta_.residual_memories);
  format_into(screen_.menu.buttons[GROWTH].text, FMT_COMPILE("残忆养成  {} / 15级"), total);
  bump(LayerId::Menu);
}

void GameController::refresh_menu_counters() {
  auto& b = screen_.menu.buttons;
  format_into(b[ENDINGS].text, FMT_COMPILE("结局图鉴  {} / {}"), meta_.unlocked_endings.size(), ALL_ENDINGS.size());
  format_into(b[ARCHIVE].text, FMT_COMPILE("园区档案  {} 条"), meta_.archive_entries.size());
  format_into(b[RELICS].text, FMT_COMPILE("遗物柜  已装备 {}"), meta_.equipped_relics.size());
  bump(LayerId::Menu);
}

void GameController::show_main_menu() {
  set_visible(LayerId::Game, false);
  set_visible(LayerId::Menu, true);
}

void GameController::show_difficulty_select() {
  const bool nightmare_open =
      !meta_.unlocked_endings.empty() || contains(meta_.completed_difficulties, "生存");
  const bool despair_open = contains(meta_.completed_difficulties, "梦魇");
  std::vector<EventChoice> choices;
  choices.push_back({"生存 · 15天 / 2件遗物", false, {}, StartGame{"生存"}});
  choices.push_back({nightmare_open ? "梦魇 · 13天 / 2件遗物" : "梦魇 · 完成任意结局后解锁",
                     !nightmare_open, {},
                     StartGame{"梦魇"}});
  choices.push_back({despair_open ? "绝望 · 11天 / 1件遗物" : "绝望 · 通关梦魇后解锁",
                     !despair_open, {},
                     StartGame{"绝望"}});
  choices.push_back({"返回", false, {}, CancelMenu{}});
  show_event("选择难度",
             "生存适合第一次进园；梦魇的物资更紧、开销更大；绝望缩短期限，只能带一件遗物，每天还有一条禁令。",
             std::move(choices));
}

void GameController::show_long_text(const std::string& title, const std::string& close_label,
                                    const std::string& body) {
  LongTextLayer& l = screen_.long_text;
  l.ending_book_title = title;
  l.ending_book_text = body;
  l.ending_book_close = Button{close_label, true, {}, Command::CloseLongText};
  l.visible = true;
  bump(LayerId::LongText);
}

void GameController::close_long_text() { set_visible(LayerId::LongText, false); }

void GameController::show_tutorial() {
  show_long_text("生 存 手 册", "知道了", std::string(TUTORIAL_TEXT));
}

void GameController::show_privacy_policy() {
  show_long_text("隐 私 政 策", "关闭", std::string(PRIVACY_POLICY_TEXT));
}

}  // namespace greylamp
