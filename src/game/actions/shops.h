#pragma once
// What the counters sell and what everything costs. `price` is the one pricing rule.

#include <string_view>
#include <vector>

#include "content/content.h"
#include "core/run_state.h"
#include "core/stats.h"
#include "meta/meta_progress.h"

namespace greylamp {

enum class PriceKind { Plain, Food, Medicine };

// The canteen's window, the clinic's drawers, and the clinic's treatment.
enum class Shop { Canteen, Pharmacy, Treatment };

struct StockItem {
  Shop shop;
  std::string_view item;  // an item's key, or the key of what is eaten or done on the spot
  int base_price;
  PriceKind kind;
  bool carried;           // goes into the bag; otherwise its effects apply at once
  StatChanges effects;    // of what is not carried
  content::TextId log;
};

const std::vector<StockItem>& stock();
const StockItem& treatment();

inline constexpr int BRIBE_BASE_PRICE = 60;

// Every factor rounds up, so no discount ever makes something free by accident.
int price(const RunState& run, const MetaProgress& meta, int base, PriceKind kind = PriceKind::Plain);
int price(const RunState& run, const MetaProgress& meta, const StockItem& item);
int bribe_price(const RunState& run, const MetaProgress& meta);

}  // namespace greylamp
