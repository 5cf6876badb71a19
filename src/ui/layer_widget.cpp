#include "layer_widget.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "paper_panel.h"
#include "style.h"

namespace greylamp::ui {

LayerWidget::LayerWidget(greylamp::LayerId id, bool mobile, QWidget* parent)
    : QWidget(parent), id_(id), mobile_(mobile) {
  setObjectName(QString::fromUtf8(greylamp::LAYER_NAMES[std::size_t(id)].data()));
  hide();
  // Covering the root from the start, a layer styles itself once, at the scale it is shown.
  if (parent) setGeometry(parent->rect());
}

void LayerWidget::frame(const greylamp::ScreenModel&, std::int64_t) {}

void LayerWidget::set_covered(bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  // Covered whole, the layer's cards are drawn only into the picture the layer above keeps
  // of the screen: their own pictures would hold memory for nothing.
  for (QFrame* frame : findChildren<QFrame*>())  // (PaperPanel has no meta-object of its own)
    if (auto* card = dynamic_cast<PaperPanel*>(frame)) card->set_covered(covered_);
}

void LayerWidget::press(const greylamp::Button& button) {
  if (!on_press_) return;
  const greylamp::Button copy = button;  // the press may refill this layer under us
  on_press_(id_, copy);
}

double LayerWidget::scale() const { return scale_for(size()); }

QList<QPushButton*> LayerWidget::focus_chain() const {
  QList<QPushButton*> chain;
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->isVisibleTo(this) && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus)) chain << b;
  // Two buttons are ordered by the two siblings that hold them under their nearest common
  // ancestor: the upper first, then the left. So a panel is read whole before the next.
  const auto path = [this](QWidget* w) {
    std::vector<QWidget*> up;
    for (; w && w != this; w = w->parentWidget()) up.push_back(w);
    std::reverse(up.begin(), up.end());
    return up;
  };
  std::stable_sort(chain.begin(), chain.end(), [&](QPushButton* a, QPushButton* b) {
    const auto pa = path(a), pb = path(b);
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size() || i == pb.size()) return pa.size() < pb.size();
    const QPoint ta = pa[i]->pos(), tb = pb[i]->pos();
    return ta.y() != tb.y() ? ta.y() < tb.y() : ta.x() < tb.x();
  });
  return chain;
}

QPushButton* LayerWidget::default_button() const {
  const QList<QPushButton*> chain = focus_chain();
  return chain.isEmpty() ? nullptr : chain.front();
}

void LayerWidget::wheelEvent(QWheelEvent* event) {
  QAbstractScrollArea* area = scroll_area();
  if (area && area->isVisible()) QCoreApplication::sendEvent(area->verticalScrollBar(), event);
  event->accept();
}

BackdropLayerWidget::BackdropLayerWidget(greylamp::LayerId id, QColor backdrop, bool mobile,
                                         QWidget* parent)
    : LayerWidget(id, mobile, parent), backdrop_(backdrop) {
  setFocusPolicy(Qt::ClickFocus);  // holds the focus itself while no button has it
}

void BackdropLayerWidget::set_backdrop_opacity(double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == backdrop_opacity_) return;
  backdrop_opacity_ = opacity;
  update();
}

void BackdropLayerWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  still_.paint(p, event->rect());
  if (backdrop_opacity_ <= 0.0) return;
  p.setOpacity(backdrop_opacity_);
  if (backdrop_opacity_ < 1.0 && shadowed_) {
    // Fading in whole: inside its rounded corners the card alone is blended over what lies
    // beneath, as when the layer is faded as one.
    const int in = px(PANEL_RADIUS, scale());
    p.setClipRegion(QRegion(rect()) - shadowed_->geometry().adjusted(in, in, -in, -in));
  }
  if (backdrop_.alpha() > 0) p.fillRect(rect(), backdrop_);
  if (shadowed_) paint_panel_shadow(p, shadowed_->geometry(), scale());
}

void BackdropLayerWidget::set_covered(bool covered) {
  LayerWidget::set_covered(covered);
  still_.hold(keeps_still_ && !covered && isVisible());
}

void BackdropLayerWidget::showEvent(QShowEvent* event) {
  LayerWidget::showEvent(event);
  still_.hold(keeps_still_ && !is_covered());
}

void BackdropLayerWidget::hideEvent(QHideEvent* event) {
  LayerWidget::hideEvent(event);
  still_.hold(false);
}

void BackdropLayerWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }
void BackdropLayerWidget::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void BackdropLayerWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace greylamp::ui
