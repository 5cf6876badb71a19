#include "pictures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "style.h"

namespace greylamp::ui {

PictureCache::PictureCache(AssetResolver resolve) : resolve_(std::move(resolve)) { readers_.setMaxThreadCount(1); }

namespace {
// A sheet kept whole for the regions cut from it, with no transparency, takes three bytes a
// pixel rather than four; each region is made a picture of the screen's kind as it is cut.
QImage sheet_form(QImage image) {
  if (image.hasAlphaChannel() || image.depth() != 32) return image;
  return image.convertToFormat(QImage::Format_RGB888);
}

QPixmap as_pixmap(QImage image) {
  const bool packed = image.format() == QImage::Format_RGB888;
  return QPixmap::fromImage(std::move(image), packed ? Qt::NoFormatConversion : Qt::AutoColor);
}
}  // namespace

void PictureCache::read_ahead(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    const QString key = QString::fromStdString(file);
    if (file.empty()) continue;
    // Read ahead as a sheet the screens to come cut from, it stays as the large ones do.
    kept_.insert(key);
    if (pictures_.contains(key)) continue;
    const QString path = resolve_ ? resolve_(file) : QString();
    if (path.isEmpty()) continue;
    readers_.start([this, key, path] {
      // A picture, unlike a pixmap, may be made off the window's thread.
      QImage image = QFileInfo(path).isFile() ? QImageReader(path).read() : QImage();
      if (image.isNull()) return;  // asked for, it is looked for again and reported then
      image = sheet_form(std::move(image));
      QMetaObject::invokeMethod(
          &handover_,
          [this, key, image = std::move(image)]() mutable {
            if (!pictures_.contains(key)) pictures_.insert(key, as_pixmap(std::move(image)));
          },
          Qt::QueuedConnection);
    });
  }
}

QPixmap PictureCache::picture(const std::string& file) {
  if (file.empty()) return {};
  const QString key = QString::fromStdString(file);
  if (auto it = pictures_.constFind(key); it != pictures_.constEnd()) return *it;
  const QString path = resolve_ ? resolve_(file) : QString();
  QPixmap loaded;
  // Read past Qt's own pixmap cache, which would hold on to every picture the game lets go.
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    QImage image = QImageReader(path).read();
    if (is_sheet(key, image.size())) image = sheet_form(std::move(image));
    loaded = as_pixmap(std::move(image));
  }
  if (loaded.isNull() && !missing_.contains(key)) {
    missing_.insert(key);
    qWarning().noquote() << QStringLiteral("greylamp: picture %1 is missing or unreadable (%2)")
                                .arg(key, path.isEmpty() ? QStringLiteral("outside the asset folder") : path);
  }
  // Kept even when null, so a missing file is looked for once.
  pictures_.insert(key, loaded);
  return loaded;
}

bool PictureCache::is_sheet(const QString& key, QSize size) const {
  return kept_.contains(key) || qint64(size.width()) * size.height() > SHEET_PIXELS;
}

bool PictureCache::done_reading() {
  if (readers_.activeThreadCount() > 0) return false;
  QCoreApplication::sendPostedEvents(&handover_, QEvent::MetaCall);
  return true;
}

void PictureCache::let_go() {
  // A picture no widget holds any more (a companion not shown, an item put away) is read
  // again when next asked for; the sheets (large, or read ahead for the screens to come) stay.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    const QPixmap& p = it.value();
    if (!p.isNull() && !is_sheet(it.key(), p.size()) && p.isDetached()) it = pictures_.erase(it);
    else ++it;
  }
}

QPixmap PictureCache::region(const greylamp::PictureRegion& r) {
  const QPixmap whole = picture(r.file);
  if (whole.isNull() || r.w <= 0 || r.h <= 0) return whole;
  const QString key = QStringLiteral("%1#%2,%3,%4,%5")
                          .arg(QString::fromStdString(r.file))
                          .arg(r.x)
                          .arg(r.y)
                          .arg(r.w)
                          .arg(r.h);
  const QRect cut = QRect(r.x, r.y, r.w, r.h).intersected(whole.rect());
  if (cut == whole.rect()) return whole;
  for (const auto& [k, part] : regions_)
    if (k == key) return part;
  // A cut is a copy: only the last few are kept (the location shown and the one before),
  // not one per cell of every atlas ever shown.
  QPixmap part;
  if (!cut.isEmpty()) {
    const QImage sheet = whole.toImage();
    part = sheet.format() == QImage::Format_RGB888 ? QPixmap::fromImage(sheet.copy(cut)) : whole.copy(cut);
  }
  regions_.emplace_front(key, part);
  if (regions_.size() > KEPT_REGIONS) regions_.pop_back();
  return part;
}

