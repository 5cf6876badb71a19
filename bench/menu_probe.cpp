// The game's own start-up, as src/app/main.cpp does it, up to the first painted main menu.
// With --day SCRIPT it then plays the script in the window (unpaced, no pictures), so the
// driver can take the peak memory of a played day.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sstream>

#include "first_paint.h"
#include "game_controller.h"
#include "main_window.h"
#include "qt_platform.h"
#include "replay.h"
#include "style.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("greylamp"));
  QCoreApplication::setApplicationName(QStringLiteral("greylamp"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("灰灯夜行"));
  const QString day = argc == 3 && QByteArray(argv[1]) == "--day" ? QString::fromLocal8Bit(argv[2]) : QString();

  if (!greylamp::ui::has_cjk_fonts()) std::fputs("menu_probe: no Noto CJK fonts\n", stderr);
  QApplication::setFont(greylamp::ui::serif_font(16));

  greylamp::ui::QtPlatform platform(false);
  auto controller = std::make_unique<greylamp::GameController>(platform);
  controller->startup();
  auto window = std::make_unique<greylamp::ui::MainWindow>(
      *controller, [&platform](const std::string& relative) { return platform.asset_path(relative); });
  window->resize(1280, 720);
  FirstPaint probe(window->layer(greylamp::LayerId::Menu), [&] {
    if (day.isEmpty()) {
      QCoreApplication::quit();
      return;
    }
    QFile file(day);
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "menu_probe: cannot open %s\n", qPrintable(day));
      QCoreApplication::exit(2);
      return;
    }
    const std::string text = file.readAll().toStdString();
    // The day is played in a window of its own, on the script's clock; this one goes.
    window.reset();
    controller.reset();
    QTemporaryDir data;
    greylamp::ui::ReplayOptions options;
    options.runner.data_dir = data.path().toStdString();
    options.runner.seed = greylamp::ui::Replay::seed_named_in(text).value_or(1);
    greylamp::ui::Replay replay(options);
    std::istringstream in(text);
    std::ostringstream out, err;
    const int status = replay.play(in, out, err);
    if (status != 0) std::fprintf(stderr, "menu_probe: the day stopped: %s", err.str().c_str());
    std::fputs("played\n", stdout);
    report_private_memory();
    QCoreApplication::exit(status);
  });
  window->show();
  return app.exec();
}
