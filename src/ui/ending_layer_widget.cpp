/*
 * Shows an ending on a centred paper card, with the picture beside scrolling text and one button
 * beneath. Each render fills the widgets from the model, but fetches a picture only when its file
 * changes and resets the text only when it differs or the layer is opening. On a resize
 * apply_scale sets fonts, margins and spacing first; place then measures them to share out the
 * card's room.
 */
#include "ending_layer_widget.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "accessible.h"
#include "button_group.h"
#include "paper_button.h"
#include "paper_panel.h"
#include "pictures.h"
#include "style.h"

#include "toast_layer_widget.h"

namespace greylamp::ui {

namespace {
constexpr QRgb ENDING_BACKDROP = qRgb(0x09, 0x09, 0x10);
constexpr int TEXT_LINE_HEIGHT = 135;
}  // namespace

EndingLayerWidget::EndingLayerWidget(bool mobile, PictureCache& pictures, QWidget* parent)
    : BackdropLayerWidget(greylamp::LayerId::Ending, with_alpha(ENDING_BACKDROP, 0.91), mobile, parent),
      pictures_(pictures) {
  panel_ = new PaperPanel(palette::paper, this);
  set_shadowed(panel_);
  panel_->setObjectName(QStringLiteral("ending_panel"));
  setAccessibleName(QStringLiteral("结局"));
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel_, 0, 0, Qt::AlignCenter);

  auto* column = new QVBoxLayout(panel_);
  heading_ = make_heading(panel_, QStringLiteral("ending_heading"));
  rule_ = make_rule(panel_);
  auto* row = new QHBoxLayout;
  picture_ = new PictureFrame(panel_);
  picture_->setObjectName(QStringLiteral("ending_picture"));
  set_accessible_role(picture_, QAccessible::Graphic);
  picture_->set_frame(12, with_alpha(palette::dark_red, 0.6), QColor(palette::night));
  text_ = new QTextBrowser(panel_);
  text_->setObjectName(QStringLiteral("ending_text"));
  text_->setAccessibleName(QStringLiteral("正文"));
  set_up_reading_text(text_);
  row->addWidget(picture_, 0, Qt::AlignTop);
  row->addWidget(text_, 1);
  button_ = new PaperButton(panel_);
  button_->setObjectName(QStringLiteral("ending_button"));
  button_->setFocusPolicy(Qt::TabFocus);
  // The handler reads the member at the moment of the click, so it presses the button stored by
  // the latest render.
  QObject::connect(button_, &QPushButton::clicked, this, [this] { press(button_model_); });
  column->addWidget(heading_);
  column->addWidget(rule_);
  column->addLayout(row, 1);
  column->addWidget(button_, 0, Qt::AlignHCenter);
  apply_scale();
}

QAbstractScrollArea* EndingLayerWidget::scroll_area() const { return text_; }

QRect EndingLayerWidget::reading_card() const { return panel_->geometry(); }

void EndingLayerWidget::set_text() {
  // The ending's words are plain text: shown as they are, in the body's line spacing.
  QString body = QString::fromStdString(text_plain_).toHtmlEscaped();
  // Done after the escaping, which would otherwise turn these tags into words on the page.
  body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  // The body is filled in last, so that a "%1" among the ending's own words is not taken for a
  // place to fill.
  text_->setHtml(QStringLiteral("<div style=\"white-space:pre-wrap;line-height:%1%\">%2</div>")
                     .arg(TEXT_LINE_HEIGHT)
                     .arg(body));
}

void EndingLayerWidget::render(const greylamp::ScreenModel& model) {
  const greylamp::EndingLayer& e = model.ending;
  heading_->setText(QString::fromStdString(e.heading));
  set_accessible_text(picture_, unspaced(heading_->text()) + QStringLiteral("的插图"));
  if (e.picture != picture_file_) {
    picture_file_ = e.picture;
    picture_->set_picture(pictures_.picture(e.picture));
  }
  // A hidden layer is about to open, so it starts from the top even with the same words. While it
  // is on show, a render with unchanged text leaves the reader's scroll position alone.
  if (e.text != text_plain_ || !isVisible()) {
    text_plain_ = e.text;
    set_text();
    text_->verticalScrollBar()->setValue(0);
  }
  button_model_ = e.button;
  show_button(button_, button_model_);
}

void EndingLayerWidget::apply_scale() {
  const double s = scale();
  if (!restyle_due()) return;
  auto* column = static_cast<QVBoxLayout*>(panel_->layout());
  column->setContentsMargins(px(36, s), px(26, s), px(36, s), px(26, s));
  column->setSpacing(px(14, s));
  // Item 2 is the row of picture and text, after the heading and the rule; a widget added above it
  // would break this cast.
  static_cast<QHBoxLayout*>(column->itemAt(2)->layout())->setSpacing(px(26, s));
  style_heading(heading_, rule_, px(34, s), s);
  text_->setFont(serif_font(px(mobile() ? 20 : 17, s, 12)));
  style_reading_text(text_, s, 2);
  style_button(button_, ButtonKind::Primary, {48, 18}, s, mobile());
  button_->setFixedWidth(px(300, s));
  if (!text_plain_.empty()) set_text();
}

// Needs the margins, spacing and fonts that apply_scale sets, because the room for the picture is
// what they leave of the card's height.
void EndingLayerWidget::place() {
  const double s = scale();
  const int w = std::min(px(mobile() ? 1160 : 1080, s), width() - px(48, s));
  // The archive's notice comes up as the ending opens: the card leaves it a band of the
  // window below, so that it never lies on the words being read.
  const int clear = std::max(px(40, s), 2 * (toast_plate_height(size(), mobile()) + px(6, s)));
  const int h = std::min(px(640, s), height() - clear);
  panel_->setFixedSize(w, h);
  // The picture takes a little under half the card, in its own 3:2, as tall as the row allows.
  auto* column = static_cast<QVBoxLayout*>(panel_->layout());
  const QMargins m = column->contentsMargins();
  const int row_h = h - m.top() - m.bottom() - heading_->sizeHint().height() - rule_->height() -
                    button_->sizeHint().height() - column->spacing() * 3;
  // At scale 1 a card 1080 wide with margins of 36 has 1008 inside, so the picture is 473 by 315.
  // If the row is only 240 high, the height decides instead and the picture becomes 360 by 240.
  int pw = int((w - m.left() - m.right()) * 0.47);
  int ph = pw * 2 / 3;
  if (ph > row_h) {
    // On a very short window the row's height can come out negative; the picture then shrinks to
    // nothing.
    ph = std::max(0, row_h);
    pw = ph * 3 / 2;
  }
  picture_->setFixedSize(pw, ph);
}

void EndingLayerWidget::resizeEvent(QResizeEvent* event) {
  BackdropLayerWidget::resizeEvent(event);
  apply_scale();
  place();
}

}  // namespace greylamp::ui
