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
  void draw_card(QPainter& painter, double scale) const;

  QRgb fill_;
  // The first time a card is drawn at a size it is drawn straight onto the window: a
  // picture of every card at start-up cost more (fresh memory for each pixel) than the
  // paint itself. A card drawn again keeps a picture of itself, so that a line typed over
  // it or a page turned on it only copies pixels.
  QPixmap card_;
  QSize drawn_size_;
  double drawn_scale_ = 0.0;
  bool drawn_once_ = false;
};

}  // namespace greylamp::ui
