#pragma once
// Phone mode keeps the game clear of notches and system bars: margins in the 1280×720
// logical units the layout is drawn in, worked out once at start-up.

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace greylamp::ui {

struct PhoneMargins {
  int left = 34;
  int right = 34;
  int top = 26;
  int bottom = 112;   // the game screen's, with room for the navigation bar
  int bar_inset = 14;  // the navigation bar's bottom edge above the screen's
};

// `window_px`: the window in pixels; `safe_px`: the part of it nothing covers, in window
// pixels; `units_per_px`: logical units per pixel. An empty window or safe rectangle
// changes nothing.
PhoneMargins phone_margins(QSize window_px, QRect safe_px, double units_per_px);

// The part of the window nothing covers, in window pixels; the whole window where the
// platform does not say. A preview set below stands in for a phone's notch on the desktop.
QRect safe_rect_of(const QWidget* window);
// What covers the window at each edge, in window pixels: none where nothing does.
QMargins covered_insets(const QWidget* window);
void set_preview_safe_insets(QMargins insets);
void clear_preview_safe_insets();

}  // namespace greylamp::ui
