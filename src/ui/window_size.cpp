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
