#pragma once
// The real platform: wall and monotonic clocks, files in the per-user data directory,
// the asset folder, quitting, and sound through Qt Multimedia.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "folder_lock.h"
#include "platform.h"

namespace greylamp::ui {

class AudioOut;

// The files of one folder on disk, by bare file name: read with a size cap, written through
// a temporary file made new (never through a link) and renamed into place, synced.
class QtFolder : public greylamp::FileFolder {
 public:
  explicit QtFolder(QString dir = {}) : dir_(std::move(dir)) {}
  ReadResult read_text(const std::string& name, std::size_t max_bytes) override;
  // The folder is made when first written.
  bool write_text_atomic(const std::string& name, const std::string& text) override;
  bool file_exists(const std::string& name) override;
  bool rename_file(const std::string& from, const std::string& to) override;
  bool remove_file(const std::string& name) override;
  std::vector<std::string> list_files(const std::string& prefix) override;
  bool write_text_keeping(const std::string& name, const std::string& backup, const std::string& text) override;
  const QString& dir() const { return dir_; }

 private:
  // The full path of a bare file name in the folder; empty for anything else.
  QString file(const std::string& name) const;
  QString dir_;
};

class QtPlatform : public greylamp::Platform {
 public:
  // The data directory is GREYLAMP_DATA_DIR when set, else the per-user application data
  // location (so the organisation and application names must be set first). The
  // configuration folder is GREYLAMP_CONFIG_DIR when set, else the data directory when
  // GREYLAMP_DATA_DIR names one, else the user's configuration location's "greylamp"
  // ($XDG_CONFIG_HOME/greylamp).
  explicit QtPlatform(bool mobile);
  ~QtPlatform() override;

  std::int64_t unix_seconds() override;
  std::int64_t monotonic_usec() override;
  std::uint64_t entropy() override;

  greylamp::FileFolder& data_folder() override { return data_; }
  greylamp::FileFolder& config_folder() override { return config_; }
  // Takes the data directory's lock for the life of this platform (see folder_lock.h);
  // false when another copy of the game holds it. The program asks once at start-up; a
  // replay, in a folder of its own, and the tests need not.
  bool lock_data_folder();
  bool holds_data_folder() const override { return !held_elsewhere_; }

  bool asset_exists(const std::string& path) override;
  // The file of an asset, for the view to load; empty when the path leaves the folder.
  QString asset_path(const std::string& relative) const;
  // The folder the platform looks for assets in: GREYLAMP_ASSETS, beside the program,
  // the installed share folder, or, for a program inside this build tree, this build's
  // folder (on Android, the package's own assets). Found nowhere, it says so once.
  static QString find_asset_dir();
  // `relative` inside `dir`; empty when the path would leave it.
  static QString asset_file(const QString& dir, const std::string& relative);

  bool is_mobile() override { return mobile_; }
  void quit() override;

  bool load_music(const std::string& path) override;
  void play_music() override;
  void set_music_volume_db(double db) override;
  void set_music_finished(std::function<void()> handler) override;
  void stop_music() override;
  void start_ambience(int frames_per_second, double buffer_seconds, double volume_db) override;
  std::size_t ambience_frames_free() override;
  void push_ambience(const StereoFrame* frames, std::size_t count) override;
  void stop_ambience() override;
  void pause_audio() override;
  void resume_audio() override;

  void warn(const std::string& message) override;

  const QString& data_dir() const { return data_dir_; }
  const QString& config_dir() const { return config_.dir(); }
  const QString& asset_dir() const { return asset_dir_; }

 private:
  // Sound starts a moment after the first paint (see audio_out.h).
  // Until then the platform keeps what the game asked of it, and hands it on then.
  void start_audio();

  bool mobile_;
  QString data_dir_;
  QtFolder data_;
  QtFolder config_;
  greylamp::FolderLock lock_;
  bool held_elsewhere_ = false;
  QString asset_dir_;
  QElapsedTimer monotonic_;
  struct Asked {
    QString music;  // the track to load, once sound starts
    bool playing = false;
    std::optional<double> music_db;
    std::function<void()> music_finished;
    bool ambience = false;
    int ambience_rate = 0;
    double ambience_buffer = 0.0, ambience_db = 0.0;
    bool paused = false;
  } asked_;
  bool audio_started_ = false;
  std::unique_ptr<AudioOut> audio_;  // none until sound starts, or when it cannot
  std::unique_ptr<QObject> first_paint_;
};

}  // namespace greylamp::ui
