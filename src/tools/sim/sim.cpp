/*
 * Plays many whole games headless and boils them down to figures. simulate() makes one cell per
 * difficulty and player and hands out run numbers through a shared atomic counter; play_run()
 * plays each on a table of its own. Once the threads have joined, summarise() turns each cell's
 * records into counts and percentiles, which table_text(), csv_text() and results_json() then
 * format. Seeds come from the run number and not from the thread, so the order in which threads
 * work does not matter.
 */
#include "sim.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "core/difficulty.h"
#include "core/stats.h"
#include "meta/endings.h"
#include "persistence/meta_file.h"

namespace greylamp::sim {

namespace {

// Scrambles a 64-bit number; the arithmetic is unsigned, so overflow simply wraps. Each step can
// be undone, since the multipliers are odd, so two different inputs never give the same output.
std::uint64_t splitmix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Moves a player gets for one run before it counts as stuck: generous for a purposeful
// player (a run takes a few hundred), larger for the random one, which wanders.
constexpr std::uint64_t PURPOSEFUL_MOVES = 40000;
constexpr std::uint64_t RANDOM_MOVES = 400000;

// Depends on score minus risk: a lead of 3 or more gives 0, a lead of 1 gives 1 - 2/4 = 0.5, and a
// score at least 1 below the risk gives 1.
double patrol_fail_chance(const players::NightRecord& n) {
  return 1.0 - std::clamp((n.score - n.risk + 1) / 4.0, 0.0, 1.0);
}

}  // namespace

// The seed is mixed before the index goes in. With a bare seed ^ index, seed 1 run 2 and seed 2
// run 1 would both be 3 and play the same game.
std::uint64_t run_seed(std::uint64_t seed, std::uint64_t index) { return splitmix(splitmix(seed) ^ index); }

// Marks as completed the difficulties listed before the asked one: the first in DIFFICULTIES gets
// none, the third gets two. A key outside the table never meets the break and gets them all.
MetaProgress profile_for(const std::string& difficulty) {
  MetaProgress m;
  for (const auto& d : DIFFICULTIES) {
    if (d.key == difficulty) break;
    m.completed_difficulties.emplace_back(d.key);
  }
  return m;
}

namespace {

// The record's file for a difficulty, written once for all its runs: it is always the same.
std::string profile_file(const std::string& difficulty) {
  // A local static is initialised once even if several worker threads arrive together, and it is
  // only read afterwards, so no lock is needed.
  static const auto FILES = [] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& d : DIFFICULTIES) files.emplace_back(d.key, meta_to_text(profile_for(std::string(d.key))));
    return files;
  }();
  for (const auto& [key, text] : FILES)
    if (key == difficulty) return text;
  return meta_to_text(profile_for(difficulty));
}

}  // namespace

// Plays one run to an ending or to the move limit, where a max_moves of 0 picks the default for
// the kind of player. The table is new and both platform and player take the given seed, so a run
// can be repeated from its arguments. summarise() counts a record with an empty ending as stuck.
RunRecord play_run(Policy policy, const std::string& difficulty, std::uint64_t seed, std::uint64_t max_moves,
                   bool keep_saves) {
  const std::string profile = profile_file(difficulty);
  // A machine without a sound device: nothing is synthesised that nobody would hear.
  players::Table table(false, players::Table::ProfileText{profile}, false);
  table.platform.discards_saves = !keep_saves;
  table.platform.seed(seed);
  RunRecord out;
  const bool random = policy == Policy::Random;
  if (max_moves == 0) max_moves = random ? RANDOM_MOVES : PURPOSEFUL_MOVES;
  if (random) {
    players::RandomPlayer player(seed, true);
    player.difficulty = difficulty;
    std::uint64_t moves = 0;
    int day = 0;
    while (moves < max_moves && !table.game->screen().ending.visible) {
      player.move(table);
      ++moves;
      const RunState& r = table.game->run();
      // Samples a day the first time it is seen with the game layer up; day starts at 0 so that a
      // first day of 1 counts as new. Coins and stats are pushed together because summarise()
      // walks both lists by the length of the coins.
      if (table.game->screen().game.visible && r.day != day) {
        day = r.day;
        out.coins_by_day.push_back(r.coins);
        out.stats_by_day.push_back(r.stats);
      }
    }
    out.moves = moves;
  } else {
    // These players keep a journal, and the record is filled from it afterwards. The random branch
    // has none, so its nights, plan, ransom day and fallbacks stay at their defaults.
    players::PurposefulPlayer player({policy, difficulty, seed});
    while (player.journal().moves < max_moves && !table.game->screen().ending.visible) player.move(table);
    const players::Journal& j = player.journal();
    for (const auto& m : j.mornings) {
      out.coins_by_day.push_back(m.coins);
      out.stats_by_day.push_back(m.stats);
    }
    out.nights = j.nights;
    out.plan = j.plan.empty() ? table.game->run().flag_text(flag::escape_plan) : j.plan;
    out.last_requirement = j.last_requirement;
    out.last_requirement_day = j.last_requirement_day;
    out.ransom_day = j.ransom_day;
    out.moves = j.moves;
    out.fallbacks = j.fallbacks;
  }
  out.ending = table.ending_title();
  out.success = players::is_escape_ending(out.ending);
  out.days = table.game->run().day;
  // Keeps the field to won runs, the number that table_text() divides its counts by.
  if (!out.success) out.last_requirement.clear();
  return out;
}

