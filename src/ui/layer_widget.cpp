#include "layer_widget.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "backdrop_stains.h"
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

void LayerWidget::warm_up() { warm_fonts(this); }

void LayerWidget::settle_opening(bool, const QRegion&, LayerWidget*) {}

void LayerWidget::press(const greylamp::Button& button) {
  if (!on_press_) return;
  const greylamp::Button copy = button;  // the press may refill this layer under us
  on_press_(id_, copy);
}

double LayerWidget::scale() const { return scale_for(size()); }

bool LayerWidget::restyle_due() {
  const double s = scale();
  if (s == styled_scale_ && text_scale() == styled_text_) return false;
  styled_scale_ = s;
  styled_text_ = text_scale();
  return true;
}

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

namespace {
// Where the widgets not in `layer` are painted while it watches, in its coordinates.
class PaintedBeneath : public QObject {
 public:
  explicit PaintedBeneath(QWidget* layer) : layer_(layer) { qApp->installEventFilter(this); }
  ~PaintedBeneath() override { qApp->removeEventFilter(this); }
  QRegion region;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      if (auto* w = qobject_cast<QWidget*>(o);
          w && w != layer_ && !layer_->isAncestorOf(w) && w->window() == layer_->window()) {
        const QWidget* top = w->window();
        region += static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(top, QPoint()) -
                                                                     layer_->mapTo(top, QPoint()));
      }
    return false;
  }

 private:
  QWidget* layer_;
};

void hold_updates_of_cards(QWidget* layer, bool hold) {
  for (QWidget* child : layer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setUpdatesEnabled(!hold);
}
}  // namespace

BackdropLayerWidget::BackdropLayerWidget(greylamp::LayerId id, QColor backdrop, bool mobile,
                                         QWidget* parent)
    : LayerWidget(id, mobile, parent), backdrop_(backdrop) {
  setFocusPolicy(Qt::ClickFocus);  // holds the focus itself while no button has it
}

void BackdropLayerWidget::set_backdrop_opacity(double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == backdrop_opacity_) return;
  backdrop_opacity_ = opacity;
  mark_opaque();
  update();
}

void BackdropLayerWidget::set_over_night(bool over) {
  // A layer that keeps a picture of the screen beneath paints from that picture instead.
  over = over && !keeps_still_;
  if (over == over_night_) return;
  over_night_ = over;
  mark_opaque();
}

void BackdropLayerWidget::hold_still(bool on) {
  // A picture held anew is drawn whole; one let go keeps its hole for a layer taking it over.
  if (on && !still_.holding()) hole_ = {};
  still_.hold(on);
  mark_opaque();
}

void BackdropLayerWidget::beneath_changed() {
  still_.invalidate();
  hole_ = {};
}

void BackdropLayerWidget::mark_opaque() {
  // Opaque, the layer is painted alone where it lies: over its picture of the screen, or over
  // the night it paints itself. Otherwise it is see-through and Qt paints what is beneath.
  // Set only when it changes: Qt works out the window's opaque areas again on every call.
  const bool opaque = paints_night() || still_.holding();
  if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque) setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void BackdropLayerWidget::paintEvent(QPaintEvent* event) {
  if (opening_) {
    frame_seen_ = true;
    return;
  }
  QPainter p(this);
  const QRegion hidden = hidden_by_card();
  // A picture drawn anew is whole; one whose hole the card no longer hides is mended.
  if (!hole_.isEmpty() && (!still_.ready() || !(hole_ - hidden).isEmpty())) {
    still_.redraw(hole_);
    hole_ = {};
  }
  const QRegion region = event->region() - hidden;
  if (paints_night()) {
    for (const QRect& part : region) paint_backdrop(this, p, band_, part, backdrop_.rgba());
    if (shadowed_) paint_panel_shadow(p, shadowed_->geometry(), scale());
    return;
  }
  for (const QRect& part : region) still_.paint(p, part);
  if (backdrop_opacity_ <= 0.0) return;
  p.setOpacity(backdrop_opacity_);
  if (backdrop_opacity_ < 1.0 && shadowed_) {
    // Fading in whole: inside its rounded corners the card alone is blended over what lies
    // beneath, as when the layer is faded as one.
    const int in = px(PANEL_RADIUS, scale());
    p.setClipRegion(QRegion(rect()) - shadowed_->geometry().adjusted(in, in, -in, -in));
  }
  if (backdrop_.alpha() > 0)
    for (const QRect& part : region) fill_rows(p, part, backdrop_);
  if (shadowed_) paint_panel_shadow(p, shadowed_->geometry(), scale());
}

