// greylamp-sim: whole runs played headless by the players, and their figures.
//
//   greylamp-sim [--runs N] [--seed S] [--jobs J] [--policy a,b,...] [--difficulty 生存,...]
//                [--csv FILE] [--json FILE] [--max-moves M]
//
// N runs for each difficulty and player (1000); run i of every pair is seeded from (S, i),
// so the figures of a seed are the same whatever J. Players: random, tunnel, disguise, waste,
// ransom, alliance, careful. Difficulties: 生存, 梦魇, 绝望 (or survival, nightmare, despair).
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "sim.h"

namespace {

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= s.size()) {
    const auto at = s.find(',', from);
    const std::string part = s.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!part.empty()) out.push_back(part);
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

int usage(const std::string& why) {
  std::cerr << "greylamp-sim: " << why
            << "\nusage: greylamp-sim [--runs N] [--seed S] [--jobs J] [--policy a,b] [--difficulty 生存,梦魇,绝望]"
               " [--csv FILE] [--json FILE] [--max-moves M]\n";
  return 2;
}

bool whole(const std::string& text, std::uint64_t& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18) return false;
  out = std::stoull(text);
  return true;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  f.close();
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace greylamp;
  sim::Options opt;
  opt.jobs = std::max(1u, std::thread::hardware_concurrency() / 2);
  std::string csv, json_path;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage("missing value after " + a);
    const std::string v = argv[++i];
    std::uint64_t n = 0;
    if (a == "--runs" || a == "--seed" || a == "--jobs" || a == "--max-moves") {
      if (!whole(v, n)) return usage(a + " takes a whole number");
      if (a == "--runs") opt.runs = n;
      else if (a == "--seed") opt.seed = n;
      else if (a == "--jobs") opt.jobs = unsigned(std::clamp<std::uint64_t>(n, 1, 256));
      else opt.max_moves = n;
    } else if (a == "--policy") {
      for (const auto& name : split(v)) {
        const auto p = players::find_policy(name);
        if (!p) return usage("no player is called " + name);
        opt.policies.push_back(*p);
      }
    } else if (a == "--difficulty") {
      for (std::string name : split(v)) {
        if (name == "survival") name = "生存";
        if (name == "nightmare") name = "梦魇";
        if (name == "despair") name = "绝望";
        if (!is_difficulty(name)) return usage("no difficulty is called " + name);
        opt.difficulties.push_back(name);
      }
    } else if (a == "--csv") {
      csv = v;
    } else if (a == "--json") {
      json_path = v;
    } else {
      return usage("unknown option " + a);
    }
  }
  const auto start = std::chrono::steady_clock::now();
  bool shown = false;
  const auto progress = [&](std::uint64_t done, std::uint64_t total) {
    // Only a run long enough to wait for says how far it has come.
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (secs < 1.0 && done < total) return;
    if (!shown && done == total) return;
    shown = true;
    std::fprintf(stderr, "\r[sim] %llu / %llu runs, %.0f runs/s   ", static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total), secs > 0 ? double(done) / secs : 0.0);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
  };
  const sim::Results res = sim::simulate(opt, progress);
  std::cout << sim::table_text(res);
  if (!csv.empty() && !write_file(csv, sim::csv_text(res))) {
    std::cerr << "greylamp-sim: cannot write " << csv << "\n";
    return 1;
  }
  if (!json_path.empty() && !write_file(json_path, sim::results_json(res).dump(2) + "\n")) {
    std::cerr << "greylamp-sim: cannot write " << json_path << "\n";
    return 1;
  }
  return 0;
}
