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

 private:
  const QPixmap& fibres();

  QRgb fill_;
  QPixmap fibres_;  // drawn once per size
};

}  // namespace greylamp::ui