// Takes the list by value because it sorts it. An empty list returns with n = 0, which p3() prints
// as a dash.
Percentiles percentiles(std::vector<double> v) {
  Percentiles p;
  p.n = v.size();
  if (v.empty()) return p;
  std::sort(v.begin(), v.end());
  // Nearest rank: the value below which the share of the runs lies.
  const auto at = [&](double q) {
    // Picks a value from the list and never interpolates. For 2, 4, 6, 8, 20 the ranks are
    // ceil(0.5) = 1, ceil(2.5) = 3 and ceil(4.5) = 5, so p10 is 2, p50 is 6 and p90 is 20.
    const auto rank = std::max<std::size_t>(1, std::size_t(std::ceil(q * double(v.size()))));
    return v[std::min(v.size(), rank) - 1];
  };
  p.p10 = at(0.10);
  p.p50 = at(0.50);
  p.p90 = at(0.90);
  double sum = 0;
  for (double x : v) sum += x;
  p.mean = sum / double(v.size());
  return p;
}

// Works in two passes: the first finds the longest run and the latest night to size the lists, the
// second pours the records in. A run adds only to the days it reached, so later days rest on fewer
// runs, and n tells how many.
Cell summarise(const std::string& difficulty, Policy policy, const std::vector<RunRecord>& records) {
  Cell c;
  c.difficulty = difficulty;
  c.policy = policy;
  c.runs = records.size();
  std::vector<double> days, win_days, ransom_days;
  std::size_t max_day = 0, max_night = 0;
  for (const auto& r : records) {
    max_day = std::max(max_day, r.coins_by_day.size());
    for (const auto& n : r.nights) max_night = std::max(max_night, std::size_t(std::max(n.day, 0)));
  }
  std::vector<std::vector<double>> coins(max_day), risk(max_night), fail_p(max_night), failed(max_night);
  std::vector<std::array<std::vector<double>, 7>> stats(max_day);
  for (const auto& r : records) {
    if (r.ending.empty()) ++c.stuck;
    else ++c.endings[r.ending];
    if (r.success) {
      ++c.wins;
      win_days.push_back(r.days);
      if (!r.last_requirement.empty()) ++c.last_requirements[r.last_requirement];
    }
    if (!r.plan.empty()) ++c.plans[r.plan];
    // Covers lost and stuck runs too, while win_days takes only the wins.
    days.push_back(r.days);
    if (r.ransom_day) {
      ++c.ransom_reached;
      ransom_days.push_back(r.ransom_day);
    }
    for (std::size_t d = 0; d < r.coins_by_day.size(); ++d) {
      coins[d].push_back(r.coins_by_day[d]);
      for (std::size_t s = 0; s < 7; ++s) stats[d][s].push_back(r.stats_by_day[d][s]);
    }
    for (const auto& n : r.nights) {
      // Night 1 sits at index 0. A number below 1 would wrap to a huge index, so it is passed over
      // and not counted in nights either.
      if (n.day < 1) continue;
      const std::size_t i = std::size_t(n.day - 1);
      risk[i].push_back(n.risk);
      const double p = patrol_fail_chance(n);
      fail_p[i].push_back(p);
      failed[i].push_back(n.failed ? 1.0 : 0.0);
      ++c.nights;
      if (p > 0) ++c.nights_at_risk;
      if (n.failed) ++c.nights_failed;
    }
    c.moves += r.moves;
    c.fallbacks += r.fallbacks;
  }
  c.days = percentiles(days);
  c.win_day = percentiles(win_days);
  c.ransom_day = percentiles(ransom_days);
  for (std::size_t d = 0; d < max_day; ++d) {
    c.coins_by_day.push_back(percentiles(coins[d]));
    std::array<Percentiles, 7> s;
    for (std::size_t k = 0; k < 7; ++k) s[k] = percentiles(stats[d][k]);
    c.stats_by_day.push_back(s);
  }
  for (std::size_t n = 0; n < max_night; ++n) {
    c.risk_by_night.push_back(percentiles(risk[n]));
    // For the failed list, made of ones and zeros, the mean is the share of nights that failed: 1,
    // 0, 0, 1 gives 0.5.
    c.fail_chance_by_night.push_back(percentiles(fail_p[n]).mean);
    c.failed_by_night.push_back(percentiles(failed[n]).mean);
  }
  return c;
}

