#pragma once
// greylamp --replay: a greylamp-script file played in the real window. The script runner
// plays it exactly as greylamp-script does (fake platform, virtual clock, seed; the same
// snapshots on standard output and the same exit status) and the window draws the
// runner's controller after every frame. With a folder for shots it saves a picture of the
// window after every line that dumps and after the last. Played in real time it is paced
// for someone watching, who can then take the game over.

#include <QElapsedTimer>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "pictures.h"
#include "runner.h"

namespace greylamp::ui {

class MainWindow;

struct ReplayOptions {
  greylamp::RunnerOptions runner;  // seed, data directory, phone mode
  QSize size{1280, 720};
  QString shots_dir;       // empty: no pictures
  bool real_time = false;  // paced for someone watching, as long as the window is shown
  bool keyboard = false;   // the focus ring where a keyboard player's would rest
};

class Replay : public QObject {
 public:
  explicit Replay(ReplayOptions options, AssetResolver assets = {});
  ~Replay() override;

  // Plays every line of `script`; the status is greylamp-script's (0, 1, 2), or 2 when a
  // picture cannot be written.
  int play(std::istream& script, std::ostream& out, std::ostream& err);
  // After a watched replay: input reaches the game again and its clock runs in real time.
  void go_live();

  MainWindow* window() const { return window_.get(); }
  greylamp::ScriptRunner& runner() { return runner_; }
  const QStringList& shots() const { return shots_; }

  // The seed a recorded script names on its first line ("--seed N"), if any.
  static std::optional<std::uint64_t> seed_named_in(const std::string& script);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_window();
  void after_frame();
  void after_line(long number, const std::string& line, int status);
  bool shoot(long number, std::ostream& err);
  void live_frame();

  ReplayOptions options_;
  AssetResolver assets_;
  greylamp::ScriptRunner runner_;
  std::unique_ptr<MainWindow> window_;
  QStringList shots_;
  long last_line_ = 0, last_shot_ = 0;
  bool shot_failed_ = false;
  std::ostream* err_ = nullptr;
  bool live_ = false;
  // Real-time pacing of a watched replay, restarted on every line.
  QElapsedTimer line_clock_;
  long line_frames_ = 0;
  QElapsedTimer live_clock_;
  qint64 live_usec_ = 0;
};

}  // namespace greylamp::ui
