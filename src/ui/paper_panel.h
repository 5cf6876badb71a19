#pragma once
// A card of paper: flat fill with faint fibres, a dark red edge and a hairline rule just
// inside it, like a printed notice. The menu card and every overlay panel are one.

#include <QFrame>
#include <QPixmap>
#include <memory>

class QLabel;
class QTextBrowser;

namespace greylamp::ui {

class PaperPanel : public QFrame {
 public:
  PaperPanel(QRgb fill, QWidget* parent);
  ~PaperPanel() override;
  // A card that fades or slides in is drawn into its motion's picture first and then again
  // when it comes to rest: on a screen of several pixels to a point it keeps its picture
  // from its first paint.
  void keep_picture() { keeps_picture_ = true; }
  // While a layer above covers the card's whole layer, it is only drawn into that layer's
  // picture of the screen, now and then: it makes no rim and keeps no picture of its own.
  void set_covered(bool covered);
  // Where the card is paper through and through (inside its rim), in its own coordinates:
  // nothing beneath it there shows, at rest.
  QRect paper_inside() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // A card not on screen keeps nothing: it is drawn again when it shows.
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct RimAhead;
  void draw_card(QPainter& painter, double scale) const;
  void make_rim_ahead();
  void take_rim_ahead();

  QRgb fill_;
  // A card is drawn from the rim kept for its size (made at its first paint at that size, a
  // small part of the work of drawing it whole) and the paper inside it, so that its first
  // paint, a line typed over it or a page turned on it mostly copies pixels. On a screen of
  // several pixels to a point it keeps a picture of itself instead.
  QPixmap card_;
  QSize drawn_size_;
  double drawn_scale_ = 0.0;
  bool drawn_once_ = false;
  bool keeps_picture_ = false;
  bool covered_ = false;
  std::unique_ptr<RimAhead> ahead_;
};

// A card of `size` drawn whole by the painter, edges, fibres and all: what a card drawn from
// its kept rim and the paper tile must look like.
QImage whole_card(QRgb fill, QSize size, double scale);

// The parts the cards share. A heading: plain text, centred, wrapped where asked; the
// hairline rule under it; both styled at a scale (bold serif in dark red, one pixel).
QLabel* make_heading(QWidget* card, const QString& object_name, bool wrap = false);
QFrame* make_rule(QWidget* card);
void style_heading(QLabel* heading, QFrame* rule, int heading_px, double scale);

// Rich text to be read, not touched: no frame, links, focus, selection or sideways scroll,
// the paper showing through; then its ink, thin scroll bar and margin at a scale.
void set_up_reading_text(QTextBrowser* text);
void style_reading_text(QTextBrowser* text, double scale, int margin);

}  // namespace greylamp::ui
