/*
 * Shows marked-up text as wrapped paragraphs painted straight onto a widget. New markup becomes
 * plain text per paragraph plus format ranges, and the line layouts are built from these only when
 * a height or a paint needs them. Size queries and painting share one cached layout, valid for a
 * single width; whatever changes the text or the font must drop it.
 */
#include "markup_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "accessible.h"
#include "style.h"

namespace greylamp::ui {

MarkupText::MarkupText(QWidget* parent) : QWidget(parent) {
  set_accessible_role(this, QAccessible::StaticText);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MarkupText::set_markup(const std::string& markup, double scale, int line_height_percent) {
  paragraphs_.clear();
  for (const MarkupLine& line : markup_lines(markup)) {
    Paragraph& p = paragraphs_.emplace_back();
    p.center = line.center;
    for (const greylamp::Span& run : line.runs) {
      const QString text = QString::fromStdString(run.text);
      QTextCharFormat format;
      if (const auto c = tag_colour(run)) format.setForeground(*c);
      if (run.font_size) format.setProperty(QTextFormat::FontPixelSize, px(*run.font_size, scale));
      if (run.bold) format.setFontWeight(QFont::Bold);
      // The range starts at the paragraph's length so far, so it must be added before the text is:
      // after "ab", a bold "cde" gets start 2, length 3.
      if (!format.properties().isEmpty()) p.formats.append({int(p.text.size()), int(text.size()), format});
      p.text += text;
    }
  }
  line_height_ = line_height_percent > 0 ? line_height_percent : 100;
  // Widths are raised to at least 1 before they are compared, so -1 matches none and forces a new
  // layout.
  laid_width_ = -1;
  set_accessible_text(this, spoken(plain_text()));
  updateGeometry();
  update();
}

QString MarkupText::plain_text() const {
  QStringList lines;
  for (const Paragraph& p : paragraphs_) lines << p.text;
  return lines.join(QLatin1Char('\n'));
}

int MarkupText::lay_out(int width) const {
  width = std::max(1, width);
  if (width == laid_width_) return height_;
  laid_width_ = width;
  layouts_.clear();
  qreal y = 0;
  for (const Paragraph& p : paragraphs_) {
    auto layout = std::make_unique<QTextLayout>(p.text, font());
    QTextOption option(p.center ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout->setTextOption(option);
    layout->setFormats(p.formats);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(width);
      // y runs on through all paragraphs, so each line's position is already in widget coordinates
      // and painting needs no offset.
      line.setPosition(QPointF(0, y));
      // A line takes its height times the share, the text at its top, as a document's
      // proportional line height has it.
      const qreal raw = std::ceil(line.ascent() + line.descent() + std::max<qreal>(line.leading(), 0));
      // A raw height of 20 at 150 percent moves the next line down by 30.
      y += raw * line_height_ / 100.0;
    }
    layout->endLayout();
    layouts_.push_back(std::move(layout));
  }
  height_ = int(std::ceil(y));
  return height_;
}

int MarkupText::heightForWidth(int width) const { return lay_out(width); }

QSize MarkupText::sizeHint() const {
  // Set to a width, it asks for the height the text takes there.
  const int w = minimumWidth() == maximumWidth() ? maximumWidth() : std::max(width(), 1);
  return {w, lay_out(w)};
}

void MarkupText::paintEvent(QPaintEvent* event) {
  // A size query may have left the layouts wrapped for another width.
  lay_out(width());
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(palette().color(QPalette::WindowText));
  const QRectF dirty(event->rect());
  for (const auto& layout : layouts_)
    if (layout->boundingRect().intersects(dirty)) layout->draw(&p, QPointF(0, 0));
}

void MarkupText::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // The layouts hold the old font, and an unchanged width would keep them. Sizes set by the runs
    // themselves stay as set_markup scaled them.
    laid_width_ = -1;
    updateGeometry();
    update();
  }
}

}  // namespace greylamp::ui
