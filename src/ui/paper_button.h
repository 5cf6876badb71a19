#pragma once
// A push button that draws its own paper look: fill, border and text for its kind, with
// hover, pressed, keyboard-focus and disabled states. Drawn by hand rather than through
// a style sheet, which made every button slow to build, to polish and to paint.

#include <QPushButton>

namespace greylamp::ui {

struct ButtonLook {
  QRgb fill = 0, border = 0, hover = 0, text = 0;
  int radius = 4;      // pixels
  int pad = 6;         // left and right of the text, pixels
  int ring = 3;        // the keyboard's focus ring, pixels
  bool align_left = false;
  // Shown as chosen (solid dark red) while it cannot be pressed, rather than greyed out.
  bool chosen_when_disabled = false;
};

class PaperButton : public QPushButton {
 public:
  explicit PaperButton(QWidget* parent = nullptr);

  void set_look(const ButtonLook& look);
  const ButtonLook& look() const { return look_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The state colours the button is drawn in now.
  struct Paint {
    QRgb fill, border, text;
    int border_width;
    bool dashed;
  };
  Paint paint_now() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // The words inside the frame; `box` is the frame less its border and padding.
  virtual void paint_label(QPainter& painter, QRect box, QRgb text);

 private:
  static constexpr int BORDER = 2;
  static constexpr int PAD_Y = 2;
  ButtonLook look_;
};

}  // namespace greylamp::ui
