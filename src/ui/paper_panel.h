#pragma once
// A card of paper: flat fill with faint fibres, a dark red edge and a hairline rule just
// inside it, like a printed notice. The menu card and every overlay panel are one.

#include <QFrame>
#include <QPixmap>

namespace greylamp::ui {

class PaperPanel : public QFrame {
 public:
  PaperPanel(QRgb fill, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A card not on screen keeps nothing: it is drawn again when it shows.
  void hideEvent(QHideEvent* event) override;

 private:
  const QPixmap& card();

  QRgb fill_;
  // The whole card, drawn once per size and scale: a repaint of any part of it (a line
  // typed over it, a layer fading above it) only copies pixels.
  QPixmap card_;
  double card_scale_ = 0.0;
};

}  // namespace greylamp::ui
