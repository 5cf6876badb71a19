#include "window_size.h"

#include <QStringList>

namespace greylamp::ui {

bool parse_window_size(const QString& text, QSize& size) {
  const QStringList parts = text.split(QLatin1Char('x'));
  if (parts.size() != 2) return false;
  bool ok_w = false, ok_h = false;
  const int w = parts[0].toInt(&ok_w), h = parts[1].toInt(&ok_h);
  if (!ok_w || !ok_h || w <= 0 || h <= 0) return false;
  size = QSize(w, h);
  return true;
}

}  // namespace greylamp::ui

namespace greylamp::ui {

namespace {
// Below this the title bar's middle is too near the edge to be grabbed.
constexpr int GRAB_MARGIN = 8;

QRect fitted(QRect r, const QRect& screen) {
  r.setSize(r.size().boundedTo(screen.size()));
  // Moved in where it now runs off the screen's right or bottom edge.
  if (r.right() > screen.right()) r.moveRight(screen.right());
  if (r.bottom() > screen.bottom()) r.moveBottom(screen.bottom());
  if (r.left() < screen.left()) r.moveLeft(screen.left());
  if (r.top() < screen.top()) r.moveTop(screen.top());
  return r;
}
}  // namespace

QRect opening_place(const std::optional<greylamp::WindowPlace>& place, const QList<QRect>& screens, QSize fallback) {
  if (place && place->w > 0 && place->h > 0) {
    const QRect r(place->x, place->y, place->w, place->h);
    const QPoint grab(r.center().x(), r.top() + GRAB_MARGIN);
    for (const QRect& screen : screens)
      if (screen.adjusted(GRAB_MARGIN, 0, -GRAB_MARGIN, -GRAB_MARGIN).contains(grab)) return fitted(r, screen);
  }
  if (screens.isEmpty()) return QRect(QPoint(), fallback);
  const QRect primary = screens.front();
  QRect r(QPoint(), fallback.boundedTo(primary.size()));
  r.moveCenter(primary.center());
  return r;
}

}  // namespace greylamp::ui