QRegion BackdropLayerWidget::hidden_by_card() const {
  // Only a card at rest in its place, over a backdrop at full strength: one fading or
  // moving lets through what lies beneath it.
  const auto* card = dynamic_cast<const PaperPanel*>(shadowed_);
  if (!card || card->isHidden() || backdrop_opacity_ < 1.0) return {};
  if (const QGraphicsEffect* e = card->graphicsEffect(); e && e->isEnabled()) return {};
  return QRegion(card->paper_inside().translated(card->mapTo(this, QPoint())));
}

void BackdropLayerWidget::set_covered(bool covered) {
  LayerWidget::set_covered(covered);
  hold_still(keeps_still_ && !covered && isVisible() && !opening_);
}

bool BackdropLayerWidget::open_over_screen() {
  if (!keeps_still_ || !isHidden() || opening_) return false;
  // Shown with this mask, the layer marks only its corner pixel for painting (where it
  // paints nothing yet) instead of the whole window beneath it.
  opening_ = true;
  setMask(QRegion(0, 0, 1, 1));
  // Its cards, shown with it, would each mark their own place for painting.
  hold_updates_of_cards(this, true);
  return true;
}

void BackdropLayerWidget::settle_opening(bool frame_shows_beneath, const QRegion& over, LayerWidget* replaced) {
  if (!opening_) return;
  frame_seen_ = false;
  QRegion painted, hole;
  if (frame_shows_beneath && isVisible()) {
    // Laid out first, as the event loop would before it paints: a text that now overflows
    // shows its scroll bar in the picture too.
    for (int pass = 0; pass < 2; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // What changed beneath (the model's changes, a button let go, the focus ring gone) is
    // painted now, and the layer's one pixel as the screen beneath shows it: the frame then
    // holds all that lies beneath the layer. But where its card's paper, at rest from the
    // first frame, hides the screen: there the layer shows instead (opaque, painting nothing
    // yet), nothing beneath is painted, and its picture keeps a hole.
    hole = keeps_still_ ? hidden_by_card() : QRegion();
    QRect seen(0, 0, 1, 1);
    if (!hole.isEmpty()) {
      setMask(hole);
      setAttribute(Qt::WA_OpaquePaintEvent, true);
      seen = QRect(hole.begin()->topLeft(), QSize(1, 1));
    }
    PaintedBeneath watch(this);
    repaint(seen);
    painted = watch.region;
  }
  opening_ = false;
  const bool held = keeps_still_ && !is_covered() && isVisible();
  hold_still(held);
  if (held && frame_seen_) {
    // Where the layer it replaces still shows in the frame, its picture of the same screen
    // serves, with what was painted anew since copied in; without it the frame would show
    // that layer, and the picture is drawn from the widgets on the next paint.
    if (!replaced) still_.take_from_screen(over);
    else replaced->hand_still_to(this, painted, over);
    hole_ = hole;
  }
  hold_updates_of_cards(this, false);
  clearMask();
  update();
}

bool BackdropLayerWidget::hand_still_to(LayerWidget* next, const QRegion& changed, const QRegion& redraw) {
  auto* to = dynamic_cast<BackdropLayerWidget*>(next);
  // Its hole, too, is drawn from the widgets for the layer that takes the picture over.
  handed_over_ = to && closing_ && to->still_.take_over(still_, changed, redraw + hole_);
  return handed_over_;
}

bool BackdropLayerWidget::close_quietly() {
  if (!still_.holding() || isHidden() || closing_ || opening_) return false;
  closing_ = true;
  handed_over_ = false;
  setMask(QRegion(0, 0, 1, 1));
  hold_updates_of_cards(this, true);
  return true;
}

void BackdropLayerWidget::settle_closing() {
  if (!closing_) return;
  closing_ = false;
  hole_ = {};
  hold_updates_of_cards(this, false);
  clearMask();
  // Nothing took its place over the same screen: what it covered is painted again.
  if (!handed_over_ && parentWidget()) {
    // Each layer beneath, for Qt repaints no opaque child (the background) of a parent
    // marked for painting.
    for (QObject* o : parentWidget()->children()) {
      if (o == this) break;
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isHidden()) w->update(geometry().translated(-w->pos()));
    }
  }
  handed_over_ = false;
}

void BackdropLayerWidget::showEvent(QShowEvent* event) {
  LayerWidget::showEvent(event);
  hold_still(keeps_still_ && !is_covered() && !opening_);
}

void BackdropLayerWidget::hideEvent(QHideEvent* event) {
  LayerWidget::hideEvent(event);
  hold_still(false);
}

void BackdropLayerWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }
void BackdropLayerWidget::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void BackdropLayerWidget::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace greylamp::ui