QRectF cover_source(QSizeF picture, QSizeF target) {
  if (picture.isEmpty() || target.isEmpty()) return {};
  const double k = std::max(target.width() / picture.width(), target.height() / picture.height());
  const QSizeF seen(target.width() / k, target.height() / k);
  return {(picture.width() - seen.width()) / 2, (picture.height() - seen.height()) / 2, seen.width(),
          seen.height()};
}

QImage cover_scaled_image(const QImage& picture, QSize size, qreal dpr) {
  if (picture.isNull() || size.isEmpty()) return {};
  const QSize device(std::max(1, int(std::lround(size.width() * dpr))),
                     std::max(1, int(std::lround(size.height() * dpr))));
  const QRect source = cover_source(picture.size(), device).toAlignedRect().intersected(picture.rect());
  // Scaling the cropped part in one smooth step averages the pixels it drops.
  return picture.copy(source).scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPixmap cover_scaled(const QPixmap& picture, QSize size, qreal dpr) {
  QPixmap out = QPixmap::fromImage(cover_scaled_image(picture.toImage(), size, dpr));
  out.setDevicePixelRatio(dpr);
  return out;
}

CoverScaler::Key CoverScaler::key_of(const QPixmap& picture, QSize size, qreal dpr, std::uint64_t variant) {
  return {picture.cacheKey(), size, dpr, variant};
}

void CoverScaler::ask(const QPixmap& picture, QSize size, qreal dpr, std::uint64_t variant, Turn turn) {
  const Key key = key_of(picture, size, dpr, variant);
  if (picture.isNull() || size.isEmpty() || (key == kept_key_ && !kept_.isNull()) ||
      (key == coming_key_ && coming_.valid()))
    return;
  // One at a time: one still being made for another size is left to finish, not waited for.
  if (coming_.valid() && coming_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  coming_key_ = key;
  // A raster pixmap's picture is shared, not copied, and nothing paints on a picture kept.
  coming_ = std::async(std::launch::async, [image = picture.toImage(), size, dpr, turn = std::move(turn)] {
    return cover_scaled_image(turn ? turn(image) : image, size, dpr);
  });
}

const QPixmap& CoverScaler::take(const QPixmap& picture, QSize size, qreal dpr, std::uint64_t variant, Turn turn) {
  const Key key = key_of(picture, size, dpr, variant);
  if (coming_.valid() && coming_key_ == key) {
    kept_ = QPixmap::fromImage(coming_.get());
    kept_.setDevicePixelRatio(dpr);
    kept_key_ = key;
  }
  if (kept_key_ == key && !kept_.isNull()) return kept_;
  kept_key_ = key;
  kept_ = picture.isNull() || size.isEmpty()
              ? QPixmap()
              : QPixmap::fromImage(cover_scaled_image(turn ? turn(picture.toImage()) : picture.toImage(), size, dpr));
  kept_.setDevicePixelRatio(dpr);
  return kept_;
}

PictureFrame::PictureFrame(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureFrame::set_picture(const QPixmap& picture) {
  if (picture.cacheKey() == picture_.cacheKey() && picture.isNull() == picture_.isNull()) return;
  picture_ = picture;
  scaled_.ask(picture_, size(), devicePixelRatioF());
  update();
}

void PictureFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scaled_.ask(picture_, size(), devicePixelRatioF());
}

void PictureFrame::set_frame(double radius, QColor edge, QColor fill) {
  radius_ = radius;
  edge_ = edge;
  fill_ = fill;
  update();
}

void PictureFrame::paintEvent(QPaintEvent*) {
  const double s = scale_for(window()->size());
  const double r = px(radius_, s);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
  if (fill_.alpha() > 0) p.fillPath(shape, fill_);
  if (!picture_.isNull()) {
    const QPixmap& scaled = scaled_.take(picture_, size(), devicePixelRatioF());
    p.save();
    p.setClipPath(shape);
    copy_rows(p, QPointF(), scaled, scaled.rect());
    p.restore();
  }
  if (edge_.alpha() > 0) {
    p.setPen(QPen(edge_, std::max(1.0, s * 1.5)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
  }
}

}  // namespace greylamp::ui
