#pragma once
// The --size WxH argument the game's and the showcase's windows both take, and where the
// desktop window opens.

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "settings/settings.h"

namespace greylamp::ui {

// False for anything but two positive whole numbers joined by 'x'.
bool parse_window_size(const QString& text, QSize& size);

// Where the desktop window opens: the place it was left at, while that still lies on one of
// `screens` (their available areas; the first is the primary), shrunk to fit that screen;
// else `fallback` (no larger than the primary screen) centred on the primary screen. A
// place lies on a screen when the middle of its top edge, where the title bar is grabbed,
// does.
QRect opening_place(const std::optional<greylamp::WindowPlace>& place, const QList<QRect>& screens, QSize fallback);

}  // namespace greylamp::ui
