/*
 * Draws the widgets declared in the header with QPainter. The button, slot, glyph and toast
 * setters store what is to be shown and call update(); Qt later calls paintEvent, which works out
 * colours, fonts and geometry afresh from the stored state. Lengths multiplied by the factor from
 * scale_of follow the window's size, so a resize needs no cached measure to be refreshed. Painting
 * has no effect on the stored state, and Qt may repeat it at any time.
 */
#include "soft_widgets.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <algorithm>

#include "showcase_style.h"

namespace greylamp::showcase_ui {

namespace {

// Measured on the whole window, not on the widget, so a small button and a large card in the same
// window get the same factor.
double scale_of(const QWidget* w) { return scale_for(w->window() ? w->window()->size() : w->size()); }

struct Tones {
  QRgb fill, hover, line, text;
};

// Only the Category tone looks at active. Its active colours use rose for fill, hover and line
// alike, so pointing at the chosen category does not change it. The return after the switch serves
// a value outside the enum.
Tones tones_of(SoftButton::Tone tone, bool active) {
  using T = SoftButton::Tone;
  switch (tone) {
    case T::Category:
      if (active) return {tint::rose, tint::rose, tint::rose, tint::white};
      return {tint::white, qRgb(0xff, 0xf2, 0xf6), tint::card_line, tint::ink};
    case T::Mint: return {tint::mint, tint::mint_hover, qRgb(0xb9, 0xe0, 0xcd), tint::mint_deep};
    case T::Round: return {tint::white, tint::rose_light, tint::card_line, tint::rose_deep};
    case T::Rose:
    case T::Open: return {tint::rose, tint::rose_hover, qRgb(0xe0, 0x80, 0x9c), tint::white};
  }
  return {tint::white, tint::white, tint::card_line, tint::ink};
}

// A pen is centred on its path, so the rectangle is pulled in by half the width to keep the ring
// inside r. At scale 1 the pen is 2.5 wide and the inset 1.25; at scale 0.5 the floor of 2
// applies.
void paint_focus_ring(QPainter& p, const QRectF& r, double radius, double scale) {
  const double w = std::max(2.0, 2.5 * scale);
  p.setPen(QPen(QColor(tint::lilac), w));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius, radius);
}

}  // namespace

// The window carries the state as a dynamic property. While it has not been set, the property
// reads as an invalid variant, toBool() gives false and no ring appears.
bool keyboard_focus_shown(const QWidget* w) {
  return w->hasFocus() && w->window() && w->window()->property("keyboard_focus").toBool();
}

