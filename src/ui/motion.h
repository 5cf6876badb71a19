#pragma once
// Purely visual movement: fades, growth and slides of a widget and everything in it. The
// layers drive it from the frame clock; nothing here touches the game.

#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointF>
#include <QRegion>
#include <cstdint>

class QWidget;

namespace greylamp::ui {

// Draws its widget at an opacity, a scale around its centre and an offset. At rest (1, 1,
// 0) it steps aside and the widget paints itself directly.
class MotionEffect : public QGraphicsEffect {
 public:
  explicit MotionEffect(QObject* parent = nullptr);

  void set_state(double opacity, double scale = 1.0, QPointF offset = {});
  double opacity() const { return opacity_; }
  double scale() const { return scale_; }
  QPointF offset() const { return offset_; }

  // Kept, `source` (the widget this effect is set on) is drawn into a picture once and every
  // frame of the motion only moves and blends that picture, rather than laying out and
  // painting its text again. Whoever keeps it says when the widget's content has changed;
  // it is then drawn again into the same picture. At rest the picture is let go.
  void keep_source(QWidget* source) { kept_source_ = source; }
  void source_changed();

 protected:
  QRectF boundingRectFor(const QRectF& rect) const override;
  void draw(QPainter* painter) override;
  void sourceChanged(ChangeFlags flags) override;

 private:
  double opacity_ = 1.0;
  double scale_ = 1.0;
  QPointF offset_;
  QWidget* kept_source_ = nullptr;
  QPixmap kept_;
  bool kept_drawn_ = false;
};

// What lies beneath a full-window layer, drawn once into a picture: while the layer holds
// it, the layer marks itself opaque and Qt paints none of the widgets under it again. A fade,
// a slide or a line typed over the dimmed screen then costs a copy of this picture instead
// of the whole screen redrawn each frame. The layers beneath are those before `layer`
// among its parent's children, which is the order they are stacked in.
class StillBeneath {
 public:
  explicit StillBeneath(QWidget* layer) : layer_(layer) {}
  ~StillBeneath();
  StillBeneath(const StillBeneath&) = delete;
  StillBeneath& operator=(const StillBeneath&) = delete;

  // Holding starts when the layer is shown and ends when it hides.
  void hold(bool on);
  bool holding() const { return holding_; }
  // Something beneath has changed: the picture is drawn again on the next paint.
  void invalidate();
  // Takes the picture from the window's last frame, which must show the screen beneath the
  // layer as it is now and the layer itself nowhere: a copy of pixels instead of every
  // widget beneath painted again. Only `redraw` (the layer's coordinates), where something
  // over the layer shows in that frame, is drawn from the widgets. False, and the picture
  // drawn on the next paint as before, where the frame cannot be read.
  bool take_from_screen(const QRegion& redraw);
  // As take_from_screen, for a layer shown as `before` (the layer it replaces, which lay
  // beneath it) goes: its picture, which also shows what lies beneath this one, is taken
  // over, and only `changed` (painted anew in the last frame) is copied from that frame.
  // False when `before` let go of no such picture.
  bool take_over(const StillBeneath& before, const QRegion& changed, const QRegion& redraw);
  // Made once the window is built, so that the first layer to open does not wait on fresh
  // memory for it.
  static void prepare(const QWidget* layer);
  // Copies the part of the picture under `area` (the layer's coordinates), drawing the
  // picture first if it has none.
  void paint(QPainter& painter, const QRect& area);
  // The picture is this layer's and shows what lies beneath it (but where told otherwise).
  bool ready() const;
  // `area` of a ready picture drawn again from the widgets beneath.
  void redraw(const QRegion& area);

 private:
  // The widgets beneath the layer, drawn into `picture` where `region` says (all of it
  // when empty).
  void draw_beneath(QPaintDevice& picture, const QRegion& region) const;
  // The window's last frame, where this layer lies (only `part` of it, in the layer's
  // coordinates, when given), into `painter` (on the picture).
  bool copy_screen(QPainter& painter, const QRegion& part = {}) const;
  // `redraw` of the picture from the widgets beneath.
  void draw_over(const QRegion& redraw);

  QWidget* layer_;
  bool holding_ = false;
  bool drawn_ = false;  // the shared picture shows what lies beneath this layer
  bool left_drawn_ = false;  // and still did when the layer let go of it
};

// The player asked for reduced motion: every fade, pop, slide, shake and page turn is an
// instant cut, at its end from its first frame. What the game times (the input locks)
// stays as it is. Set by the window from the settings.
void set_reduced_motion(bool on);
bool reduced_motion();

// 0 → 1 over `duration_ms` from `start_ms`, clamped; 1 at once with reduced motion.
double progress(std::int64_t start_ms, std::int64_t now_ms, double duration_ms);
double ease_out_quad(double t);
// Past the end a little and back: the pop of a card being set down.
double ease_out_back(double t);

// The moment an animation began, taken on the first frame after it was asked for, so it
// starts on the clock the frames run on.
class Cue {
 public:
  void request() { pending_ = true; }
  void stop() { pending_ = false; start_ = -1; }
  // Starts a requested cue; the elapsed milliseconds, or -1 when none runs.
  std::int64_t elapsed(std::int64_t now_ms) {
    if (pending_) {
      start_ = now_ms;
      pending_ = false;
    }
    return start_ < 0 ? -1 : now_ms - start_;
  }
  bool running() const { return pending_ || start_ >= 0; }

 private:
  bool pending_ = false;
  std::int64_t start_ = -1;
};

}  // namespace greylamp::ui
