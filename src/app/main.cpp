// greylamp: the game's window.
//   --mobile-preview     phone mode on the desktop
//   --size WxH           the window's size in pixels (default 1280x720)
//   --click LABEL        after start-up, click the button with this label (repeatable,
//                        in order); for reviewing a given screen
//   --screenshot FILE    after the first frames, save the window as a PNG and quit

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "game_controller.h"
#include "main_window.h"
#include "qt_platform.h"
#include "style.h"

namespace {

constexpr int SCREENSHOT_DELAY_MS = 300;
// The modal's choices wait out their opening lock before they can be clicked.
constexpr int CLICK_SPACING_MS = 350;

bool parse_size(const QString& text, QSize& size) {
  const QStringList parts = text.split(QLatin1Char('x'));
  if (parts.size() != 2) return false;
  bool ok_w = false, ok_h = false;
  const int w = parts[0].toInt(&ok_w), h = parts[1].toInt(&ok_h);
  if (!ok_w || !ok_h || w <= 0 || h <= 0) return false;
  size = QSize(w, h);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Fixed names keep the per-user data directory where it was on every run.
  QCoreApplication::setOrganizationName(QStringLiteral("greylamp"));
  QCoreApplication::setApplicationName(QStringLiteral("greylamp"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("灰灯夜行"));

  QCommandLineParser args;
  args.addHelpOption();
  const QCommandLineOption mobile_option(QStringLiteral("mobile-preview"), QStringLiteral("Phone mode on the desktop."));
  const QCommandLineOption size_option(QStringLiteral("size"), QStringLiteral("Window size, e.g. 960x540."),
                                       QStringLiteral("WxH"));
  const QCommandLineOption click_option(QStringLiteral("click"),
                                        QStringLiteral("Click the button with this label after start-up."),
                                        QStringLiteral("LABEL"));
  const QCommandLineOption shot_option(QStringLiteral("screenshot"),
                                       QStringLiteral("Save the window to FILE (PNG) and quit."),
                                       QStringLiteral("FILE"));
  args.addOptions({mobile_option, size_option, click_option, shot_option});
  args.process(app);

  QSize size(1280, 720);
  if (args.isSet(size_option) && !parse_size(args.value(size_option), size)) {
    std::fprintf(stderr, "greylamp: --size takes WxH, e.g. 960x540\n");
    return 2;
  }

  if (!greylamp::ui::has_cjk_fonts())
    qWarning("greylamp: Noto CJK fonts are not installed; Chinese text uses whatever font is found");
  QApplication::setFont(greylamp::ui::serif_font(16));

  greylamp::ui::QtPlatform platform(args.isSet(mobile_option));
  greylamp::GameController controller(platform);
  controller.startup();

  greylamp::ui::MainWindow window(
      controller, [&platform](const std::string& relative) { return platform.asset_path(relative); });
  window.resize(size);
  window.show();

  // Each click waits its spacing after the one before it ran, however long that took, and
  // the screenshot waits after the last.
  const QStringList clicks = args.values(click_option);
  const QString shot = args.isSet(shot_option) ? args.value(shot_option) : QString();
  int status = 0;
  std::function<void(qsizetype)> step = [&](qsizetype i) {
    if (i < clicks.size()) {
      if (!window.click_label(clicks[i]))
        std::fprintf(stderr, "greylamp: no button \"%s\" to click\n", qPrintable(clicks[i]));
      QTimer::singleShot(CLICK_SPACING_MS, &window, [&step, i] { step(i + 1); });
      return;
    }
    if (shot.isEmpty()) return;
    QTimer::singleShot(SCREENSHOT_DELAY_MS, &window, [&window, &status, shot] {
      window.frame();
      if (!window.grab().save(shot, "PNG")) {
        std::fprintf(stderr, "greylamp: cannot write %s\n", qPrintable(shot));
        status = 1;
      }
      QCoreApplication::quit();
    });
  };
  if (!clicks.isEmpty() || !shot.isEmpty())
    QTimer::singleShot(CLICK_SPACING_MS, &window, [&step] { step(0); });
  const int rc = app.exec();
  return status ? status : rc;
}
