/*
 * Shows the bag as a grid of item slots beside a text pane with a use button, and a close button
 * beneath them. Each render copies the model's slots, detail text and buttons into members, and
 * the click handlers read those members, so a press speaks for what was last rendered. Slot
 * widgets are kept from one render to the next and matched to items by index. Cell sizes are
 * worked out in one place, after a render, a restyle or a resize of the grid's viewport, and are
 * handed to the buttons and to the painted ground alike, so that the empty places line up with the
 * filled ones.
 */
#include "bag_layer_widget.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "accessible.h"
#include "button_group.h"
#include "paper_panel.h"
#include "pictures.h"
#include "style.h"

namespace greylamp::ui {

namespace {
constexpr int COLUMNS = 4;
constexpr int DETAIL_LINE_HEIGHT = 130;

// The grid's ground: the places no item fills yet are drawn as empty slots, so the bag
// reads as a bag with room in it.
class SlotGrid : public QWidget {
 public:
  using QWidget::QWidget;
  // Takes the same measures as the grid layout above it; one gap serves both directions, which
  // holds because apply_scale gives the layout equal spacings.
  void set_cells(int count, QSize cell, int gap, int margin) {
    count_ = count;
    cell_ = cell;
    gap_ = gap;
    margin_ = margin;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Until the first set_cells the cell has no size, and the step below would be no use as a
    // divisor.
    if (cell_.isEmpty()) return;
    const double s = scale_for(window()->size());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(with_alpha(palette::dark_red, 0.22), 1.2, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(with_alpha(palette::light, 0.35));
    const int step = cell_.height() + gap_;
    // Rounded up, so a row cut off by the lower edge is drawn too: height 500, margin 2 and step
    // 120 give (498 + 119) / 120 = 5 rows.
    const int rows_visible = std::max(1, (height() - margin_ + step - 1) / step);
    // Whole rows, enough for the items and for the visible height. With 6 items and 3 visible rows
    // the total is 12, so places 6 to 11 are drawn empty; with 14 items it is 16, and 14 and 15
    // finish the last row.
    const int total = std::max((count_ + COLUMNS - 1) / COLUMNS, rows_visible) * COLUMNS;
    for (int i = count_; i < total; ++i) {
      const QRectF r(margin_ + (i % COLUMNS) * (cell_.width() + gap_), margin_ + (i / COLUMNS) * (cell_.height() + gap_),
                     cell_.width(), cell_.height());
      p.drawRoundedRect(r.adjusted(1, 1, -1, -1), px(12, s), px(12, s));
    }
  }

 private:
  int count_ = 0;
  QSize cell_;
  int gap_ = 0, margin_ = 0;
};

// The icon scaled to fit inside `size`, whole, centred.
QPixmap fit_scaled(const QPixmap& icon, QSize size, qreal dpr) {
  if (icon.isNull() || size.isEmpty()) return {};
  // Scaled in device pixels and then marked with the ratio, so it stays sharp: a square icon for a
  // 100 by 80 box at ratio 2 becomes 160 pixels a side and is drawn 80 wide.
  QPixmap out = icon.scaled(size * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  out.setDevicePixelRatio(dpr);
  return out;
}
}  // namespace

SlotButton::SlotButton(QWidget* parent) : QPushButton(parent) {
  setCursor(Qt::PointingHandCursor);
  // A click does not take the focus, so the gold border follows the keyboard and not the mouse.
  setFocusPolicy(Qt::TabFocus);
}

void SlotButton::set_icon(const QPixmap& icon) {
  // An unchanged picture keeps its scaled copy; a new one drops it, which makes the next paint
  // scale again.
  if (icon.cacheKey() == icon_.cacheKey()) return;
  icon_ = icon;
  scaled_ = {};
  update();
}

void SlotButton::set_selected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  update();
}

// The strip along the bottom that holds the name; paintEvent gives the icon what is left above it.
// With a font height of 18 and px(6, s) at 6, a button 150 high has its strip from 120 to 144.
QRect SlotButton::label_rect() const {
  const double s = scale_for(window()->size());
  const int h = QFontMetrics(font()).height() + px(6, s);
  return QRect(px(6, s), height() - h - px(6, s), width() - 2 * px(6, s), h);
}

QString SlotButton::shown_label() const {
  const QString label = unescaped_label(text());
  return QFontMetrics(font()).elidedText(label, Qt::ElideRight, label_rect().width());
}

void SlotButton::paintEvent(QPaintEvent*) {
  const double s = scale_for(window()->size());
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const bool hover = underMouse(), focus = hasFocus(), down = isDown();
  const double edge = selected_ || focus ? px(3, s, 2) : px(1.5, s, 1);
  // The pen straddles the path, so the box is drawn in by half its width: an edge of 3 moves it
  // 1.5 and the stroke stays inside the widget.
  const QRectF box = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
  const double r = px(12, s);
  QColor fill = selected_ ? QColor(qRgb(0xfb, 0xee, 0xd6)) : QColor(palette::light);
  // Hover replaces even the selected fill, and a press darkens whichever was chosen; on the
  // border, focus comes before selection.
  if (hover) fill = QColor(qRgb(0xf8, 0xe9, 0xcd));
  if (down) fill = fill.darker(108);
  const QColor border = focus ? QColor(palette::gold)
                        : selected_ ? QColor(palette::dark_red)
                                    : QColor(qRgb(0xcf, 0xbc, 0x9f));
  p.setPen(QPen(border, edge));
  p.setBrush(fill);
  p.drawRoundedRect(box, r, r);

  const QRect label = label_rect();
  const int pad = px(8, s);
  const QRect icon_box(pad, pad, width() - 2 * pad, label.top() - pad);
  if (!icon_.isNull() && !icon_box.isEmpty()) {
    // The smooth scaling is costly, so its result is kept between paints until the box changes
    // size or set_icon clears it.
    if (scaled_.isNull() || scaled_for_ != icon_box.size()) {
      scaled_ = fit_scaled(icon_, icon_box.size(), devicePixelRatioF());
      scaled_for_ = icon_box.size();
    }
    // The size in logical units, since the pixmap carries a device ratio; keeping the aspect
    // leaves room on one axis, which is shared out evenly.
    const QSizeF sz = scaled_.deviceIndependentSize();
    p.drawPixmap(QPointF(icon_box.left() + (icon_box.width() - sz.width()) / 2,
                         icon_box.top() + (icon_box.height() - sz.height()) / 2),
                 scaled_);
  }
  p.setFont(font());
  p.setPen(selected_ ? QColor(palette::dark_red) : QColor(palette::ink));
  p.drawText(label, Qt::AlignCenter, shown_label());
}

BagLayerWidget::BagLayerWidget(bool mobile, PictureCache& pictures, QWidget* parent)
    : CentredPanelLayer(greylamp::LayerId::Bag, 0.73, {palette::paper, "bag_panel", "bag_title"}, mobile, parent),
      pictures_(pictures) {
  set_title(QStringLiteral("背 包 与 线 索"));

  auto* row = new QHBoxLayout;
  grid_area_ = new QScrollArea(panel());
  grid_area_->setObjectName(QStringLiteral("bag_grid"));
  grid_area_->setAccessibleName(QStringLiteral("物品"));
  grid_area_->setFrameShape(QFrame::NoFrame);
  // The host is stretched to fill the viewport even with few items, which gives SlotGrid the room
  // to draw its empty places.
  grid_area_->setWidgetResizable(true);
  grid_area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid_area_->setFocusPolicy(Qt::NoFocus);
  grid_area_->viewport()->setAutoFillBackground(false);
  // The viewport's width is settled by the layout, so eventFilter waits for its resize to size the
  // slots.
  grid_area_->viewport()->installEventFilter(this);
  grid_host_ = new SlotGrid;
  grid_host_->setAccessibleName(QStringLiteral("物品格"));
  grid_host_->setAutoFillBackground(false);
  grid_ = new QGridLayout(grid_host_);
  grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid_area_->setWidget(grid_host_);

  detail_box_ = new QFrame(panel());
  detail_box_->setObjectName(QStringLiteral("bag_detail"));
  detail_box_->setAttribute(Qt::WA_StyledBackground);
  auto* detail_col = new QVBoxLayout(detail_box_);
  detail_ = new QTextBrowser(detail_box_);
  detail_->setObjectName(QStringLiteral("bag_text"));
  detail_->setAccessibleName(QStringLiteral("物品详情"));
  set_up_reading_text(detail_);
  use_ = new PaperButton(detail_box_);
  use_->setObjectName(QStringLiteral("bag_use_button"));
  use_->setFocusPolicy(Qt::TabFocus);
  use_->hide();
  // Connected once: the handler reads use_button_ at the moment of the click, so render has just
  // to replace the member.
  QObject::connect(use_, &QPushButton::clicked, this, [this] { press(use_button_); });
  detail_col->addWidget(detail_, 1);
  detail_col->addWidget(use_);
  row->addWidget(grid_area_, 11);
  row->addWidget(detail_box_, 9);

  close_ = new PaperButton(panel());
  close_->setObjectName(QStringLiteral("bag_close"));
  close_->setFocusPolicy(Qt::TabFocus);
  QObject::connect(close_, &QPushButton::clicked, this, [this] { press(close_button_); });

  // apply_scale reaches this row as item 2 of the column; adding or moving anything ahead of it
  // must change that index too.
  column()->addLayout(row, 1);
  column()->addWidget(close_, 0, Qt::AlignHCenter);
  // Comes last because it styles the widgets made above.
  apply_scale();
}

// The base class is given the detail text here, not the slot grid.
QAbstractScrollArea* BagLayerWidget::scroll_area() const { return detail_; }

void BagLayerWidget::set_detail() {
  // The scale is worked into the HTML, so a change of scale calls for this again, not just for a
  // new font.
  detail_->setHtml(markup_to_html(detail_text_, scale(), DETAIL_LINE_HEIGHT));
}

void BagLayerWidget::render(const greylamp::ScreenModel& model) {
  const greylamp::BagLayer& b = model.bag;
  // Slots are added and removed at the end, so a widget's index stays the one its click handler
  // captured.
  while (slot_widgets_.size() > b.slots.size()) {
    delete slot_widgets_.back();
    slot_widgets_.pop_back();
  }
  while (slot_widgets_.size() < b.slots.size()) {
    const std::size_t i = slot_widgets_.size();
    auto* w = new SlotButton(grid_host_);
    // Captures the index and not the item: the slot may hold another item by the time it is
    // pressed, and the current one is looked up in slots_.
    QObject::connect(w, &QPushButton::clicked, this, [this, i] {
      if (i >= slots_.size()) return;
      const greylamp::BagSlot& slot = slots_[i];
      press(greylamp::Button{slot.text, true, slot.tooltip, greylamp::ItemPress{slot.name}});
    });
    w->setFont(slot_font());
    grid_->addWidget(w, int(i / COLUMNS), int(i % COLUMNS));
    slot_widgets_.push_back(w);
  }
  // The old list is kept for the loop to compare icons with; a slot beyond its end is new and has
  // no picture yet.
  const std::vector<greylamp::BagSlot> before = std::exchange(slots_, b.slots);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    SlotButton* w = slot_widgets_[i];
    const QString text = button_text(slots_[i].text);
    if (w->text() != text) {
      w->setText(text);
      set_accessible_text(w, spoken(QString::fromStdString(slots_[i].text)));
    }
    w->setToolTip(plain_tooltip(slots_[i].tooltip));
    // The picture cache keeps few cut regions: an icon is cut again only when it changes.
    if (i >= before.size() || before[i].icon != slots_[i].icon)
      w->set_icon(pictures_.region(slots_[i].icon));
    w->set_selected(slots_[i].name == b.bag_selected_item);
  }
  // After the loop above, since new buttons have no fixed size yet and SlotGrid must learn the new
  // count.
  size_slots();

