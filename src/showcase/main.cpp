// greylamp-showcase: the standalone inventory screen.
//   --size WxH           the window's size in pixels (default 1280x720)
//   --screenshot FILE    after the first frames, save the window as a PNG and quit
//   --click LABEL        before the screenshot, press the button with this label (repeatable)

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "qt_platform.h"
#include "showcase/showcase.h"
#include "showcase_window.h"
#include "style.h"
#include "window_size.h"

namespace {

// The wait between starting the event loop and the screenshot, giving the window time to be laid
// out and painted.
constexpr int SETTLE_MS = 400;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("greylamp-showcase"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("小桃的背包"));

  QCommandLineParser args;
  args.addHelpOption();
  const QCommandLineOption size_option(QStringLiteral("size"), QStringLiteral("Window size, e.g. 960x540."),
                                       QStringLiteral("WxH"));
  const QCommandLineOption shot_option(QStringLiteral("screenshot"),
                                       QStringLiteral("Save the window to FILE (PNG) and quit."),
                                       QStringLiteral("FILE"));
  const QCommandLineOption click_option(QStringLiteral("click"),
                                        QStringLiteral("Press the button with this label first (repeatable)."),
                                        QStringLiteral("LABEL"));
  args.addOptions({size_option, shot_option, click_option});
  // Prints help or reports an unknown option and ends the program itself, so the code below sees
  // only options that parsed.
  args.process(app);

  QSize size(1280, 720);
  // A malformed size ends with status 2 before any window appears; without the option the default
  // stands.
  if (args.isSet(size_option) && !greylamp::ui::parse_window_size(args.value(size_option), size)) {
    std::fprintf(stderr, "greylamp-showcase: --size takes WxH, e.g. 960x540\n");
    return 2;
  }
  if (!greylamp::ui::has_cjk_fonts())
    qWarning("greylamp-showcase: Noto CJK fonts are not installed; Chinese text uses whatever font is found");
  QApplication::setFont(greylamp::ui::sans_font(16));

  // The model's clock refers to this timer, so it must be declared first and outlive both model
  // and window.
  QElapsedTimer clock;
  clock.start();
  greylamp::showcase::Showcase model([&clock] { return std::int64_t(clock.elapsed()); });
  greylamp::showcase_ui::ShowcaseWindow window(model, greylamp::ui::QtPlatform::find_asset_dir());
  window.resize(size);
  window.show();

  const QStringList clicks = args.values(click_option);
  const QString shot = args.value(shot_option);
  if (shot.isEmpty() && clicks.isEmpty()) return app.exec();

  int status = 0;
  for (const QString& label : clicks) {
    bool pressed = false;
    // Asked again for each label, because a press can change what is reachable: after closing,
    // only the open button is left. The first enabled match wins, and the loop stops there since
    // the list is then out of date.
    for (const auto& p : model.pressables())
      if (QString::fromStdString(p.label) == label && p.enabled) {
        window.press(p.press);
        pressed = true;
        break;
      }
    // A label that is not found is reported, but the remaining clicks and the screenshot go on and
    // the exit status is unaffected.
    if (!pressed) std::fprintf(stderr, "greylamp-showcase: no button \"%s\" to press\n", qPrintable(label));
  }
  if (shot.isEmpty()) return app.exec();
  // Fires only once app.exec runs below. Capturing by reference works because main is still inside
  // that call, so its locals are alive.
  QTimer::singleShot(SETTLE_MS, &window, [&] {
    // Ends running animations first, so the picture does not depend on how far a fade had got.
    window.finish_motion();
    if (!window.grab().save(shot, "PNG")) {
      std::fprintf(stderr, "greylamp-showcase: cannot write %s\n", qPrintable(shot));
      status = 1;
    }
    QCoreApplication::quit();
  });
  const int rc = app.exec();
  // A failed save gives 1 even though the event loop itself ended normally.
  return status ? status : rc;
}
