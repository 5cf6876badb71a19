#pragma once
// An overlay that centres one card of paper on its dimmed backdrop: the card's heading and
// the hairline rule under it come first in its column, and the layer adds the rest. The
// event modal, the bag and the long-text overlay are each one.

#include <QMargins>
#include <QSize>

#include "layer_widget.h"

class QFrame;
class QLabel;
class QVBoxLayout;

namespace greylamp::ui {

// The night ink the overlays dim what lies beneath with, at their own opacity.
QColor overlay_dim(double opacity);

class CentredPanelLayer : public BackdropLayerWidget {
 public:
  QFrame* panel() const { return panel_; }
  QLabel* title() const { return title_; }

 protected:
  struct Card {
    QRgb fill;
    const char* panel_name;
    const char* title_name;
    bool wrap_title = false;
  };
  CentredPanelLayer(greylamp::LayerId id, double dim, const Card& card, bool mobile, QWidget* parent);

  // The heading, which also names the layer for a screen reader.
  void set_title(const QString& title);
  QFrame* rule() const { return rule_; }
  QVBoxLayout* column() const { return column_; }
  // The card's margins and spacing (base units) and its heading's size, at this scale.
  void style_panel(double scale, QMargins margins, int spacing, int title_px);
  // As large as the design has it (base units), and never past the window's edge.
  void fit_panel(QSize base);

 private:
  QFrame* panel_;
  QLabel* title_;
  QFrame* rule_;
  QVBoxLayout* column_;
};

}  // namespace greylamp::ui
