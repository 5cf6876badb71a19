/*
 * Builds a paper card in the middle of a one-cell grid, with a heading and a rule at the top of
 * its column, and gives derived layers the calls to name, style and size it.
 */
#include "centred_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "accessible.h"
#include "paper_panel.h"
#include "style.h"

namespace greylamp::ui {

namespace {
constexpr QRgb OVERLAY_INK = qRgb(0x09, 0x09, 0x10);
// Kept clear around the card, in base units: the dimmed screen shows on every side.
constexpr int CLEAR_X = 48, CLEAR_Y = 40;
}  // namespace

QColor overlay_dim(double opacity) { return with_alpha(OVERLAY_INK, opacity); }

CentredPanelLayer::CentredPanelLayer(greylamp::LayerId id, double dim, const Card& card, bool mobile,
                                     QWidget* parent)
    : BackdropLayerWidget(id, overlay_dim(dim), mobile, parent) {
  panel_ = new PaperPanel(card.fill, this);
  set_shadowed(panel_);
  panel_->setObjectName(QString::fromLatin1(card.panel_name));
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel_, 0, 0, Qt::AlignCenter);

  column_ = new QVBoxLayout(panel_);
  title_ = make_heading(panel_, QString::fromLatin1(card.title_name), card.wrap_title);
  rule_ = make_rule(panel_);
  column_->addWidget(title_);
  column_->addWidget(rule_);
}

void CentredPanelLayer::set_title(const QString& title) {
  title_->setText(title);
  set_accessible_text(this, unspaced(title));
}

// Works at the scale it is handed, whereas fit_panel reads the layer's own; a caller should pass
// the same one.
void CentredPanelLayer::style_panel(double s, QMargins m, int spacing, int title_px) {
  column_->setContentsMargins(px(m.left(), s), px(m.top(), s), px(m.right(), s), px(m.bottom(), s));
  column_->setSpacing(px(spacing, s));
  style_heading(title_, rule_, px(title_px, s), s);
}

// The smaller of the design's size and the window less its clear band wins, each axis by itself.
// At scale 1 a 1280 by 720 window caps the card at 1232 by 680.
void CentredPanelLayer::fit_panel(QSize base) {
  const double s = scale();
  panel_->setFixedSize(std::min(px(base.width(), s), width() - px(CLEAR_X, s)),
                       std::min(px(base.height(), s), height() - px(CLEAR_Y, s)));
}

}  // namespace greylamp::ui
