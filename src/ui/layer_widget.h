#pragma once
// One layer of the window: a widget covering the whole root that draws one struct of the
// screen model. Layers never change game state; a press goes back to the window, which
// hands the controller a copy of the model's button.

#include <QColor>
#include <QImage>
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
  // While the menu waits and the layer is not shown: what its first paint would otherwise
  // make for itself (its fonts opened, its figures drawn once).
  virtual void warm_up();

  // The buttons the keyboard can reach (visible, enabled), in reading order: panel by panel,
  // then row by row.
  QList<QPushButton*> focus_chain() const;
  // Where the keyboard lands when the layer comes to the top; none leaves the focus on the
  // layer itself. The first button of the chain unless a layer knows better.
  virtual QPushButton* default_button() const;
  // Where the layer is paper through and through while shown, in its own coordinates: a
  // layer beneath it need not paint there.
  virtual QRegion paper() const { return {}; }
  // The card a player reads on this layer, in the layer's own coordinates: a passing
  // notice over it keeps clear of it.
  virtual QRect reading_card() const { return {}; }
  // The text the wheel and PageUp/PageDown scroll, if the layer has one.
  virtual QAbstractScrollArea* scroll_area() const { return nullptr; }
  // Moves when the layer shows new content that the keyboard should start afresh on.
  virtual std::uint64_t page() const { return 0; }

  // For a layer that keeps a picture of what lies beneath it: a layer under it was drawn
  // anew or moves, so the picture is taken again; while a layer above covers it whole, it
  // keeps none.
  virtual void beneath_changed() {}
  virtual void set_covered(bool covered);
  // Such a layer about to be shown lets the screen through but for one pixel until the
  // window has painted what changed beneath it; it then takes its picture from that frame
  // (see StillBeneath::take_from_screen) instead of painting every widget beneath again.
  // True when the layer does so; call it before showing the layer.
  virtual bool open_over_screen() { return false; }
  virtual bool opening_over_screen() const { return false; }
  // The window's frame is painted now; where it shows the screen beneath this layer (no
  // layer over it visible but in `over`) the picture is taken from it.
  virtual void settle_opening(bool frame_shows_beneath, const QRegion& over, LayerWidget* replaced = nullptr);
  // Such a layer hidden while it holds its picture leaves the window's frame as it is, for a
  // layer opening over the same screen at once to take the picture over; call it before
  // hiding the layer. Settled afterwards: when no layer took it, what it covered is painted.
  virtual bool close_quietly() { return false; }
  virtual bool keeps_still() const { return false; }
  virtual bool holds_still() const { return false; }
  virtual bool closing_quietly() const { return false; }
  virtual void settle_closing() {}
  // The picture this layer let go, handed to `next`; false when it has none to give.
  virtual bool hand_still_to(LayerWidget*, const QRegion&, const QRegion&) { return false; }
  // True while the layer moves on its own (a fade, a pop, a slide).
  virtual bool in_motion() const { return false; }
  // Nothing is shown between this layer and the night backdrop: a layer that dims the
  // screen beneath may paint the backdrop dimmed itself, whole, so that neither the
  // backdrop beneath it nor a window-sized dimming over it is painted.
  virtual void set_over_night(bool) {}

 protected:
  void press(const greylamp::Button& button);
  // A wheel turned anywhere on the layer scrolls its text.
  void wheelEvent(QWheelEvent* event) override;
  // A layer draws nothing of its own focus: taking it or losing it to the next layer (as each
  // one opening does) repaints nothing, where Qt would repaint the whole window.
  void focusInEvent(QFocusEvent*) override {}
  void focusOutEvent(QFocusEvent*) override {}
  double scale() const;
  // True once for each new window scale or text size: the layer then sets its fonts,
  // spacing and laid-out texts again.
  bool restyle_due();
  bool mobile() const { return mobile_; }
  bool is_covered() const { return covered_; }

 private:
  greylamp::LayerId id_;
  PressHandler on_press_;
  bool mobile_;
  bool covered_ = false;
  double styled_scale_ = 0.0;
  int styled_text_ = 0;
};

// A layer with a full-window dimming backdrop that swallows every pointer event, so
// nothing beneath it can be pressed. The layers not drawn yet are plain instances.
class BackdropLayerWidget : public LayerWidget {
 public:
  BackdropLayerWidget(greylamp::LayerId id, QColor backdrop, bool mobile, QWidget* parent);

  void render(const greylamp::ScreenModel&) override {}
  void beneath_changed() override;
  void set_covered(bool covered) override;
  bool open_over_screen() override;
  bool opening_over_screen() const override { return opening_; }
  void settle_opening(bool frame_shows_beneath, const QRegion& over, LayerWidget* replaced = nullptr) override;
  bool close_quietly() override;
  bool keeps_still() const override { return keeps_still_; }
  bool holds_still() const override { return still_.holding(); }
  bool closing_quietly() const override { return closing_; }
  void settle_closing() override;
  bool hand_still_to(LayerWidget* next, const QRegion& changed, const QRegion& redraw) override;
  void set_over_night(bool over) override;

 protected:
  // The card whose soft shadow the backdrop paints beneath it. A card of paper at rest
  // hides the backdrop under it, which is then not painted there.
  void set_shadowed(QWidget* card) { shadowed_ = card; }
  QRegion hidden_by_card() const;
  // While shown, the layer keeps a picture of the screen beneath it (see StillBeneath).
  void keep_still_beneath() { keeps_still_ = true; }
  // The dimming and the shadow at this opacity, for a layer that fades in whole.
  void set_backdrop_opacity(double opacity);
  // A layer that paints more over its backdrop paints nothing while it opens.
  bool painting_held() const { return opening_; }
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Over the bare night and not fading: the backdrop and its dimming are one opaque paint.
  bool paints_night() const { return over_night_ && backdrop_opacity_ >= 1.0; }
  // The one place the layer's opaque flag is set, from both of the above.
  void hold_still(bool on);
  void mark_opaque();
  void hideEvent(QHideEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QColor backdrop_;
  QWidget* shadowed_ = nullptr;
  StillBeneath still_{this};
  bool keeps_still_ = false;
  bool opening_ = false;  // shown but for one pixel, until the frame beneath is painted
  bool frame_seen_ = false;  // and that frame was painted
  // Where the picture was left as the screen had it before, under the card's paper that lay
  // over it from the first frame: never shown while the card stays there.
  QRegion hole_;
  bool closing_ = false;  // hidden but for one pixel, its picture not yet taken over
  bool handed_over_ = false;
  double backdrop_opacity_ = 1.0;
  bool over_night_ = false;  // paints the backdrop beneath itself, dimmed (layers with no still)
  QImage band_;              // rows of that backdrop, drawn again for each band painted
};

}  // namespace greylamp::ui
