// greylamp-script [--seed N] [--data-dir DIR] [--config-dir DIR] [--lang zh|en] [--mobile] [--pretty] SCRIPT
// greylamp-script --showcase [--pretty] SCRIPT   the standalone inventory screen instead
#include <fstream>
#include <iostream>
#include <random>

#include "runner.h"
#include "showcase_runner.h"

namespace fs = std::filesystem;

// Bad arguments and an unreadable script return 2, the same status as a line that cannot run;
// otherwise the runner's status is passed on.
int main(int argc, char** argv) {
  greylamp::RunnerOptions options;
  std::string script;
  // Cleared by --data-dir. While true, the program makes a temporary folder and deletes it at the
  // end.
  bool own_dir = true;
  bool showcase = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      try {
        options.seed = std::stoull(argv[++i]);
      } catch (const std::exception&) {
        std::cerr << "greylamp-script: --seed takes a whole number\n";
        return 2;
      }
    } else if (a == "--data-dir" && i + 1 < argc) {
      options.data_dir = argv[++i];
      own_dir = false;
    } else if (a == "--config-dir" && i + 1 < argc) {
      options.config_dir = argv[++i];
    } else if (a == "--lang" && i + 1 < argc) {
      options.language = argv[++i];
      // Checked here because ScriptRunner::start falls back to Chinese for a name it does not
      // know, which would hide a typing error.
      if (!greylamp::content::language_named(options.language)) {
        std::cerr << "greylamp-script: --lang takes zh or en\n";
        return 2;
      }
    } else if (a == "--mobile") {
      options.mobile = true;
    } else if (a == "--pretty") {
      options.pretty = true;
    } else if (a == "--showcase") {
      showcase = true;
    } else if (a == "-h" || a == "--help") {
      std::cout << "usage: greylamp-script [--seed N] [--data-dir DIR] [--config-dir DIR] [--lang zh|en] [--mobile] [--pretty] SCRIPT\n"
                   "       greylamp-script --showcase [--pretty] SCRIPT\n"
                   "SCRIPT is a file of JSON lines, or - for standard input.\n";
      return 0;
    } else if (script.empty()) {
      script = a;
    } else {
      std::cerr << "greylamp-script: unexpected argument " << a << "\n";
      return 2;
    }
  }
  if (script.empty()) {
    std::cerr << "usage: greylamp-script [--seed N] [--data-dir DIR] [--config-dir DIR] [--lang zh|en] [--mobile] [--pretty] SCRIPT\n";
    return 2;
  }

  if (showcase && (!own_dir || options.mobile || !options.config_dir.empty())) {
    std::cerr << "greylamp-script: --data-dir, --config-dir and --mobile belong to the game, not --showcase\n";
    return 2;
  }
  // Declared outside the branch below so that the stream outlives `in`, which may point to it.
  std::ifstream file;
  std::istream* in = &std::cin;
  if (script != "-") {
    file.open(script);
    if (!file) {
      std::cerr << "greylamp-script: cannot open " << script << "\n";
      return 2;
    }
    in = &file;
  }
  // Returns before the folder code, so a showcase run creates and removes nothing on disk.
  if (showcase) return greylamp::ShowcaseRunner(options.pretty).run(*in, std::cout, std::cerr);

  std::error_code ec;
  if (own_dir) {
    // Two random numbers in the name keep runs going on at the same time in separate folders.
    std::random_device rd;
    options.data_dir = fs::temp_directory_path(ec) /
                       ("greylamp-script-" + std::to_string(rd()) + std::to_string(rd()));
  }
  fs::create_directories(options.data_dir, ec);
  // Declared outside the block so that the runner, and the platform holding the folder's lock, are
  // destroyed before the folder is removed.
  int status;
  {
    greylamp::ScriptRunner runner(options);
    status = runner.run(*in, std::cout, std::cerr);
  }
  // A folder given with --data-dir stays, so a later run can continue from its files.
  if (own_dir) fs::remove_all(options.data_dir, ec);
  return status;
}