  // A different item starts at the top of its text; the same one keeps its place.
  if (b.bag_text != detail_text_ || !isVisible()) {
    detail_text_ = b.bag_text;
    set_detail();
    detail_->verticalScrollBar()->setValue(0);
  }
  // With no use button in the model the old use_button_ stays, but the hidden widget cannot be
  // clicked to send it.
  use_->setVisible(b.bag_use_button.has_value());
  if (b.bag_use_button) {
    use_button_ = *b.bag_use_button;
    show_button(use_, use_button_);
  }
  close_button_ = b.bag_close;
  show_button(close_, close_button_);
}

QFont BagLayerWidget::slot_font() const { return sans_font(px(mobile() ? 15 : 13, scale(), 11)); }

void BagLayerWidget::size_slots() {
  const double s = scale();
  const int gap = grid_->horizontalSpacing();
  const int bar = grid_area_->verticalScrollBar()->sizeHint().width();
  // Four across whatever the width; the scroll bar's room is kept so nothing reflows
  // when the grid grows past the panel.
  const int width = grid_area_->width() - bar - grid_->contentsMargins().left() - grid_->contentsMargins().right();
  // An area 540 wide, less a bar of 12 and margins of 2 and 2, leaves 524; three gaps of 10 leave
  // 494, so each cell is 123 wide. The floor keeps cells usable while the area is still narrow.
  // The height adds room for the name under a roughly square icon.
  const int w = std::max(px(60, s), (width - gap * (COLUMNS - 1)) / COLUMNS);
  const int h = w + px(mobile() ? 30 : 24, s);
  for (SlotButton* b : slot_widgets_) b->setFixedSize(w, h);
  // The cast holds because the constructor makes grid_host_ as a SlotGrid.
  static_cast<SlotGrid*>(grid_host_)->set_cells(int(slot_widgets_.size()), QSize(w, h), gap,
                                                grid_->contentsMargins().left());
}

bool BagLayerWidget::eventFilter(QObject* watched, QEvent* event) {
  // Sizes the slots and passes the event on, so the viewport still handles its own resize.
  if (watched == grid_area_->viewport() && event->type() == QEvent::Resize) size_slots();
  return CentredPanelLayer::eventFilter(watched, event);
}

void BagLayerWidget::apply_scale() {
  const double s = scale();
  // Resizes call this as well, so the style sheets are built again only when a restyle is due.
  if (!restyle_due()) return;
  style_panel(s, {34, 26, 34, 26}, 14, 30);
  static_cast<QHBoxLayout*>(column()->itemAt(2)->layout())->setSpacing(px(20, s));
  grid_->setContentsMargins(px(2, s), px(2, s), px(2, s), px(2, s));
  grid_->setHorizontalSpacing(px(10, s));
  grid_->setVerticalSpacing(px(10, s));
  grid_area_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}") + scroll_bar_style(s));
  grid_host_->setStyleSheet(QStringLiteral("background:transparent;"));
  // Slots made later get this font in render.
  for (SlotButton* b : slot_widgets_) b->setFont(slot_font());
  detail_box_->setStyleSheet(QStringLiteral("QFrame#bag_detail{background:%1;border:1px solid %2;border-radius:%3px;}")
                                 .arg(css(QColor(palette::light)), css(with_alpha(palette::dark_red, 0.25)))
                                 .arg(px(12, s)));
  static_cast<QVBoxLayout*>(detail_box_->layout())->setContentsMargins(px(18, s), px(14, s), px(18, s), px(16, s));
  static_cast<QVBoxLayout*>(detail_box_->layout())->setSpacing(px(10, s));
  detail_->setFont(serif_font(px(16, s, 12)));
  style_reading_text(detail_, s, 2);
  style_button(use_, ButtonKind::Secondary, {44, 17}, s, mobile());
  style_button(close_, ButtonKind::Primary, {46, 18}, s, mobile());
  close_->setFixedWidth(px(240, s));
  if (!detail_text_.empty()) set_detail();
  // Last, because it reads the margins and spacings set above.
  size_slots();
}

void BagLayerWidget::resizeEvent(QResizeEvent* event) {
  CentredPanelLayer::resizeEvent(event);
  // The scale is brought up to date before the panel is fitted. When no restyle is due, a changed
  // grid width still reaches size_slots through the viewport's resize event.
  apply_scale();
  fit_panel({mobile() ? 1120 : 1000, 620});
}

}  // namespace greylamp::ui
