/*
 * Shows one gained item on a card over a dimmed screen and animates the card's arrival. Calling
 * render fills the widgets from the model and, for a new notice, puts the card in its starting
 * state; later calls to frame then move its opacity and size until the pop ends. The motion effect
 * acts on the card alone, so paintEvent draws the shadow on the layer itself and reads its opacity
 * from that effect. Sizes and fonts are set in apply_scale, run at construction and again on
 * resize.
 */
#include "item_notice_layer_widget.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "accessible.h"
#include "button_group.h"
#include "paper_button.h"
#include "paper_panel.h"
#include "pictures.h"
#include "style.h"
#include "textures.h"

namespace greylamp::ui {

namespace {
constexpr QRgb NOTICE_BACKDROP = qRgb(0x09, 0x09, 0x10);
constexpr double FADE_MS = 160, GROW_MS = 180, GROW_FROM = 0.94;
constexpr int CARD_W = 400, ICON = 128;
}  // namespace

ItemNoticeLayerWidget::ItemNoticeLayerWidget(bool mobile, PictureCache& pictures, QWidget* parent)
    : BackdropLayerWidget(greylamp::LayerId::ItemNotice, with_alpha(NOTICE_BACKDROP, 0.66), mobile, parent),
      pictures_(pictures) {
  card_ = new PaperPanel(palette::light, this);
  card_->setObjectName(QStringLiteral("item_notice_card"));
  setAccessibleName(QStringLiteral("获得物品"));
  // The card pops in from a picture of itself over a still of the dimmed screen.
  motion_ = new MotionEffect(card_);
  motion_->keep_source(card_);
  static_cast<PaperPanel*>(card_)->keep_picture();
  card_->setGraphicsEffect(motion_);
  keep_still_beneath();
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card_, 0, 0, Qt::AlignCenter);

  auto* column = new QVBoxLayout(card_);
  heading_ = make_heading(card_, QStringLiteral("item_notice_heading"));
  heading_->setText(QStringLiteral("获 得 物 品"));
  rule_ = make_rule(card_);
  icon_ = new PictureFrame(card_);
  icon_->setObjectName(QStringLiteral("item_notice_icon"));
  set_accessible_role(icon_, QAccessible::Graphic);
  name_ = new QLabel(card_);
  name_->setObjectName(QStringLiteral("item_notice_name"));
  // Plain text keeps Qt from reading a name that contains markup as rich text.
  name_->setTextFormat(Qt::PlainText);
  name_->setAlignment(Qt::AlignCenter);
  name_->setWordWrap(true);
  count_ = new QLabel(card_);
  count_->setObjectName(QStringLiteral("item_notice_count"));
  count_->setTextFormat(Qt::PlainText);
  count_->setAlignment(Qt::AlignCenter);
  count_->setWordWrap(true);
  button_ = new PaperButton(card_);
  button_->setObjectName(QStringLiteral("item_notice_button"));
  // Tab focus is what lets focus_chain, and so default_button, find this button; a mouse click
  // does not move the focus to it.
  button_->setFocusPolicy(Qt::TabFocus);
  // The handler reads button_model_ at the moment of the click, so this one connection serves each
  // notice that render puts on the card.
  QObject::connect(button_, &QPushButton::clicked, this, [this] { press(button_model_); });
  column->addWidget(heading_);
  column->addWidget(rule_);
  column->addWidget(icon_, 0, Qt::AlignHCenter);
  column->addWidget(name_);
  column->addWidget(count_);
  column->addWidget(button_, 0, Qt::AlignHCenter);
  apply_scale();
}

void ItemNoticeLayerWidget::render(const greylamp::ScreenModel& model) {
  const greylamp::ItemNoticeLayer& n = model.item_notice;
  const greylamp::PictureRegion& icon = n.item_notice_icon;
  // A notice without a picture file hides the icon, and the cache is not asked for a region.
  icon_->setVisible(!icon.file.empty());
  icon_->set_picture(icon.file.empty() ? QPixmap() : pictures_.region(icon));
  name_->setText(QString::fromStdString(n.item_notice_name));
  set_accessible_text(icon_, name_->text() + QStringLiteral("的图片"));
  count_->setText(QString::fromStdString(n.item_notice_count));
  button_model_ = n.item_notice_button;
  show_button(button_, button_model_);
  // Each notice pops in as it arrives; the next in the queue pops in anew.
  const std::string key = std::to_string(n.revision) + n.item_notice_name;
  // Rendering the same revision and name again while the card is visible does not restart the pop,
  // even if the count differs. A hidden layer pops whatever the key, so the same notice shown
  // again animates again.
  if (n.visible && (!isVisible() || key != shown_)) {
    pop_.request();
    // Set here, not left to the next frame, so that a paint in between cannot flash the card at
    // full size.
    motion_->set_state(0.0, GROW_FROM);
  }
  shown_ = key;
  // Comes after the labels, icon and button are filled, since the effect draws from a kept picture
  // of the card.
  motion_->source_changed();
}

void ItemNoticeLayerWidget::frame(const greylamp::ScreenModel&, std::int64_t now_ms) {
  if (!pop_.running()) return;
  const std::int64_t e = pop_.elapsed(now_ms);
  const double fade = progress(0, e, FADE_MS);
  const double grow = progress(0, e, GROW_MS);
  // The size runs from 0.94 + 0.06 * 0 = 0.94 to 0.94 + 0.06 * 1 = 1.0.
  motion_->set_state(fade, GROW_FROM + (1.0 - GROW_FROM) * ease_out_back(grow));
  // The fade takes 160 ms and the growth 180, so stopping on the fade alone would leave the card
  // short of its final state.
  if (fade >= 1.0 && grow >= 1.0) pop_.stop();
  update(shadow_reach(card_->geometry(), scale()));  // the card's shadow comes in with it
}

void ItemNoticeLayerWidget::apply_scale() {
  const double s = scale();
  // Passes only when the window's scale or the text scale has changed, so a resize that alters
  // neither costs no restyling.
  if (!restyle_due()) return;
  card_->setFixedWidth(px(CARD_W, s));
  // The cast relies on the constructor having given the card a QVBoxLayout.
  auto* column = static_cast<QVBoxLayout*>(card_->layout());
  column->setContentsMargins(px(34, s), px(24, s), px(34, s), px(26, s));
  column->setSpacing(px(10, s));
  style_heading(heading_, rule_, px(20, s, 13), s);
  icon_->setFixedSize(px(ICON, s), px(ICON, s));
  icon_->set_frame(14, with_alpha(palette::gold, 0.7), QColor(palette::paper));
  name_->setFont(serif_font(px(28, s, 14), true));
  set_text_colour(name_, QColor(palette::ink));
  count_->setFont(sans_font(px(14, s, 11)));
  set_text_colour(count_, QColor(palette::muted));
  style_button(button_, ButtonKind::Primary, {46, 18}, s, mobile());
  button_->setFixedWidth(px(220, s));
}

void ItemNoticeLayerWidget::resizeEvent(QResizeEvent* event) {
  BackdropLayerWidget::resizeEvent(event);
  apply_scale();
}

void ItemNoticeLayerWidget::paintEvent(QPaintEvent* event) {
  BackdropLayerWidget::paintEvent(event);
  if (painting_held()) return;
  QPainter p(this);
  // Once the effect is disabled its opacity no longer counts, and the shadow is drawn at full
  // strength.
  if (motion_->isEnabled()) p.setOpacity(motion_->opacity());
  paint_panel_shadow(p, card_->geometry(), scale());
}

}  // namespace greylamp::ui
