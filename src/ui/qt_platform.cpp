#include "qt_platform.h"

#include "audio_out.h"
#ifdef GREYLAMP_AUDIO_LINKED
#include "qt_audio.h"
#endif

#include <QCoreApplication>
#include <QEvent>
#include <QLibrary>
#include <QRandomGenerator>
#include <QTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>
#include <atomic>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

// Where the installed program finds its pictures, from the folder it lives in.
#ifndef GREYLAMP_INSTALL_ASSET_DIR
#define GREYLAMP_INSTALL_ASSET_DIR "../share/greylamp/assets"
#endif

namespace greylamp::ui {

namespace {

QString env_path(const char* name) {
  return QDir::cleanPath(qEnvironmentVariable(name));
}

// Said once however often the folder is looked for: the game, its window and a replay
// each ask.
void warn_no_asset_dir(const QStringList& looked_in) {
  static std::atomic_bool said{false};
  if (said.exchange(true)) return;
  qWarning().noquote() << QStringLiteral(
                              "greylamp: no asset folder found (looked in %1); the game runs without its "
                              "pictures and music. GREYLAMP_ASSETS=DIR names the folder.")
                              .arg(looked_in.join(QStringLiteral(", ")));
}

#if defined(GREYLAMP_BUILD_ASSET_DIR) && !defined(Q_OS_ANDROID)
bool inside(const QString& dir, const QString& root) {
  const QString d = QFileInfo(dir).canonicalFilePath(), r = QFileInfo(root).canonicalFilePath();
  return !d.isEmpty() && !r.isEmpty() && (d == r || d.startsWith(r + QLatin1Char('/')));
}
#endif

}  // namespace

QString QtPlatform::find_asset_dir() {
  // Named explicitly, the folder is used even when it does not exist: nothing is found.
  if (!qEnvironmentVariableIsEmpty("GREYLAMP_ASSETS")) {
    const QString dir = env_path("GREYLAMP_ASSETS");
    if (!QFileInfo(dir).isDir()) warn_no_asset_dir({dir});
    return dir;
  }
#ifdef Q_OS_ANDROID
  // The package carries them among its own assets (docs/android.md).
  return QStringLiteral("assets:/greylamp");
#else
  const QString app_dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                       : QDir::currentPath();
  QStringList candidates{app_dir + QStringLiteral("/assets"),
                         app_dir + QStringLiteral("/" GREYLAMP_INSTALL_ASSET_DIR)};
#ifdef GREYLAMP_BUILD_ASSET_DIR
  // Only a program that still lives in the build tree falls back on the pictures that
  // build drew: an installed copy uses its own, or says it has none.
  const QString built = QStringLiteral(GREYLAMP_BUILD_ASSET_DIR);
  if (inside(app_dir, QFileInfo(built).path())) candidates << built;
#endif
  for (const QString& dir : candidates)
    if (QFileInfo(dir).isDir()) return QDir::cleanPath(dir);
  for (QString& dir : candidates) dir = QDir::cleanPath(dir);
  warn_no_asset_dir(candidates);
  return candidates.back();
#endif
}

namespace {

std::filesystem::path fs_path(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

#ifdef Q_OS_UNIX
// The rename is only durable once the directory entry itself reaches the disk.
void sync_directory(const QString& dir) {
  const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
#else
void sync_directory(const QString&) {}
#endif

// Writes `text` to a file made new at `path`, synced to disk. Whatever already has the name
// (a leftover of a crash, or a link planted to point outside the folder) is unlinked, never
// followed, and the file is created exclusively, so a link planted again in between makes
// the write fail rather than reach its target. A file that cannot be written whole is
// removed again: a failed write leaves nothing behind.
// The written file takes the name's place; rename replaces a link at the name itself, never
// what it points to. On failure the written file is removed, so nothing is left behind.
bool move_into_place(const QString& made, const QString& path, const QString& dir) {
  std::error_code ec;
  std::filesystem::rename(fs_path(made), fs_path(path), ec);
  if (ec) {
    std::filesystem::remove(fs_path(made), ec);
    return false;
  }
  sync_directory(dir);
  return true;
}

bool write_new_file(const QString& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::remove(fs_path(path), ec);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
  bool ok = file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.flush();
#ifdef Q_OS_UNIX
  // A failed sync must not replace a good file.
  ok = ok && ::fsync(file.handle()) == 0;
#endif
  file.close();
  ok = ok && file.error() == QFileDevice::NoError;
  if (!ok) std::filesystem::remove(fs_path(path), ec);
  return ok;
}

}  // namespace

namespace {

// Loading Qt Multimedia and reaching the sound server takes a while: it waits until the
// first frame has been on screen for a moment, with whatever else follows it.
constexpr int AUDIO_AFTER_PAINT_MS = 100;

// Waits for the first paint of any window, then calls `then` a moment later.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(std::function<void()> then) : then_(std::move(then)) { qApp->installEventFilter(this); }
  ~FirstPaint() override {
    if (qApp) qApp->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      qApp->removeEventFilter(this);
      QTimer::singleShot(AUDIO_AFTER_PAINT_MS, this, [this] { then_(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> then_;
  bool seen_ = false;
};

// The sound: Qt Multimedia through the module beside the program (or, installed, in its
// library folder), or linked in where there is no module (phones).
std::unique_ptr<AudioOut> make_audio() {
#ifdef GREYLAMP_AUDIO_LINKED
  return std::make_unique<QtAudio>();
#else
  using Maker = AudioOut* (*)();
  const QString dir = QCoreApplication::applicationDirPath();
  QStringList candidates{dir + QStringLiteral("/greylamp-audio"),
                         dir + QStringLiteral("/../" GREYLAMP_INSTALL_LIBDIR "/greylamp/greylamp-audio")};
#ifdef GREYLAMP_BUILD_AUDIO_MODULE
  candidates << QStringLiteral(GREYLAMP_BUILD_AUDIO_MODULE);
#endif
  QString why;
  for (const QString& path : candidates) {
    QLibrary module(path);  // stays loaded: a QLibrary does not unload what it let go of
    if (auto make = reinterpret_cast<Maker>(module.resolve(AUDIO_OUT_MAKER))) return std::unique_ptr<AudioOut>(make());
    if (why.isEmpty()) why = module.errorString();
  }
  qWarning().noquote() << QStringLiteral("greylamp: the sound module cannot be loaded (%1); the game plays without sound")
                              .arg(why);
  return nullptr;
#endif
}

}  // namespace

QtPlatform::QtPlatform(bool mobile) : mobile_(mobile) {
  monotonic_.start();
  data_dir_ = qEnvironmentVariableIsEmpty("GREYLAMP_DATA_DIR")
                  ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                  : env_path("GREYLAMP_DATA_DIR");
  data_ = QtFolder(data_dir_);
  // A data directory named for a test or a replay takes the settings too, so that neither
  // reads nor writes the player's own.
  config_ = QtFolder(!qEnvironmentVariableIsEmpty("GREYLAMP_CONFIG_DIR") ? env_path("GREYLAMP_CONFIG_DIR")
                     : !qEnvironmentVariableIsEmpty("GREYLAMP_DATA_DIR")
                         ? data_dir_
                         : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               QStringLiteral("/greylamp"));
  asset_dir_ = find_asset_dir();
  if (qApp) first_paint_ = std::make_unique<FirstPaint>([this] { start_audio(); });
}

QtPlatform::~QtPlatform() = default;

void QtPlatform::start_audio() {
  if (audio_started_) return;
  audio_started_ = true;
  first_paint_.reset();
  audio_ = make_audio();
  if (!audio_) return;
  // What the game asked for while the window came up, in the order it would have been done.
  if (asked_.music_db) audio_->set_music_volume_db(*asked_.music_db);
  if (asked_.music_finished) audio_->set_music_finished(std::move(asked_.music_finished));
  if (!asked_.music.isEmpty()) {
    if (!audio_->load_music(asked_.music))
      qWarning().noquote() << QStringLiteral("greylamp: the music %1 cannot be played").arg(asked_.music);
    else if (asked_.playing)
      audio_->play_music();
  }
  if (asked_.ambience) audio_->start_ambience(asked_.ambience_rate, asked_.ambience_buffer, asked_.ambience_db);
  if (asked_.paused) audio_->pause();
  asked_ = {};
}

bool QtPlatform::load_music(const std::string& path) {
  const QString file = asset_path(path);
  if (file.isEmpty()) return false;
  if (audio_started_) return audio_ && audio_->load_music(file);
  // Read when sound starts; a track that is there is taken for now.
  const QFileInfo info(file);
  if (!info.isFile() || !info.isReadable()) return false;
  asked_.music = file;
  asked_.playing = false;
  return true;
}
void QtPlatform::play_music() {
  if (audio_started_) {
    if (audio_) audio_->play_music();
  } else {
    asked_.playing = !asked_.music.isEmpty();
  }
}
void QtPlatform::set_music_volume_db(double db) {
  if (audio_started_) {
    if (audio_) audio_->set_music_volume_db(db);
  } else {
    asked_.music_db = db;
  }
}
void QtPlatform::set_music_finished(std::function<void()> handler) {
  if (audio_started_) {
    if (audio_) audio_->set_music_finished(std::move(handler));
  } else {
    asked_.music_finished = std::move(handler);
  }
}
void QtPlatform::stop_music() {
  if (audio_started_) {
    if (audio_) audio_->stop_music();
  } else {
    asked_.music.clear();  // as a stopped sink, it lets its track go
    asked_.playing = false;
  }
}
void QtPlatform::start_ambience(int frames_per_second, double buffer_seconds, double volume_db) {
  if (audio_started_) {
    if (audio_) audio_->start_ambience(frames_per_second, buffer_seconds, volume_db);
    return;
  }
  asked_.ambience = true;
  asked_.ambience_rate = frames_per_second;
  asked_.ambience_buffer = buffer_seconds;
  asked_.ambience_db = volume_db;
}
std::size_t QtPlatform::ambience_frames_free() { return audio_ ? audio_->ambience_frames_free() : 0; }
void QtPlatform::push_ambience(const StereoFrame* frames, std::size_t count) {
  if (audio_) audio_->push_ambience(frames, count);
}
void QtPlatform::stop_ambience() {
  if (audio_started_) {
    if (audio_) audio_->stop_ambience();
  } else {
    asked_.ambience = false;
  }
}
void QtPlatform::pause_audio() {
  if (audio_started_) {
    if (audio_) audio_->pause();
  } else {
    asked_.paused = true;
  }
}
void QtPlatform::resume_audio() {
  if (audio_started_) {
    if (audio_) audio_->resume();
  } else {
    asked_.paused = false;
  }
}

std::int64_t QtPlatform::unix_seconds() { return QDateTime::currentSecsSinceEpoch(); }

std::int64_t QtPlatform::monotonic_usec() { return monotonic_.nsecsElapsed() / 1000; }

std::uint64_t QtPlatform::entropy() { return QRandomGenerator::system()->generate64(); }

QString QtFolder::file(const std::string& name) const {
  const QString n = QString::fromStdString(name);
  // The game asks for bare names only; anything with a path in it is refused.
  if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..") ||
      n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || dir_.isEmpty())
    return {};
  return dir_ + QLatin1Char('/') + n;
}

ReadResult QtFolder::read_text(const std::string& name, std::size_t max_bytes) {
  const QString path = file(name);
  if (path.isEmpty()) return {ReadStatus::Missing, {}};
  const QFileInfo info(path);
  if (!info.exists()) return {ReadStatus::Missing, {}};
  if (!info.isFile()) return {ReadStatus::Unreadable, {}};
  if (std::uint64_t(info.size()) > max_bytes) return {ReadStatus::TooLarge, {}};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {ReadStatus::Unreadable, {}};
  // The file may have grown since it was measured: read one byte past the limit to know.
  const QByteArray bytes = file.read(qint64(std::min<std::size_t>(max_bytes, 1u << 30)) + 1);
  if (file.error() != QFileDevice::NoError) return {ReadStatus::Unreadable, {}};
  if (std::size_t(bytes.size()) > max_bytes) return {ReadStatus::TooLarge, {}};
  return {ReadStatus::Ok, bytes.toStdString()};
}

bool QtFolder::write_text_atomic(const std::string& name, const std::string& text) {
  try {
    const QString path = file(name);
    if (path.isEmpty() || !QDir().mkpath(dir_)) return false;
    const QString made = path + QStringLiteral(".tmp");
    if (!write_new_file(made, text)) return false;
    return move_into_place(made, path, dir_);
  } catch (...) {
    return false;
  }
}

bool QtFolder::file_exists(const std::string& name) {
  const QString path = file(name);
  return !path.isEmpty() && QFileInfo(path).isFile();
}

bool QtFolder::rename_file(const std::string& from, const std::string& to) {
  const QString a = file(from), b = file(to);
  if (a.isEmpty() || b.isEmpty() || !QFileInfo(a).isFile()) return false;
  // std::filesystem::rename replaces an existing target; QFile::rename refuses to.
  std::error_code ec;
  std::filesystem::rename(fs_path(a), fs_path(b), ec);
  if (ec) return false;
  sync_directory(dir_);
  return true;
}

bool QtFolder::remove_file(const std::string& name) {
  const QString path = file(name);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  std::error_code ec;
  const bool removed = std::filesystem::remove(fs_path(path), ec);
  if (removed) sync_directory(dir_);
  return removed && !ec;
}

std::vector<std::string> QtFolder::list_files(const std::string& prefix) {
  std::vector<std::string> out;
  if (dir_.isEmpty()) return out;
  const QDir dir(dir_);
  for (const QString& n : dir.entryList({QString::fromStdString(prefix) + QLatin1Char('*')},
                                        QDir::Files | QDir::Hidden, QDir::Name)) {
    const std::string s = n.toStdString();
    if (s.compare(0, prefix.size(), prefix) == 0) out.push_back(s);
  }
  return out;
}

bool QtFolder::write_text_keeping(const std::string& name, const std::string& backup, const std::string& text) {
  try {
    const QString target = file(name), kept = file(backup), made = file(keeping_temp_name(name));
    if (target.isEmpty() || kept.isEmpty() || made.isEmpty() || !QDir().mkpath(dir_)) return false;
    if (!write_new_file(made, text)) return false;  // the new text is synced to disk
    // Both renames, then one sync of the directory for the two of them. Nothing is written
    // through a link; one in the file's place is not the game's file and is not kept as its
    // backup, only replaced.
    std::error_code ec;
    const QFileInfo old(target);
    if (old.isFile() && !old.isSymLink()) std::filesystem::rename(fs_path(target), fs_path(kept), ec);
    return move_into_place(made, target, dir_);
  } catch (...) {
    return false;
  }
}

bool QtPlatform::lock_data_folder() {
  if (data_dir_.isEmpty()) return true;
  held_elsewhere_ = lock_.take(fs_path(data_dir_)) == FolderLock::Result::HeldElsewhere;
  return !held_elsewhere_;
}

QString QtPlatform::asset_file(const QString& dir, const std::string& relative) {
  const QString rel = QDir::cleanPath(QString::fromStdString(relative));
  if (rel.isEmpty() || QDir::isAbsolutePath(rel) || rel == QLatin1String("..") ||
      rel.startsWith(QLatin1String("../")))
    return {};
  return dir + QLatin1Char('/') + rel;
}

QString QtPlatform::asset_path(const std::string& relative) const { return asset_file(asset_dir_, relative); }

bool QtPlatform::asset_exists(const std::string& path) {
  const QString p = asset_path(path);
  return !p.isEmpty() && QFileInfo(p).isFile();
}

void QtPlatform::quit() {
  // Queued: the game asks from inside a button press, which must finish first.
  if (auto* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void QtPlatform::warn(const std::string& message) {
  qWarning().noquote() << QString::fromStdString(message);
}

}  // namespace greylamp::ui
