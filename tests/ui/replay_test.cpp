// greylamp --replay, run as a player would run it: a script plays in the window with the
// output and exit status of greylamp-script, and --shots leaves a picture of the window
// after every line that dumps and after the last. Runs offscreen.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "style.h"

namespace {

struct Run {
  int status = -1;
  QByteArray out, err;
};

Run run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  Run r;
  if (!p.waitForFinished(120'000)) return r;
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

// A run's id ends in a part from the operating system's entropy, new in every process;
// everything else a seed plays is the same in each.
QByteArray without_id_entropy(const QByteArray& out) {
  QString s = QString::fromUtf8(out);
  s.replace(QRegularExpression(QStringLiteral("(\"run_id\":\"[^\"]*)-[0-9a-f]{16}\"")), QStringLiteral("\\1\""));
  return s.toUtf8();
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(text);
  return path;
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 30;
}

}  // namespace

class ReplayTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void the_replay_pictures_the_line_that_dumps_and_the_last() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = write(dir, QStringLiteral("two.jsonl"),
                                 "# two presses, one dump\n"
                                 "{\"press\": \"开始新游戏\", \"dump\": [\"modal\"]}\n"
                                 "\n"
                                 "{\"press\": \"生存 · 15天 / 2件遗物\"}\n");
    const QString shots = dir.filePath(QStringLiteral("shots"));
    const Run r = run(QStringLiteral(GREYLAMP_APP),
                      {QStringLiteral("--replay"), script, QStringLiteral("--shots"), shots, QStringLiteral("--size"),
                       QStringLiteral("960x540")});
    QCOMPARE(r.status, 0);
    // Pictures are named by the script's line numbers: the dump, and the last line.
    QCOMPARE(QDir(shots).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("line-0002.png"), QStringLiteral("line-0004.png")}));
    const QImage modal(QDir(shots).filePath(QStringLiteral("line-0002.png")));
    QCOMPARE(modal.size(), QSize(960, 540));
    // The difficulty choice stands fully faded in: paper in the middle, dimmed at the edge.
    QVERIFY(near(modal.pixelColor(480, 150), QColor(greylamp::ui::palette::light)));
    QVERIFY(modal.pixelColor(8, 8).lightness() < 40);
    const QImage story(QDir(shots).filePath(QStringLiteral("line-0004.png")));
    QCOMPARE(story.size(), QSize(960, 540));
    QVERIFY(story != modal);

    // What it prints is what greylamp-script prints for the same script.
    const Run headless = run(QStringLiteral(GREYLAMP_SCRIPT), {script});
    QCOMPARE(headless.status, 0);
    QVERIFY(!r.out.isEmpty());
    QCOMPARE(r.out, headless.out);
  }

  void a_line_that_fails_ends_the_replay_with_the_runners_status_and_its_picture() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = write(dir, QStringLiteral("missing.jsonl"),
                                  "{\"press\": \"开始新游戏\"}\n"
                                  "{\"press\": \"不存在的按钮\"}\n"
                                  "{\"press\": \"返回\"}\n");
    const QString shots = dir.filePath(QStringLiteral("shots"));
    Run r = run(QStringLiteral(GREYLAMP_APP), {QStringLiteral("--replay"), missing, QStringLiteral("--shots"), shots});
    QCOMPARE(r.status, 2);
    QVERIFY(r.err.contains("line 2: "));
    QCOMPARE(QDir(shots).entryList(QDir::Files), QStringList{QStringLiteral("line-0002.png")});
    QCOMPARE(QImage(QDir(shots).filePath(QStringLiteral("line-0002.png"))).size(), QSize(1280, 720));

    const QString wrong = write(dir, QStringLiteral("wrong.jsonl"),
                                "{\"expect\": {\"/menu/buttons/0/text\": \"继续上次进度\"}}\n");
    r = run(QStringLiteral(GREYLAMP_APP), {QStringLiteral("--replay"), wrong, QStringLiteral("--shots"), shots});
    QCOMPARE(r.status, 1);
    QVERIFY(QFile::exists(QDir(shots).filePath(QStringLiteral("line-0001.png"))));

    // A script that cannot be read is a line that cannot run.
    r = run(QStringLiteral(GREYLAMP_APP),
            {QStringLiteral("--replay"), dir.filePath(QStringLiteral("none.jsonl")), QStringLiteral("--shots"), shots});
    QCOMPARE(r.status, 2);
  }

  void a_recorded_seed_is_the_replays_seed() {
    // The scenario recorder names its seed on the first line; the replay plays with it and
    // so prints what greylamp-script prints with that seed.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = write(dir, QStringLiteral("seeded.jsonl"),
                                 "# Play with: greylamp-script --seed 7. A morning.\n"
                                 "{\"press\": \"开始新游戏\"}\n"
                                 "{\"press\": \"生存 · 15天 / 2件遗物\", \"dump\": [\"run\"]}\n");
    const Run replayed = run(QStringLiteral(GREYLAMP_APP), {QStringLiteral("--replay"), script, QStringLiteral("--shots"),
                                                            dir.filePath(QStringLiteral("shots"))});
    const Run seven = run(QStringLiteral(GREYLAMP_SCRIPT), {QStringLiteral("--seed"), QStringLiteral("7"), script});
    const Run one = run(QStringLiteral(GREYLAMP_SCRIPT), {script});
    QCOMPARE(replayed.status, 0);
    QVERIFY(replayed.out.contains("\"run_id\":\"1767225601-1000000-"));
    QCOMPARE(without_id_entropy(replayed.out), without_id_entropy(seven.out));
    QVERIFY(without_id_entropy(seven.out) != without_id_entropy(one.out));  // the seed shows in the run
  }
};

QTEST_GUILESS_MAIN(ReplayTest)
#include "replay_test.moc"
