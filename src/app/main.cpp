// greylamp: the game's window.
//   --mobile-preview     phone mode on the desktop (always on Android and iOS)
//     --safe-area L,T,R,B  pixels a notch and the system bars cover, as on a phone
//   --size WxH           the window's size in pixels (default 1280x720)
//   --click LABEL        after start-up, click the button with this label (repeatable,
//                        in order); for reviewing a given screen
//   --screenshot FILE    after the first frames, save the window as a PNG and quit
//   --replay FILE        play a greylamp-script file in the window (see replay.h), with
//     --shots DIR        a PNG after every line that dumps and after the last, then quit
//     --seed N           the random seed (default: the one the file names, else 1)
//     --data-dir DIR     the data directory (default: a fresh one, removed at exit)
//     --keyboard         the focus ring where a keyboard player's would rest

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QIcon>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>

#include "game_controller.h"
#include "main_window.h"
#include "qt_platform.h"
#include "replay.h"
#include "safe_area.h"
#include "style.h"
#include "window_size.h"

namespace {

constexpr int SCREENSHOT_DELAY_MS = 300;
// The modal's choices wait out their opening lock before they can be clicked.
constexpr int CLICK_SPACING_MS = 350;

struct ReplayArgs {
  QString script, shots, data_dir;
  std::optional<std::uint64_t> seed;
  bool mobile = false, keyboard = false;
  QSize size;
};

// Never the player's own data directory: a replay plays in one of its own.
int replay(QApplication& app, const ReplayArgs& a) {
  QFile file(a.script);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "greylamp: cannot open %s\n", qPrintable(a.script));
    return 2;
  }
  const std::string text = file.readAll().toStdString();
  QTemporaryDir own_dir;
  greylamp::ui::ReplayOptions options;
  options.runner.seed = a.seed ? *a.seed : greylamp::ui::Replay::seed_named_in(text).value_or(1);
  options.runner.data_dir = (a.data_dir.isEmpty() ? own_dir.path() : a.data_dir).toStdString();
  options.runner.mobile = a.mobile;
  options.size = a.size;
  options.shots_dir = a.shots;
  options.real_time = a.shots.isEmpty();
  options.keyboard = a.keyboard;
  if (a.data_dir.isEmpty() && !own_dir.isValid()) {
    std::fprintf(stderr, "greylamp: cannot make a data directory for the replay\n");
    return 2;
  }
  greylamp::ui::Replay r(options);
  std::istringstream in(text);
  const int status = r.play(in, std::cout, std::cerr);
  std::cout.flush();
  if (!a.shots.isEmpty() || !r.window()->isVisible()) return status;
  r.go_live();  // watched to the end: the game is the watcher's from here
  app.exec();
  return status;
}

