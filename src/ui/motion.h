#pragma once
// Purely visual movement: fades, growth and slides of a widget and everything in it. The
// layers drive it from the frame clock; nothing here touches the game.

#include <QGraphicsEffect>
#include <QPointF>
#include <cstdint>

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

 protected:
  QRectF boundingRectFor(const QRectF& rect) const override;
  void draw(QPainter* painter) override;

 private:
  double opacity_ = 1.0;
  double scale_ = 1.0;
  QPointF offset_;
};

// 0 → 1 over `duration_ms` from `start_ms`, clamped.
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