SoftButton::SoftButton(Tone tone, QWidget* parent) : QPushButton(parent), tone_(tone) {
  // Makes Qt repaint when the pointer enters or leaves; paintEvent relies on that, since it reads
  // underMouse() at paint time.
  setAttribute(Qt::WA_Hover);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void SoftButton::set_active(bool active) {
  if (active == active_) return;
  active_ = active;
  update();
}

// The text is kept twice. QPushButton takes a single '&' as a shortcut mark, so its copy has each
// one doubled ("A & B" becomes "A && B"), while label_ keeps the plain text for drawing and for
// screen readers.
void SoftButton::set_label(const std::string& text) {
  label_ = QString::fromStdString(text);
  setText(QString(label_).replace(QLatin1Char('&'), QStringLiteral("&&")));
  setAccessibleName(label_);
  update();
}

void SoftButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = scale_of(this);
  const Tones t = tones_of(tone_, active_);
  const bool hover = underMouse() && isEnabled();
  QColor fill(hover ? t.hover : t.fill);
  // Darkens whichever fill was picked above, so a press shows on top of the hover colour too.
  if (isDown()) fill = darkened(fill, 0.06);
  const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
  // Half the height gives a full pill; categories stop at 14 scaled pixels. In a widget 40 high at
  // scale 1, r is 38 high: a category gets radius 14, the other tones 19.
  const double radius = tone_ == Tone::Category ? std::min(r.height() / 2, 14 * s) : r.height() / 2;
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  if (tone_ == Tone::Open || tone_ == Tone::Rose) {
    // A soft glow under the solid buttons.
    for (int i = 3; i >= 1; --i) {
      QPainterPath glow;
      const double g = i * 2.0 * s;
      glow.addRoundedRect(r.adjusted(-g + 1, -g + 3 * s, g - 1, g + 3 * s), radius + g, radius + g);
      p.fillPath(glow, with_alpha(tint::rose, 0.06));
    }
  }
  p.fillPath(path, fill);
  // No brush has been set on this painter, so drawPath strokes the outline and leaves the fill
  // beneath it as it is.
  p.setPen(QPen(QColor(t.line), std::max(1.0, 1.5 * s)));
  p.drawPath(path);
  if (keyboard_focus_shown(this)) paint_focus_ring(p, r.adjusted(-0.5, -0.5, 0.5, 0.5), radius, s);

  p.setFont(font());
  p.setPen(QColor(t.text));
  QString text = label_;
  // Keeps text clear of the curved ends: radius 19 gives an inset of 17.1. Round buttons give
  // their label the whole width.
  const double inset = tone_ == Tone::Round ? 0.0 : std::max(6.0, radius * 0.9);
  QRectF box = r.adjusted(inset, 0, -inset, 0);
  if (tone_ == Tone::Open && text.startsWith(QStringLiteral("🎒"))) {
    // The emoji lies outside the basic plane and takes two UTF-16 units, hence mid(2) to cut one
    // visible character. paint_backpack draws the picture in its place.
    text = text.mid(2).trimmed();
    const QFontMetricsF fm(font());
    const double icon = fm.height() * 1.05, gap = fm.height() * 0.45;
    // Icon, gap and text are centred as one block. With a font height of 20 the icon is 21 and the
    // gap 9; a text 70 wide makes 100, so the block starts 50 left of the centre. This branch does
    // not shorten the text.
    const double total = icon + gap + fm.horizontalAdvance(text);
    const double x = box.center().x() - total / 2;
    paint_backpack(p, QRectF(x, box.center().y() - icon / 2 - icon * 0.04, icon, icon));
    // Set again because the painter has been lent to paint_backpack in between; the text colour
    // must not depend on the pen that leaves behind.
    p.setPen(QColor(t.text));
    p.drawText(QRectF(x + icon + gap, box.top(), total, box.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    return;
  }
  const Qt::Alignment align = tone_ == Tone::Category ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
  const QFontMetrics fm(font());
  p.drawText(box, align, fm.elidedText(text, Qt::ElideRight, int(box.width())));
}

SlotButton::SlotButton(QWidget* parent) : QPushButton(parent) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
}

// Keeps its own copy of the slot. An empty slot is disabled and drops out of the tab order; both
// are set back when a filled slot arrives, so one button can be reused for different items.
void SlotButton::set_slot(const showcase::Slot& slot) {
  slot_ = slot;
  setEnabled(!slot.empty);
  setCursor(slot.empty ? Qt::ArrowCursor : Qt::PointingHandCursor);
  setFocusPolicy(slot.empty ? Qt::NoFocus : Qt::StrongFocus);
  // Escaping comes first: done after the newline step, it would turn the inserted <br> into
  // visible text. The <qt> wrapper makes Qt read the tip as rich text, and an empty tip stays an
  // empty string so that no bubble opens.
  const QString tip = QString::fromStdString(slot.tooltip).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  setToolTip(tip.isEmpty() ? QString() : QStringLiteral("<qt>%1</qt>").arg(tip));
  setAccessibleName(QString::fromStdString(slot.name));
  update();
}

void SlotButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = scale_of(this);
  const QRectF r = QRectF(rect()).adjusted(2 * s, 2 * s, -2 * s, -4 * s);
  const double radius = 16 * s;
  if (slot_.empty) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, QColor(tint::empty_fill));
    QPen dash(QColor(tint::empty_line), std::max(1.0, 1.5 * s), Qt::DashLine);
    dash.setDashPattern({4, 3});
    p.setPen(dash);
    p.drawPath(path);
    return;
  }
  const QColor colour = from_hex(slot_.colour);
  QColor fill(tint::white);
  QColor line(tint::card_line);
  // Selection is tested before hover, so pointing at the selected slot does not change its
  // colours.
  if (slot_.selected) {
    fill = mixed(QColor(tint::white), colour, 0.18);
    line = colour;
  } else if (underMouse()) {
    fill = QColor(0xff, 0xf5, 0xf8);
    line = QColor(tint::rose_light);
  }
  paint_card(p, r, radius, fill, line, s, 0.0);
  if (slot_.selected) {
    p.setPen(QPen(colour, std::max(2.0, 2.5 * s)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
  }
  if (keyboard_focus_shown(this)) paint_focus_ring(p, r.adjusted(-1, -1, 1, 1), radius, s);

  const QFont name_font = soft_font(px(15, s), slot_.selected);
  const QFont count_font = soft_font(px(12, s), true);
  const QFontMetricsF name_m(name_font), count_m(count_font);
  const double count_h = count_m.height() + 4 * s;
  const double disc = std::clamp(r.height() - name_m.height() - count_h - 26 * s, 24 * s, 64 * s);
  const double top = r.top() + std::max(8 * s, (r.height() - disc - name_m.height() - count_h - 12 * s) / 2);
  paint_glyph_disc(p, QRectF(r.center().x() - disc / 2, top, disc, disc), QString::fromStdString(slot_.glyph),
                   colour, int(disc * 0.5));

  p.setFont(name_font);
  p.setPen(QColor(tint::ink));
  const QRectF name_box(r.left() + 8 * s, top + disc + 4 * s, r.width() - 16 * s, name_m.height());
  p.drawText(name_box, Qt::AlignCenter,
             name_m.elidedText(QString::fromStdString(slot_.name), Qt::ElideRight, name_box.width()));

  const QString count = QString::fromStdString(slot_.count_text);
  const double cw = count_m.horizontalAdvance(count) + 14 * s;
  const QRectF pill(r.center().x() - cw / 2, name_box.bottom() + 4 * s, cw, count_h);
  QPainterPath pill_path;
  pill_path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  QColor pill_fill = colour;
  pill_fill.setAlphaF(0.22f);
  p.fillPath(pill_path, pill_fill);
  p.setFont(count_font);
  p.setPen(darkened(colour, GLYPH_DARKEN));
  p.drawText(pill, Qt::AlignCenter, count);
}

Card::Card(QRgb fill, QRgb line, QWidget* parent) : QWidget(parent), fill_(fill), line_(line) {}

void Card::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const double s = scale_of(this);
  // A widget paints only inside its own rectangle, so a card with a shadow shrinks by 10 scaled
  // pixels to leave room for it; without one, a single pixel is enough for the outline.
  const double inset = shadow_ > 0 ? 10 * s : 1;
  paint_card(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius_, QColor(fill_), QColor(line_), s,
             shadow_);
}