// The desktop window opens where the player left it (or centred at the default size) and,
// unless a size was asked for, remembers where it is left this time; full screen if the
// settings say so.
void open_window(greylamp::ui::MainWindow& window, const greylamp::GameController& controller,
                 std::optional<QSize> asked, bool mobile) {
  if (mobile || asked) {
    window.resize(asked.value_or(QSize(1280, 720)));
  } else {
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
      if (screen != QGuiApplication::primaryScreen()) screens << screen->availableGeometry();
    window.setGeometry(greylamp::ui::opening_place(controller.settings().window, screens, QSize(1280, 720)));
    window.remember_place(true);
  }
  if (!mobile && controller.settings().fullscreen) window.setWindowState(Qt::WindowFullScreen);
  window.show();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Fixed names keep the per-user data directory where it was on every run.
  QCoreApplication::setOrganizationName(QStringLiteral("greylamp"));
  QCoreApplication::setApplicationName(QStringLiteral("greylamp"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("灰灯夜行"));
  // The installed desktop entry's id and its icon's picture, so the window and its launcher match.
  QGuiApplication::setDesktopFileName(QStringLiteral(GREYLAMP_APP_ID));
  QApplication::setWindowIcon(QIcon(
      greylamp::ui::QtPlatform::asset_file(greylamp::ui::QtPlatform::find_asset_dir(), "icon/greylamp.png")));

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
  const QCommandLineOption replay_option(QStringLiteral("replay"),
                                         QStringLiteral("Play a greylamp-script file in the window."),
                                         QStringLiteral("FILE"));
  const QCommandLineOption shots_option(QStringLiteral("shots"),
                                        QStringLiteral("With --replay: a PNG after every line that dumps and "
                                                       "after the last, into DIR; then quit."),
                                        QStringLiteral("DIR"));
  const QCommandLineOption seed_option(QStringLiteral("seed"),
                                       QStringLiteral("With --replay: the random seed (default: the one the "
                                                      "file names on its first line, else 1)."),
                                       QStringLiteral("N"));
  const QCommandLineOption data_option(QStringLiteral("data-dir"),
                                       QStringLiteral("With --replay: the data directory (default: a fresh "
                                                      "one, removed at exit)."),
                                       QStringLiteral("DIR"));
  const QCommandLineOption safe_option(QStringLiteral("safe-area"),
                                       QStringLiteral("With --mobile-preview: pixels a phone's notch and bars cover "
                                                      "at the left, top, right and bottom, e.g. 40,0,0,24."),
                                       QStringLiteral("L,T,R,B"));
  const QCommandLineOption keyboard_option(QStringLiteral("keyboard"),
                                           QStringLiteral("With --replay: show the focus ring where a "
                                                          "keyboard player's would rest."));
  args.addOptions({mobile_option, size_option, click_option, shot_option, replay_option, shots_option,
                   seed_option, data_option, keyboard_option, safe_option});
  args.process(app);
  // Phones always play in phone mode; the desktop only when asked to preview it.
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
  const bool mobile = true;
#else
  const bool mobile = args.isSet(mobile_option);
#endif
  if (args.isSet(safe_option)) {
    const QStringList parts = args.value(safe_option).split(QLatin1Char(','));
    bool ok = parts.size() == 4 && mobile;
    int v[4] = {};
    for (int i = 0; ok && i < 4; ++i) {
      v[i] = parts[i].toInt(&ok);
      ok = ok && v[i] >= 0 && v[i] <= 10000;
    }
    if (!ok) {
      std::fprintf(stderr, "greylamp: --safe-area takes four pixel counts L,T,R,B and goes with --mobile-preview\n");
      return 2;
    }
    greylamp::ui::set_preview_safe_insets(QMargins(v[0], v[1], v[2], v[3]));
  }

  QSize size(1280, 720);
  if (args.isSet(size_option) && !greylamp::ui::parse_window_size(args.value(size_option), size)) {
    std::fprintf(stderr, "greylamp: --size takes WxH, e.g. 960x540\n");
    return 2;
  }

  if (!greylamp::ui::has_cjk_fonts())
    qWarning("greylamp: Noto CJK fonts are not installed; Chinese text uses whatever font is found");
  QApplication::setFont(greylamp::ui::serif_font(16));

  for (const QCommandLineOption* o : {&shots_option, &seed_option, &data_option, &keyboard_option}) {
    if (args.isSet(*o) && !args.isSet(replay_option)) {
      std::fprintf(stderr, "greylamp: --%s goes with --replay\n", qPrintable(o->names().front()));
      return 2;
    }
  }
  if (args.isSet(replay_option)) {
    ReplayArgs a;
    a.script = args.value(replay_option);
    a.shots = args.value(shots_option);
    a.data_dir = args.value(data_option);
    a.mobile = mobile;
    a.keyboard = args.isSet(keyboard_option);
    a.size = size;
    if (args.isSet(seed_option)) {
      bool ok = false;
      a.seed = args.value(seed_option).toULongLong(&ok);
      if (!ok) {
        std::fprintf(stderr, "greylamp: --seed takes a whole number\n");
        return 2;
      }
    }
    return replay(app, a);
  }

  greylamp::ui::QtPlatform platform(mobile);
  platform.lock_data_folder();  // a second copy plays without saving, and its menu says so
  greylamp::GameController controller(platform);
  controller.startup();

  greylamp::ui::MainWindow window(
      controller, [&platform](const std::string& relative) { return platform.asset_path(relative); });
  const bool sized = args.isSet(size_option) || args.isSet(shot_option);
  open_window(window, controller, sized ? std::optional<QSize>(size) : std::nullopt, mobile);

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
