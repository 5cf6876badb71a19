#pragma once
// What the window tests share: finding a button as the player reads it, clicking where the
// pointer would land, and writing a screenshot for review.

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <string>

#include "main_window.h"
#include "screens/screen_model.h"
#include "settings/settings.h"
#include "style.h"

namespace greylamp::ui::test {

// The suite's data folder (GREYLAMP_DATA_DIR), emptied for this run of the suite; false when
// the variable is not set.
inline bool fresh_data_root() {
  const QString data = qEnvironmentVariable("GREYLAMP_DATA_DIR");
  if (data.isEmpty()) return false;
  QDir(data).removeRecursively();
  return QDir().mkpath(data);
}


inline QString q(const std::string& s) { return QString::fromStdString(s); }

inline QPushButton* button_labelled(QWidget* in, const QString& label) {
  for (QPushButton* b : in->findChildren<QPushButton*>())
    if (b->text() == button_text(label.toStdString())) return b;
  return nullptr;
}

inline QPoint centre_in(QWidget* window, QWidget* w) { return w->mapTo(window, w->rect().center()); }

// A click delivered where the player's pointer would land: to the widget found at that
// point, propagating up its parents, never to a covered sibling.
inline void click_at(QWidget* window, QPoint pos) {
  QWidget* target = window->childAt(pos);
  if (!target) target = window;
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, pos));
}

inline void shoot(QWidget* window, const QString& name) {
  QDir().mkpath(QStringLiteral(GREYLAMP_UI_SHOT_DIR));
  QVERIFY(window->grab().save(QStringLiteral(GREYLAMP_UI_SHOT_DIR "/") + name));
}

// The share of the button's top and bottom edge, in the middle third, that is drawn gold.
inline double gold_edge(QWidget* window, QPushButton* b) {
  const QImage shot = window->grab().toImage();
  const QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
  const QColor gold(palette::gold);
  int hits = 0, seen = 0;
  for (int x = r.left() + r.width() / 3; x < r.right() - r.width() / 3; ++x) {
    for (int y : {r.top() + 1, r.bottom() - 1}) {
      const QColor c = shot.pixelColor(x, y);
      ++seen;
      hits += std::abs(c.red() - gold.red()) + std::abs(c.green() - gold.green()) +
                  std::abs(c.blue() - gold.blue()) < 45;
    }
  }
  return seen ? double(hits) / seen : 0.0;
}

// The window at one of the player's text sizes, as the display settings hand it over.
inline void show_text_size(MainWindow& window, int percent) {
  greylamp::ViewSettings view;
  view.text_scale = percent;
  window.apply_view(view);
}

inline QString text_size_name(int percent) { return QStringLiteral("text %1%").arg(percent); }

inline std::array<std::uint64_t, greylamp::LAYER_COUNT> revisions(const greylamp::ScreenModel& m) {
  std::array<std::uint64_t, greylamp::LAYER_COUNT> r{};
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = m.layer(greylamp::LayerId(i)).revision;
  return r;
}

}  // namespace greylamp::ui::test
