#pragma once
// One layer of the window: a widget covering the whole root that draws one struct of the
// screen model. Layers never change game state; a press goes back to the window, which
// hands the controller a copy of the model's button.

#include <QColor>
#include <QList>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "motion.h"
#include "screens/screen_model.h"

class QAbstractScrollArea;
class QPushButton;

namespace greylamp::ui {

class LayerWidget : public QWidget {
 public:
  using PressHandler = std::function<void(greylamp::LayerId, const greylamp::Button&)>;

  // Phone mode is fixed for a program run, so it is given once, here.
  LayerWidget(greylamp::LayerId id, bool mobile, QWidget* parent);

  greylamp::LayerId layer_id() const { return id_; }
  void set_press_handler(PressHandler handler) { on_press_ = std::move(handler); }

  // Refills the layer from the model; called when its revision has moved.
  virtual void render(const greylamp::ScreenModel& model) = 0;
  // Called every frame while the layer is visible, for what moves on its own (fades).
  virtual void frame(const greylamp::ScreenModel& model, std::int64_t now_ms);

  // The buttons the keyboard can reach (visible, enabled), in reading order: panel by panel,
  // then row by row.
  QList<QPushButton*> focus_chain() const;
  // Where the keyboard lands when the layer comes to the top; none leaves the focus on the
  // layer itself. The first button of the chain unless a layer knows better.
  virtual QPushButton* default_button() const;
  // The text the wheel and PageUp/PageDown scroll, if the layer has one.
  virtual QAbstractScrollArea* scroll_area() const { return nullptr; }
  // Moves when the layer shows new content that the keyboard should start afresh on.
  virtual std::uint64_t page() const { return 0; }

  // For a layer that keeps a picture of what lies beneath it: a layer under it was drawn
  // anew or moves, so the picture is taken again; while a layer above covers it whole, it
  // keeps none.
  virtual void beneath_changed() {}
  virtual void set_covered(bool covered);
  // True while the layer moves on its own (a fade, a pop, a slide).
  virtual bool in_motion() const { return false; }

 protected:
  void press(const greylamp::Button& button);
  // A wheel turned anywhere on the layer scrolls its text.
  void wheelEvent(QWheelEvent* event) override;
  double scale() const;
  bool mobile() const { return mobile_; }
  bool is_covered() const { return covered_; }

 private:
  greylamp::LayerId id_;
  PressHandler on_press_;
  bool mobile_;
  bool covered_ = false;
};

// A layer with a full-window dimming backdrop that swallows every pointer event, so
// nothing beneath it can be pressed. The layers not drawn yet are plain instances.
class BackdropLayerWidget : public LayerWidget {
 public:
  BackdropLayerWidget(greylamp::LayerId id, QColor backdrop, bool mobile, QWidget* parent);

  void render(const greylamp::ScreenModel&) override {}
  void beneath_changed() override { still_.invalidate(); }
  void set_covered(bool covered) override;

 protected:
  // The card whose soft shadow the backdrop paints beneath it.
  void set_shadowed(QWidget* card) { shadowed_ = card; }
  // While shown, the layer keeps a picture of the screen beneath it (see StillBeneath).
  void keep_still_beneath() { keeps_still_ = true; }
  // The dimming and the shadow at this opacity, for a layer that fades in whole.
  void set_backdrop_opacity(double opacity);
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QColor backdrop_;
  QWidget* shadowed_ = nullptr;
  StillBeneath still_{this};
  bool keeps_still_ = false;
  double backdrop_opacity_ = 1.0;
};

}  // namespace greylamp::ui
