/*
 * Draws a push button by hand in the colours of a look set from outside. At each paint the fill,
 * border and text colours are worked out from the button's current state, the box is drawn, and
 * the words go over it through an overridable step. Size hint and label area use the same fixed
 * border and padding, so a change of state never moves the words.
 */
#include "paper_button.h"

#include <QPainter>
#include <algorithm>

#include "style.h"

namespace greylamp::ui {

namespace {
constexpr QRgb DISABLED_FILL = qRgb(0xe8, 0xdd, 0xc9);
constexpr QRgb DISABLED_TEXT = qRgb(0xa0, 0x93, 0x95);
constexpr QRgb DISABLED_BORDER = qRgb(0xc4, 0xb4, 0x9c);

// Integer arithmetic rounds each channel down: 200 darkened by 8 percent gives 200 * 92 / 100 =
// 184. The result is opaque.
QRgb darker(QRgb rgb, int percent) {
  return qRgb(qRed(rgb) * (100 - percent) / 100, qGreen(rgb) * (100 - percent) / 100,
              qBlue(rgb) * (100 - percent) / 100);
}
}  // namespace

PaperButton::PaperButton(QWidget* parent) : QPushButton(parent) {
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
}

void PaperButton::set_look(const ButtonLook& look) {
  look_ = look;
  // The look's padding feeds sizeHint(), so the layout has to ask again.
  updateGeometry();
  update();
}

QSize PaperButton::sizeHint() const {
  const QFontMetrics fm(font());
  QSize text(0, fm.height());
  for (const QString& line : unescaped_label(this->text()).split(QLatin1Char('\n')))
    text.setWidth(std::max(text.width(), fm.horizontalAdvance(line)));
  text.setHeight(fm.height() * int(std::max<qsizetype>(1, this->text().count(QLatin1Char('\n')) + 1)));
  // The widest line counts: 40 pixels of text with a pad of 6 asks for 40 + 2 * (6 + 2) = 56.
  const int w = text.width() + 2 * (look_.pad + BORDER);
  const int h = text.height() + 2 * (PAD_Y + BORDER);
  return {std::max(w, minimumWidth()), std::max(h, minimumHeight())};
}

QSize PaperButton::minimumSizeHint() const { return sizeHint(); }

PaperButton::Paint PaperButton::paint_now() const {
  if (!isEnabled()) {
    if (look_.chosen_when_disabled) return {palette::dark_red, palette::dark_red, palette::light, BORDER, false};
    return {DISABLED_FILL, DISABLED_BORDER, DISABLED_TEXT, BORDER, true};
  }
  // Order decides: focus outranks pressed and hover, so a focused button held down keeps its ring
  // and hover fill.
  if (hasFocus()) return {look_.hover, palette::gold, look_.text, look_.ring, false};
  if (isDown()) return {darker(look_.fill, 8), look_.border, look_.text, BORDER + 1, false};
  if (underMouse()) return {look_.hover, look_.border, look_.text, BORDER, false};
  return {look_.fill, look_.border, look_.text, BORDER, false};
}

void PaperButton::paintEvent(QPaintEvent*) {
  const Paint now = paint_now();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double half = now.border_width / 2.0;
  // The radius along the middle of the border: 4 with a border of 2 gives 3, and never below zero.
  const double r = std::max(0.0, look_.radius - half);
  // The look's colours are opaque, whatever their alpha says.
  paint_box(p, size(), devicePixelRatioF(),
            {now.fill | 0xff000000u, now.border | 0xff000000u, double(now.border_width), r, now.dashed});
  // The words keep their place whichever border the state draws.
  paint_label(p, rect().adjusted(BORDER + look_.pad, BORDER + PAD_Y, -BORDER - look_.pad, -BORDER - PAD_Y),
              now.text);
}

void PaperButton::paint_label(QPainter& p, QRect box, QRgb text) {
  p.setPen(QColor(text));
  p.setFont(font());
  const QFontMetrics fm(font());
  QStringList lines = unescaped_label(this->text()).split(QLatin1Char('\n'));
  // Each line is shortened by itself, so one that is too long leaves the others whole.
  for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, box.width());
  p.drawText(box, (look_.align_left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
             lines.join(QLatin1Char('\n')));
}

void PaperButton::enterEvent(QEnterEvent* event) {
  QPushButton::enterEvent(event);
  // No hover flag is kept here; the repaint asks underMouse() again through paint_now().
  update();
}

void PaperButton::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  update();
}

}  // namespace greylamp::ui