GlyphDisc::GlyphDisc(QWidget* parent) : QWidget(parent) {}

void GlyphDisc::set_glyph(const QString& glyph, const QColor& colour) {
  glyph_ = glyph;
  colour_ = colour;
  update();
}

void GlyphDisc::paintEvent(QPaintEvent*) {
  if (glyph_.isEmpty()) return;
  QPainter p(this);
  // The disc is the largest circle that fits with a pixel to spare, centred on both axes: a widget
  // of 60 by 40 gives d = 38 at (11, 1).
  const double d = std::min(width(), height()) - 2;
  paint_glyph_disc(p, QRectF((width() - d) / 2, (height() - d) / 2, d, d), glyph_, colour_, int(d * 0.48));
}

ToastLine::ToastLine(QWidget* parent) : QWidget(parent) {
  // Clicks pass through to whatever lies beneath the toast.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void ToastLine::set_text(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

void ToastLine::set_look(double opacity, double rise) {
  // Exact comparison is enough here: it is meant to skip a repaint when the same values are handed
  // in again.
  if (opacity == opacity_ && rise == rise_) return;
  opacity_ = opacity;
  rise_ = rise;
  update();
}

void ToastLine::paintEvent(QPaintEvent*) {
  if (text_.isEmpty() || opacity_ <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setOpacity(opacity_);
  const double s = scale_of(this);
  const QFont font = soft_font(px(16, s), true);
  const QFontMetricsF fm(font);
  const double pad_x = 26 * s, pad_y = 11 * s;
  // Leaves room for the plate's padding and a margin. At scale 1 and width 500 the text gets at
  // most 424, so the plate is at most 476 wide and 12 stays free on each side.
  const QString line = fm.elidedText(text_, Qt::ElideRight, width() - 2 * pad_x - 24 * s);
  const double w = fm.horizontalAdvance(line) + 2 * pad_x, h = fm.height() + 2 * pad_y;
  // A rise of 1 puts the plate 14 scaled pixels below its resting place, 0 at rest with its lower
  // edge 6 above the widget's.
  const double lift = 14 * s * rise_;
  const QRectF plate((width() - w) / 2, height() - h - 6 * s + lift, w, h);
  paint_card(p, plate, h / 2, with_alpha(tint::white, 0.97), QColor(tint::rose_light), s, 1.2);
  p.setFont(font);
  p.setPen(QColor(tint::rose_deep));
  p.drawText(plate, Qt::AlignCenter, line);
}

}  // namespace greylamp::showcase_ui
