#include "paper_panel.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBrowser>

#include "style.h"
#include "textures.h"

namespace greylamp::ui {

PaperPanel::PaperPanel(QRgb fill, QWidget* parent) : QFrame(parent), fill_(fill) {
  setFrameShape(QFrame::NoFrame);
}

void PaperPanel::draw_card(QPainter& p, double s) const {
  p.setRenderHint(QPainter::Antialiasing);
  const double radius = px(PANEL_RADIUS, s);
  const double edge = px(2, s);
  const QRectF outer = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
  QPainterPath shape;
  shape.addRoundedRect(outer, radius, radius);
  p.fillPath(shape, QColor(fill_));
  p.fillPath(shape, QBrush(grain_tile()));
  p.setPen(QPen(with_alpha(palette::dark_red, 0.55), edge));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  const double inset = px(7, s);
  p.setPen(QPen(with_alpha(palette::dark_red, 0.2), 1.0));
  p.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset), radius - inset * 0.6, radius - inset * 0.6);
}

void PaperPanel::paintEvent(QPaintEvent* event) {
  const double s = scale_for(window()->size());
  if (drawn_size_ != size() || drawn_scale_ != s) {
    card_ = QPixmap();
    drawn_size_ = size();
    drawn_scale_ = s;
    drawn_once_ = false;
  }
  const QRect r = event->rect();
  // Covered, a card is drawn straight each time (as on its first paint) and keeps nothing.
  QPixmap& picture = card_;
  if (picture.isNull() && (drawn_once_ || keeps_picture_) && !covered_) {
    const qreal dpr = devicePixelRatioF();
    picture = QPixmap(size() * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    draw_card(p, s);
  }
  drawn_once_ = true;
  QPainter p(this);
  if (picture.isNull()) {
    p.setClipRect(r);
    draw_card(p, s);
    return;
  }
  const qreal dpr = picture.devicePixelRatio();
  p.drawPixmap(r, picture, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toRect());
}

void PaperPanel::set_covered(bool covered) {
  covered_ = covered;
  if (covered_) card_ = QPixmap();
}

void PaperPanel::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  card_ = QPixmap();
  drawn_once_ = false;
}

QLabel* make_heading(QWidget* card, const QString& object_name, bool wrap) {
  auto* heading = new QLabel(card);
  heading->setObjectName(object_name);
  heading->setTextFormat(Qt::PlainText);
  heading->setAlignment(Qt::AlignCenter);
  heading->setWordWrap(wrap);
  return heading;
}

QFrame* make_rule(QWidget* card) {
  auto* rule = new QFrame(card);
  rule->setAttribute(Qt::WA_StyledBackground);
  return rule;
}

void style_heading(QLabel* heading, QFrame* rule, int heading_px, double s) {
  heading->setFont(serif_font(heading_px, true));
  set_text_colour(heading, QColor(palette::dark_red));
  rule->setFixedHeight(px(1, s));
  set_fill(rule, with_alpha(palette::dark_red, 0.3));
}

void set_up_reading_text(QTextBrowser* text) {
  text->setFrameShape(QFrame::NoFrame);
  text->setOpenLinks(false);
  text->setFocusPolicy(Qt::NoFocus);
  text->setTextInteractionFlags(Qt::NoTextInteraction);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->viewport()->setAutoFillBackground(false);
}

void style_reading_text(QTextBrowser* text, double s, int margin) {
  text->setStyleSheet(QStringLiteral("QTextBrowser{background:transparent;color:%1;border:none;}")
                          .arg(css(QColor(palette::ink))) +
                      scroll_bar_style(s));
  text->document()->setDocumentMargin(px(margin, s));
}

}  // namespace greylamp::ui
