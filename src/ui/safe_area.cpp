/*
 * Works out how much of a window is free of system bars and cutouts, and the phone layout margins
 * that follow. safe_rect_of finds the free rectangle in window coordinates, covered_insets
 * restates it as distances from the edges, and phone_margins scales such a rectangle into layout
 * units. Preview insets, shared by all windows, override the platform's answer until cleared.
 */
#include "safe_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace greylamp::ui {

namespace {
std::optional<QMargins> preview_insets;
}  // namespace

PhoneMargins phone_margins(QSize window_px, QRect safe_px, double units_per_px) {
  PhoneMargins m;
  if (window_px.width() <= 0 || window_px.height() <= 0 || safe_px.isEmpty() || units_per_px <= 0) return m;
  const auto units = [&](int pixels) { return int(pixels * units_per_px); };  // truncated
  const int right_px = window_px.width() - (safe_px.x() + safe_px.width());
  const int bottom_px = window_px.height() - (safe_px.y() + safe_px.height());
  m.left = std::max(34, units(safe_px.x()) + 18);
  m.right = std::max(34, units(right_px) + 18);
  m.top = std::max(26, units(safe_px.y()) + 14);
  m.bar_inset = std::max(14, units(bottom_px) + 14);
  // With 34 units covered below, bar_inset is 48 and this gives 134; with none, 14 + 86 falls
  // short and 112 holds.
  m.bottom = std::max(112, m.bar_inset + 86);
  return m;
}

void set_preview_safe_insets(QMargins insets) { preview_insets = insets; }
void clear_preview_safe_insets() { preview_insets.reset(); }

QRect safe_rect_of(const QWidget* window) {
  const QRect all(QPoint(0, 0), window->size());
  if (preview_insets) return all.marginsRemoved(*preview_insets);
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
  if (const QWindow* w = window->windowHandle()) return all.marginsRemoved(w->safeAreaMargins());
#endif
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
  // Without the window's own margins, the screen's free area keeps the system bars out.
  if (const QScreen* screen = window->screen()) {
    // The screen's area is in global coordinates, so it is shifted by the window's origin before
    // clipping.
    const QRect free = screen->availableGeometry().translated(-window->mapToGlobal(QPoint(0, 0)));
    return all.intersected(free);
  }
#endif
  return all;
}

QMargins covered_insets(const QWidget* window) {
  if (!window) return {};
  const QRect safe = safe_rect_of(window);
  if (safe.isEmpty()) return {};
  // x() + width() is used because QRect::right() is one pixel less.
  return {safe.left(), safe.top(), window->width() - (safe.x() + safe.width()),
          window->height() - (safe.y() + safe.height())};
}

}  // namespace greylamp::ui
