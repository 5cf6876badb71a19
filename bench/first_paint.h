#pragma once
// For the start-up probes: says "painted" on standard output once a widget's first paint
// has been drawn and flushed, then calls `then`. The driver times the line from the
// moment it started the program. report_private_memory() adds the private (anonymous)
// resident size, which leaves out the font files and libraries every Qt program maps.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

inline void report_private_memory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("RssAnon:", 0) == 0) std::printf("private_kb %ld\n", std::stol(line.substr(8)));
  std::fflush(stdout);
}

class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget* watched, std::function<void()> then) : then_(std::move(then)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // The paint runs after this filter and the flush after the paint: a zero timer fires
      // once both are done.
      QTimer::singleShot(0, this, [this] {
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        report_private_memory();
        if (then_) then_();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> then_;
  bool seen_ = false;
};