Results simulate(const Options& options, const std::function<void(std::uint64_t, std::uint64_t)>& progress) {
  Results res;
  res.options = options;
  std::vector<Policy> policies = options.policies;
  if (policies.empty())
    for (const auto& p : players::POLICIES) policies.push_back(p.policy);
  std::vector<std::string> difficulties = options.difficulties;
  if (difficulties.empty())
    for (const auto& d : DIFFICULTIES) difficulties.emplace_back(d.key);
  struct Job {
    std::string difficulty;
    Policy policy;
  };
  std::vector<Job> cells;
  for (const auto& d : difficulties)
    for (const Policy p : policies) cells.push_back({d, p});
  // Runs are numbered straight through all cells. With 1000 per cell, i = 2345 is run 345 of cell
  // 2, both counted from 0. With 0 runs the total is 0 and no worker reaches the division.
  const std::uint64_t total = cells.size() * options.runs;
  res.total_runs = total;
  // Sized before the threads start and not resized while they run. Each i is handed out once, so
  // no two threads write the same slot and no lock is needed.
  std::vector<RunRecord> records(total);
  std::atomic<std::uint64_t> next{0}, done{0};
  const auto start = std::chrono::steady_clock::now();
  const auto work = [&] {
    for (std::uint64_t i; (i = next.fetch_add(1)) < total;) {
      const Job& job = cells[i / options.runs];
      // The seed uses the run's number within its cell, so run 7 of each cell has the same seed,
      // whichever player or difficulty it is for.
      records[i] = play_run(job.policy, job.difficulty, run_seed(options.seed, i % options.runs), options.max_moves);
      done.fetch_add(1);
    }
  };
  const unsigned jobs = std::max(1u, options.jobs);
  std::vector<std::thread> threads;
  for (unsigned j = 1; j < jobs; ++j) threads.emplace_back(work);
  // The callback is called only from this thread, so it needs no locking of its own.
  if (progress) {
    // The calling thread reports while the others play; alone, it plays and reports.
    if (jobs == 1) {
      for (std::uint64_t i; (i = next.fetch_add(1)) < total;) {
        const Job& job = cells[i / options.runs];
        records[i] = play_run(job.policy, job.difficulty, run_seed(options.seed, i % options.runs), options.max_moves);
        const auto n = done.fetch_add(1) + 1;
        if (n % 64 == 0 || n == total) progress(n, total);
      }
    } else {
      while (done.load() < total) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        progress(done.load(), total);
      }
    }
  } else {
    work();
  }
  // The join makes the workers' records safe to read below. It is also required because destroying
  // a thread that is still joinable ends the program.
  for (auto& t : threads) t.join();
  res.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (std::size_t c = 0; c < cells.size(); ++c) {
    // The reverse of the numbering above: with 1000 runs, cell 2 takes records 2000 to 2999.
    const std::vector<RunRecord> mine(records.begin() + std::ptrdiff_t(c * options.runs),
                                      records.begin() + std::ptrdiff_t((c + 1) * options.runs));
    res.cells.push_back(summarise(cells[c].difficulty, cells[c].policy, mine));
  }
  return res;
}

namespace {

std::string pct(double share) { return fmt::format("{:.1f}%", 100.0 * share); }

std::string p3(const Percentiles& p) {
  if (p.n == 0) return "-";
  return fmt::format("{:g}/{:g}/{:g}", p.p10, p.p50, p.p90);
}

// Sorts names by falling count; the stable sort leaves ties in the map's key order. Counts A 1 and
// B 3 of 4 give "B 75.0%, A 25.0%". Shares need not reach 100%: stuck runs are in the total but
// have no ending.
std::string mix(const std::map<std::string, std::uint64_t>& counts, std::uint64_t of) {
  std::vector<std::pair<std::string, std::uint64_t>> v(counts.begin(), counts.end());
  std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string out;
  for (const auto& [k, n] : v) out += fmt::format("{}{} {}", out.empty() ? "" : ", ", k, pct(of ? double(n) / double(of) : 0));
  return out.empty() ? "-" : out;
}

}  // namespace

