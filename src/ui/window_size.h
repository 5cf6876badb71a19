#pragma once
// The --size WxH argument the game's and the showcase's windows both take.

#include <QSize>
#include <QString>

namespace greylamp::ui {

// False for anything but two positive whole numbers joined by 'x'.
bool parse_window_size(const QString& text, QSize& size);

}  // namespace greylamp::ui
