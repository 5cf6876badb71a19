/*
 * Shows queued notices one at a time. queue_notice stores them, show_next_item_notice moves the
 * front one into the layer, and dismissing it schedules the next. item_notice_queue is set again
 * after each change to notices_, so it counts those still waiting, not the one on show.
 */
#include <fmt/format.h>

#include "content/content.h"
#include "core/items.h"
#include "game_controller.h"
#include "screens/label_text.h"

namespace greylamp {

void GameController::queue_notice(Notice notice) {
  notices_.push_back(std::move(notice));
  screen_.item_notice_queue = notices_.size();
  // Several notices queued before the deferred call runs each schedule one; the first call shows a
  // notice and the others return at the visible test.
  if (!screen_.item_notice.visible) defer([this] { show_next_item_notice(); });
}

void GameController::show_next_item_notice() {
  if (screen_.item_notice.visible || notices_.empty() || screen_.dialogue.visible) return;
  // Copied, because the erase below destroys the front element.
  const Notice n = notices_.front();
  notices_.erase(notices_.begin());
  screen_.item_notice_queue = notices_.size();
  ItemNoticeLayer& l = screen_.item_notice;
  if (n.coins) {
    l.item_notice_icon = {};
    l.item_notice_name = content::text(tx::notices::coins::name);
    l.item_notice_count = content::fill(tx::notices::coins::count, {{"amount", n.amount}, {"total", n.total}});
    l.item_notice_button = {copy_text(tx::notices::coins::button), true, {}, Command::DismissItemNotice};
  } else {
    l.item_notice_icon = item_icon(item_info(n.name));
    l.item_notice_name = content::shown(n.name);
    l.item_notice_count = content::fill(tx::notices::item::count, {{"amount", n.amount}, {"total", n.total}});
    l.item_notice_button = {copy_text(tx::notices::item::button), true, {}, Command::DismissItemNotice};
  }
  l.visible = true;
  bump(LayerId::ItemNotice);
}

void GameController::dismiss_item_notice() {
  if (!screen_.item_notice.visible) return;
  set_visible(LayerId::ItemNotice, false);
  if (!notices_.empty()) defer([this] { show_next_item_notice(); });
}

// A show call still pending after this finds the queue empty and returns.
void GameController::clear_item_notices() {
  notices_.clear();
  screen_.item_notice_queue = 0;
  set_visible(LayerId::ItemNotice, false);
}

}  // namespace greylamp