std::string table_text(const Results& res) {
  std::string out;
  out += fmt::format("{} runs in {:.2f} s ({:.0f} runs/s over {} job{}), seed {}\n\n", res.total_runs, res.seconds,
                     res.seconds > 0 ? double(res.total_runs) / res.seconds : 0.0, res.options.jobs,
                     res.options.jobs == 1 ? "" : "s", res.options.seed);
  out += fmt::format("{:<6} {:<9} {:>6} {:>7} {:>12} {:>12} {:>9} {:>9} {:>6}\n", "diff", "policy", "runs", "wins",
                     "days p10/50/90", "win day", "patrol%", "failed%", "stuck");
  for (const auto& c : res.cells) {
    // Both shares are per night, not per run. A cell with no recorded nights, such as the random
    // player's, shows 0.0%.
    const double at_risk = c.nights ? double(c.nights_at_risk) / double(c.nights) : 0;
    const double failed = c.nights ? double(c.nights_failed) / double(c.nights) : 0;
    // The difficulty names are two wide characters: pad them by hand.
    out += fmt::format("{}{:<2} {:<9} {:>6} {:>7} {:>12} {:>12} {:>9} {:>9} {:>6}\n", c.difficulty, "",
                       players::policy_info(c.policy).name, c.runs, pct(c.runs ? double(c.wins) / double(c.runs) : 0),
                       p3(c.days), p3(c.win_day), pct(at_risk), pct(failed), c.stuck);
  }
  out += "\n(patrol%: nights whose chosen way could fail; failed%: nights it did)\n";
  for (const auto& c : res.cells) {
    out += fmt::format("\n{} · {}\n", c.difficulty, players::policy_info(c.policy).name);
    out += fmt::format("  endings: {}\n", mix(c.endings, c.runs));
    if (!c.last_requirements.empty()) out += fmt::format("  met last: {}\n", mix(c.last_requirements, c.wins));
    if (c.ransom_reached)
      out += fmt::format("  ransom reached: {} of runs, on day {} (p10/50/90)\n",
                         pct(double(c.ransom_reached) / double(c.runs)), p3(c.ransom_day));
    std::string coins = "  coins p50 by morning:";
    for (std::size_t d = 0; d < c.coins_by_day.size(); ++d) coins += fmt::format(" {:g}", c.coins_by_day[d].p50);
    out += coins + "\n";
    std::string risk = "  patrol risk p50 by night:";
    for (const auto& r : c.risk_by_night) risk += fmt::format(" {:g}", r.p50);
    if (!c.risk_by_night.empty()) out += risk + "\n";
    for (std::size_t s = 0; s < 7; ++s) {
      // Left out of this text only; the CSV and the JSON carry it.
      if (STATS[s].stat == Stat::Skill) continue;
      std::string line = fmt::format("  {} p10 by morning:", STATS[s].name);
      for (const auto& day : c.stats_by_day) line += fmt::format(" {:g}", day[s].p10);
      if (!c.stats_by_day.empty()) out += line + "\n";
    }
    if (c.fallbacks) out += fmt::format("  fallbacks to random presses: {}\n", c.fallbacks);
  }
  return out;
}

