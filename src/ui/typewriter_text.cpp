/*
 * Shows marked-up text up to a moving end. set_markup lays out the full text, reveal moves the
 * end, and paintEvent draws the document clipped to it, so words keep their places as more appear.
 * When the document's characters differ from the plain text's, reveal sets the markup cut to
 * length instead and painting is not clipped. The end is kept as a count of characters and, for
 * clipping, as a position in the document, where -1 means none is set yet.
 */
#include "typewriter_text.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "accessible.h"
#include "paper_panel.h"
#include "screens/markup.h"
#include "style.h"

namespace greylamp::ui {

namespace {
// Glyphs reach a little past their line's box (italic tails, antialiasing).
constexpr int BLEED = 3;
}  // namespace

TypewriterText::TypewriterText(QWidget* parent) : QTextBrowser(parent) {
  set_up_reading_text(this);
}

void TypewriterText::set_markup(const std::string& markup, double scale, int line_height_percent) {
  // An empty document is filled again even when the arguments are unchanged.
  if (markup == markup_ && scale == scale_ && line_height_percent == line_height_ && !document()->isEmpty())
    return;
  markup_ = markup;
  scale_ = scale;
  line_height_ = line_height_percent;
  setHtml(markup_to_html(markup_, scale_, line_height_));
  plain_ = QString::fromStdString(greylamp::plain_text(markup_));
  // A reader is given the whole text at once, not each character as it appears.
  set_accessible_text(this, accessibleName(), plain_);
  // The reveal counts characters of the text; it can clip the document only when the two
  // hold the same characters. Otherwise each reveal sets the cut text, as typewriters do.
  whole_ = document()->toPlainText() == plain_;
  // The count outlives the new text. Both fields are reset so that reveal does not take the old
  // end for the current one and return early.
  const std::size_t keep = revealed_chars_;
  revealed_chars_ = std::size_t(-1);
  revealed_pos_ = -1;
  reveal(keep);
}

// Turns a count of characters into a UTF-16 index: a surrogate pair is one character but two
// units, so 2 characters of "a😀b" give 3. A count past the end stops at the text's length.
int TypewriterText::position_of(std::size_t visible_chars) const {
  int pos = 0;
  for (std::size_t n = 0; n < visible_chars && pos < plain_.size(); ++n)
    pos += plain_[pos].isHighSurrogate() && pos + 1 < plain_.size() ? 2 : 1;
  return pos;
}

// The rest of a line from `position` to the document's right edge, in document coordinates; its
// left side is where the revealed text ends.
QRect TypewriterText::caret_line(int position) const {
  QTextDocument* doc = document();
  QTextBlock block = doc->findBlock(position);
  if (!block.isValid()) block = doc->lastBlock();
  const QRectF box = doc->documentLayout()->blockBoundingRect(block);
  const QTextLayout* layout = block.layout();
  // A block's length counts its closing separator, so the last place in it is length - 1.
  const int at = std::clamp(position - block.position(), 0, std::max(0, block.length() - 1));
  QTextLine line = layout ? layout->lineForTextPosition(at) : QTextLine();
  if (!line.isValid() && layout && layout->lineCount() > 0) line = layout->lineAt(layout->lineCount() - 1);
  if (!line.isValid()) return QRect(int(box.left()), int(box.top()), 0, int(box.height()));
  const double x = box.left() + line.cursorToX(at);
  const double top = box.top() + line.y();
  return QRect(int(x), int(top), std::max(0, int(doc->size().width()) - int(x)), int(std::ceil(line.height())));
}

QRegion TypewriterText::revealed_region() const {
  const QRect caret = caret_line(revealed_pos_);
  const int width = int(std::ceil(document()->size().width()));
  QRegion shown(0, 0, width, caret.top());
  shown += QRect(0, caret.top(), caret.left(), caret.height() + BLEED);
  return shown;
}

void TypewriterText::reveal(std::size_t visible_chars) {
  if (!whole_) {
    if (visible_chars == revealed_chars_) return;
    revealed_chars_ = visible_chars;
    setHtml(markup_to_html(greylamp::cut_visible(markup_, visible_chars), scale_, line_height_));
    return;
  }
  revealed_chars_ = visible_chars;
  const int pos = position_of(visible_chars);
  if (pos == revealed_pos_) return;
  // With no earlier end to compare, the whole view is repainted.
  if (revealed_pos_ < 0) {
    revealed_pos_ = pos;
    viewport()->update();
    return;
  }
  // Only the strip between the old end and the new one changes.
  const QRect a = caret_line(std::min(pos, revealed_pos_)), b = caret_line(std::max(pos, revealed_pos_));
  QRect strip;
  // Within one line only the part between both ends is repainted; across lines, full width from
  // the upper line to the lower. Ordering the ends by min and max lets the text shrink too.
  if (a.top() == b.top()) strip = QRect(QPoint(a.left(), a.top()), QPoint(b.left(), a.bottom()));
  else strip = QRect(0, a.top(), int(std::ceil(document()->size().width())), b.bottom() - a.top() + 1);
  revealed_pos_ = pos;
  const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
  viewport()->update(strip.translated(-scrolled).adjusted(-BLEED, -BLEED, BLEED, BLEED));
}

QString TypewriterText::shown_text() const {
  if (!whole_) return document()->toPlainText();
  return plain_.left(std::max(0, revealed_pos_));
}

// Scrolls down just far enough and never up: a line ending at 530 in a view 400 high sets the bar
// to 130.
void TypewriterText::follow_revealed() {
  const QRect caret = caret_line(std::max(0, revealed_pos_));
  QScrollBar* bar = verticalScrollBar();
  const int bottom = caret.bottom() + int(document()->documentMargin());
  if (bottom > bar->value() + viewport()->height()) bar->setValue(bottom - viewport()->height());
}

void TypewriterText::set_opacity(double opacity) {
  // Clamped before the comparison, so repeated values out of range cause no repaint.
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == opacity_) return;
  opacity_ = opacity;
  viewport()->update();
}

void TypewriterText::paintEvent(QPaintEvent* event) {
  if (opacity_ <= 0.0) return;
  QPainter p(viewport());
  p.setOpacity(opacity_);
  const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
  const QRect area = event->rect().translated(scrolled);
  // From here the painter works in document coordinates, as do the clip and `area`.
  p.translate(-scrolled);
  const bool all = !whole_ || revealed_pos_ >= plain_.size();
  if (all) p.setClipRect(area);
  else p.setClipRegion(revealed_region() & area);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = area;
  context.palette = palette();
  document()->documentLayout()->draw(&p, context);
}

}  // namespace greylamp::ui
