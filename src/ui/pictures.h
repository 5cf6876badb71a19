#pragma once
// The game's pictures, loaded once from the asset folder and kept. A missing or unreadable
// file leaves its frame empty and is reported once; it never stops the game.

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <string>
#include <utility>

#include "screens/screen_model.h"

class QPainter;

namespace greylamp::ui {

// The file of an asset path relative to the asset folder; empty when it leaves the folder.
using AssetResolver = std::function<QString(const std::string& relative)>;

class PictureCache {
 public:
  explicit PictureCache(AssetResolver resolve);

  // The whole picture; a null pixmap when there is none.
  QPixmap picture(const std::string& file);
  // One region of a picture (all of it when the region is empty), clipped to the picture.
  QPixmap region(const greylamp::PictureRegion& region);
  // Forgets the pictures that nothing shows any more, but for the sheets: the large ones and
  // those read ahead.
  void let_go();
  // Reads these pictures on a thread of the cache's own, each handed to the cache on the
  // window's thread when read, unless it was asked for and read there first.
  void read_ahead(const std::vector<std::string>& files);
  // Until every picture asked for so far is read; their hand-overs then wait for the loop.
  void finish_reading() { readers_.waitForDone(); }
  // True once every picture asked to be read ahead is read; what was read is then in the
  // cache, handed over now if the loop has not yet done so.
  bool done_reading();

 private:
  AssetResolver resolve_;
  // The region shown; another is cut again from its sheet, which is a copy of memory.
  static constexpr std::size_t KEPT_REGIONS = 1;
  // A picture this large is a sheet of regions, and kept: it takes long to read.
  static constexpr qint64 SHEET_PIXELS = 1024 * 1024;
  QHash<QString, QPixmap> pictures_;
  std::deque<std::pair<QString, QPixmap>> regions_;  // newest first
  QSet<QString> missing_;  // reported already
  QSet<QString> kept_;     // read ahead: sheets, however small
  // A sheet of regions, kept whole and packed: one read ahead, or a large one.
  bool is_sheet(const QString& key, QSize size) const;
  // What a read picture is handed to, on the cache's thread: it goes after the reader is
  // waited for, and takes any hand-over not yet made with it.
  QObject handover_;
  // Its own thread, so a sheet being read keeps none of the painter's.
  QThreadPool readers_;
};

// `picture` scaled to cover `target` keeping its aspect, the overflow cropped evenly.
QRectF cover_source(QSizeF picture, QSizeF target);

// A picture scaled to cover a size, kept for that size. Asked for when the picture or the
// size is set, it is worked out on another core until the paint that shows it takes it
// (a first paint of a screen has more to do than wait for a smooth scaling); taken unasked,
// it is scaled there and then. `turn` changes the picture first (a portrait's mood), off
// the window's thread too; `variant` tells one such change from another.
class CoverScaler {
 public:
  using Turn = std::function<QImage(const QImage&)>;
  void ask(const QPixmap& picture, QSize size, qreal dpr, std::uint64_t variant = 0, Turn turn = {});
  const QPixmap& take(const QPixmap& picture, QSize size, qreal dpr, std::uint64_t variant = 0, Turn turn = {});

 private:
  struct Key {
    qint64 picture = 0;
    QSize size;
    qreal dpr = 0;
    std::uint64_t variant = 0;
    bool operator==(const Key&) const = default;
  };
  static Key key_of(const QPixmap& picture, QSize size, qreal dpr, std::uint64_t variant);

  Key kept_key_, coming_key_;
  QPixmap kept_;
  std::future<QImage> coming_;  // waited for when it goes
};

// A framed picture scaled to cover its frame. It takes no input; the scaled copy is
// kept per size so a repaint only blits.
class PictureFrame : public QWidget {
 public:
  explicit PictureFrame(QWidget* parent);

  void set_picture(const QPixmap& picture);
  const QPixmap& picture() const { return picture_; }
  bool has_picture() const { return !picture_.isNull(); }
  // Base-size corner radius and the frame's edge; a transparent edge draws none.
  void set_frame(double radius, QColor edge, QColor fill);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPixmap picture_;
  CoverScaler scaled_;
  double radius_ = 10;
  QColor edge_ = Qt::transparent;
  QColor fill_ = Qt::transparent;
};

// The picture scaled to cover `size` (device pixels of `dpr`), smoothly resampled.
QPixmap cover_scaled(const QPixmap& picture, QSize size, qreal dpr);
// The same from a picture, on any thread; its pixel ratio is left to the caller.
QImage cover_scaled_image(const QImage& picture, QSize size, qreal dpr);

}  // namespace greylamp::ui