std::string csv_text(const Results& res) {
  std::string out = "difficulty,policy,section,day,name,value\n";
  // One figure to a line. Day 0 marks a figure for the whole cell and leaves the day column empty.
  const auto row = [&](const Cell& c, std::string_view section, int day, std::string_view name, double value) {
    out += fmt::format("{},{},{},{},{},{:g}\n", c.difficulty, players::policy_info(c.policy).name, section,
                       day > 0 ? std::to_string(day) : std::string(), name, value);
  };
  // Writes five rows even for an empty sample, so a reader should check n before using the others.
  // The prefix tells apart the stats that share a section and a day.
  const auto percent_rows = [&](const Cell& c, std::string_view section, int day, const Percentiles& p,
                                std::string_view prefix = {}) {
    const std::string pre = prefix.empty() ? std::string() : std::string(prefix) + "_";
    row(c, section, day, pre + "p10", p.p10);
    row(c, section, day, pre + "p50", p.p50);
    row(c, section, day, pre + "p90", p.p90);
    row(c, section, day, pre + "mean", p.mean);
    row(c, section, day, pre + "n", double(p.n));
  };
  for (const auto& c : res.cells) {
    row(c, "summary", 0, "runs", double(c.runs));
    row(c, "summary", 0, "wins", double(c.wins));
    row(c, "summary", 0, "win_rate", c.runs ? double(c.wins) / double(c.runs) : 0);
    row(c, "summary", 0, "stuck", double(c.stuck));
    row(c, "summary", 0, "nights", double(c.nights));
    row(c, "summary", 0, "nights_at_risk", double(c.nights_at_risk));
    row(c, "summary", 0, "nights_failed", double(c.nights_failed));
    row(c, "summary", 0, "ransom_reached", double(c.ransom_reached));
    row(c, "summary", 0, "fallbacks", double(c.fallbacks));
    percent_rows(c, "days_survived", 0, c.days);
    percent_rows(c, "win_day", 0, c.win_day);
    percent_rows(c, "ransom_day", 0, c.ransom_day);
    // Names are the game's own Chinese titles; none has a comma or a quote.
    for (const auto& [k, n] : c.endings) row(c, "ending", 0, k, double(n));
    for (const auto& [k, n] : c.plans) row(c, "plan", 0, k, double(n));
    for (const auto& [k, n] : c.last_requirements) row(c, "met_last", 0, k, double(n));
    for (std::size_t d = 0; d < c.coins_by_day.size(); ++d) percent_rows(c, "coins", int(d + 1), c.coins_by_day[d]);
    for (std::size_t d = 0; d < c.stats_by_day.size(); ++d)
      for (std::size_t s = 0; s < 7; ++s) percent_rows(c, "stat", int(d + 1), c.stats_by_day[d][s], STATS[s].name);
    // summarise() fills the three night lists together, so the length of one serves for all;
    // adding 1 turns the index back into the night's number.
    for (std::size_t n = 0; n < c.risk_by_night.size(); ++n) {
      percent_rows(c, "patrol_risk", int(n + 1), c.risk_by_night[n]);
      row(c, "patrol_fail_chance", int(n + 1), "mean", c.fail_chance_by_night[n]);
      row(c, "patrol_failed", int(n + 1), "share", c.failed_by_night[n]);
    }
  }
  return out;
}

// Carries the CSV's figures plus the total of moves. The seconds change from one execution to the
// next, so compare two results of one seed by their cells.
json results_json(const Results& res) {
  const auto pj = [](const Percentiles& p) {
    return json{{"p10", p.p10}, {"p50", p.p50}, {"p90", p.p90}, {"mean", p.mean}, {"n", p.n}};
  };
  json cells = json::array();
  for (const auto& c : res.cells) {
    json coins = json::array(), stats = json::array(), nights = json::array();
    for (std::size_t d = 0; d < c.coins_by_day.size(); ++d) {
      json day = pj(c.coins_by_day[d]);
      day["day"] = d + 1;
      coins.push_back(day);
      json s = json::object();
      for (std::size_t k = 0; k < 7; ++k) s[std::string(STATS[k].name)] = pj(c.stats_by_day[d][k]);
      stats.push_back(json{{"day", d + 1}, {"stats", s}});
    }
    for (std::size_t n = 0; n < c.risk_by_night.size(); ++n)
      nights.push_back(json{{"night", n + 1},
                            {"risk", pj(c.risk_by_night[n])},
                            {"fail_chance", c.fail_chance_by_night[n]},
                            {"failed", c.failed_by_night[n]}});
    cells.push_back(json{{"difficulty", c.difficulty},
                         {"policy", players::policy_info(c.policy).name},
                         {"runs", c.runs},
                         {"wins", c.wins},
                         {"win_rate", c.runs ? double(c.wins) / double(c.runs) : 0.0},
                         {"stuck", c.stuck},
                         {"endings", c.endings},
                         {"plans", c.plans},
                         {"met_last", c.last_requirements},
                         {"days_survived", pj(c.days)},
                         {"win_day", pj(c.win_day)},
                         {"ransom_reached", c.ransom_reached},
                         {"ransom_day", pj(c.ransom_day)},
                         {"coins_by_day", coins},
                         {"stats_by_day", stats},
                         {"patrol_by_night", nights},
                         {"nights", c.nights},
                         {"nights_at_risk", c.nights_at_risk},
                         {"nights_failed", c.nights_failed},
                         {"moves", c.moves},
                         {"fallbacks", c.fallbacks}});
  }
  return json{{"seed", res.options.seed},
              {"runs_per_cell", res.options.runs},
              {"jobs", res.options.jobs},
              {"seconds", res.seconds},
              {"total_runs", res.total_runs},
              {"cells", cells}};
}

}  // namespace greylamp::sim
