#include "replay.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <ostream>
#include <regex>

#include "main_window.h"
#include "persistence/json_read.h"

namespace greylamp::ui {

namespace {

// A watched replay keeps to real time for this many frames of a line; a long tick after
// that is caught up at once rather than sat through.
constexpr long PACED_FRAMES = 180;
// A press gets at least this long on screen before the next line, so it can be followed.
constexpr int PRESS_HOLD_MS = 220;
constexpr int LIVE_FRAME_MS = 16;

bool dumps(const json& cmd) {
  const json& d = member(cmd, "dump");
  return (d.is_boolean() && d.get<bool>()) || d.is_array();
}

bool acts(const json& cmd) {
  for (const char* k : {"press", "key", "back", "click", "restart", "app"})
    if (cmd.contains(k)) return true;
  return false;
}

void wait_real_ms(qint64 ms) {
  if (ms <= 0) return;
  QEventLoop loop;
  QTimer::singleShot(int(ms), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

Replay::Replay(ReplayOptions options, AssetResolver assets)
    : options_(std::move(options)), assets_(std::move(assets)), runner_(options_.runner) {
  build_window();
  greylamp::ScriptRunner::Hooks hooks;
  hooks.before_restart = [this] { window_.reset(); };
  hooks.after_restart = [this] { build_window(); };
  hooks.after_frame = [this] { after_frame(); };
  hooks.after_line = [this](long number, const std::string& line, int status) { after_line(number, line, status); };
  runner_.set_hooks(std::move(hooks));
}

Replay::~Replay() {
  qApp->removeEventFilter(this);
  window_.reset();  // before the runner's controller goes
}

std::optional<std::uint64_t> Replay::seed_named_in(const std::string& script) {
  const std::string first = script.substr(0, script.find('\n'));
  static const std::regex named(R"(^\s*#.*--seed\s+([0-9]{1,19})\b)");
  std::smatch m;
  if (!std::regex_search(first, m, named)) return std::nullopt;
  try {
    return std::stoull(m[1].str());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void Replay::build_window() {
  window_ = std::make_unique<MainWindow>(runner_.game(), assets_);
  // The runner's frames are the window's frames, on the virtual clock.
  window_->set_frame_timer(false);
  window_->resize(options_.size);
  window_->show();
  window_->activateWindow();
  QCoreApplication::processEvents();
  if (options_.keyboard) window_->set_keyboard_mode(true);
  // Ahead of the window's own filter: while the script plays, the player's input waits.
  qApp->removeEventFilter(this);
  qApp->installEventFilter(this);
}

void Replay::after_frame() {
  window_->sync();
  if (!options_.real_time || !window_->isVisible()) return;
  ++line_frames_;
  if (line_frames_ > PACED_FRAMES) {
    if (line_frames_ % 30 == 0) QCoreApplication::processEvents();
    return;
  }
  QCoreApplication::processEvents();
  wait_real_ms(line_frames_ * 1000 / 60 - line_clock_.elapsed());
}

void Replay::after_line(long number, const std::string& line, int status) {
  last_line_ = number;
  window_->sync();
  QCoreApplication::processEvents();  // lays out what the line showed
  const json cmd = json::parse(line, nullptr, false);
  if (!options_.shots_dir.isEmpty() && status == 0 && cmd.is_object() && dumps(cmd) && err_) shoot(number, *err_);
  if (options_.real_time && window_->isVisible() && cmd.is_object() && acts(cmd))
    wait_real_ms(PRESS_HOLD_MS - line_clock_.elapsed());
  line_clock_.restart();
  line_frames_ = 0;
}

bool Replay::shoot(long number, std::ostream& err) {
  window_->sync();
  window_->finish_motion();
  QCoreApplication::processEvents();
  const QString file = QDir(options_.shots_dir).filePath(QString::asprintf("line-%04ld.png", number));
  last_shot_ = number;
  if (!window_->grab().save(file, "PNG")) {
    err << "greylamp: cannot write " << file.toStdString() << "\n";
    shot_failed_ = true;
    return false;
  }
  shots_ << file;
  return true;
}

int Replay::play(std::istream& script, std::ostream& out, std::ostream& err) {
  err_ = &err;
  if (!options_.shots_dir.isEmpty() && !QDir().mkpath(options_.shots_dir)) {
    err << "greylamp: cannot make the folder " << options_.shots_dir.toStdString() << "\n";
    return 2;
  }
  line_clock_.start();
  const int status = runner_.run(script, out, err);
  // The last line is always pictured, whether it dumped, failed or was the only one.
  if (!options_.shots_dir.isEmpty() && (last_shot_ != last_line_ || shots_.isEmpty())) shoot(last_line_, err);
  err_ = nullptr;
  return status == 0 && shot_failed_ ? 2 : status;
}

void Replay::go_live() {
  live_ = true;
  live_clock_.start();
  auto* timer = new QTimer(this);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, this, [this] { live_frame(); });
  timer->start(LIVE_FRAME_MS);
}

void Replay::live_frame() {
  // The fake clock now follows the real one, so typewriters and locks run as in play.
  const qint64 now = live_clock_.nsecsElapsed() / 1000;
  runner_.platform().advance_usec(now - live_usec_);
  live_usec_ = now;
  window_->frame();
}

bool Replay::eventFilter(QObject* watched, QEvent* event) {
  if (live_ || !window_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: {
      auto* w = qobject_cast<QWidget*>(watched);
      return w && (w == window_.get() || window_->isAncestorOf(w));
    }
    default: return QObject::eventFilter(watched, event);
  }
}

}  // namespace greylamp::ui
