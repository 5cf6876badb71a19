/*
 * Shows one titled page of rich text in a scrolling body, with a button to close it. Each render
 * copies the text and the button out of the model, so a later change of scale can build the HTML
 * again without the model. Scroll bar signals and the body's own resize and show events all lead
 * to one method that places the two fading strips and decides which of them shows.
 */
#include "long_text_layer_widget.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "accessible.h"
#include "button_group.h"
#include "paper_button.h"
#include "paper_panel.h"
#include "style.h"

namespace greylamp::ui {

namespace {
constexpr int BODY_LINE_HEIGHT = 150;

// Text running on past the visible part fades into the paper instead of being cut by a
// hard edge: below, just above the close button; above, under the rule once scrolled.
class FadeEdge : public QWidget {
 public:
  FadeEdge(QWidget* parent, bool top) : QWidget(parent), top_(top) {
    // The strip lies over the text, so without this it would take the clicks and wheel turns meant
    // for the body.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    set_accessible_role(this, QAccessible::Whitespace);  // nothing to read
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(top_ ? 1.0 : 0.0, with_alpha(palette::light, 0.0));
    g.setColorAt(top_ ? 0.0 : 1.0, with_alpha(palette::light, 1.0));
    p.fillRect(rect(), g);
  }

 private:
  bool top_;
};
}  // namespace

LongTextLayerWidget::LongTextLayerWidget(bool mobile, QWidget* parent)
    : CentredPanelLayer(greylamp::LayerId::LongText, 0.87, {palette::light, "long_text_panel", "ending_book_title"},
                        mobile, parent) {
  body_ = new QTextBrowser(panel());
  body_->setObjectName(QStringLiteral("ending_book_text"));
  body_->setAccessibleName(QStringLiteral("正文"));
  set_up_reading_text(body_);
  fade_ = new FadeEdge(body_, false);
  top_fade_ = new FadeEdge(body_, true);
  body_->installEventFilter(this);
  QScrollBar* bar = body_->verticalScrollBar();
  QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { place_fade(); });
  QObject::connect(bar, &QScrollBar::rangeChanged, this, [this] { place_fade(); });
  close_ = new PaperButton(panel());
  close_->setObjectName(QStringLiteral("ending_book_close"));
  close_->setFocusPolicy(Qt::TabFocus);
  // The button is read at the click, so the press carries the one from the latest render.
  QObject::connect(close_, &QPushButton::clicked, this, [this] { press(close_button_); });
  column()->addWidget(body_, 1);
  column()->addWidget(close_, 0, Qt::AlignHCenter);
  apply_scale();
}

QAbstractScrollArea* LongTextLayerWidget::scroll_area() const { return body_; }

void LongTextLayerWidget::place_fade() {
  const QRect view = body_->viewport()->geometry();
  // At most a third of the view: one 90 high gets strips of 30 or less, so the two never meet.
  const int h = std::min(px(36, scale()), view.height() / 3);
  // QRect's bottom is the last row inside, hence the 1: a view from 0, 300 high, with a strip of
  // 36 gives 299 + 1 - 36 = 264.
  fade_->setGeometry(view.left(), view.bottom() + 1 - h, view.width(), h);
  QScrollBar* bar = body_->verticalScrollBar();
  fade_->setVisible(bar->value() < bar->maximum());
  fade_->raise();
  top_fade_->setGeometry(view.left(), view.top(), view.width(), h);
  top_fade_->setVisible(bar->value() > bar->minimum());
  top_fade_->raise();
}

bool LongTextLayerWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == body_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    place_fade();
  return CentredPanelLayer::eventFilter(watched, event);
}

void LongTextLayerWidget::set_body(bool keep_scroll) {
  QScrollBar* bar = body_->verticalScrollBar();
  // Read before setHtml, which puts the view back at the top.
  const int at = bar->value();
  body_->setHtml(markup_to_html(text_, scale(), BODY_LINE_HEIGHT));
  bar->setValue(keep_scroll ? at : 0);
}

void LongTextLayerWidget::render(const greylamp::ScreenModel& model) {
  const greylamp::LongTextLayer& l = model.long_text;
  set_title(QString::fromStdString(l.ending_book_title));
  close_button_ = l.ending_book_close;
  show_button(close_, close_button_);
  // A page opened anew starts at its top; the same page refreshed keeps its place.
  const bool same = l.ending_book_text == text_;
  text_ = l.ending_book_text;
  // MainWindow renders a layer before showing it, so the same text opened again is not yet visible
  // here and starts at 0.
  set_body(same && isVisible());
}

void LongTextLayerWidget::apply_scale() {
  const double s = scale();
  if (!restyle_due()) return;
  style_panel(s, {44, 28, 36, 26}, 12, 32);
  body_->setFont(serif_font(px(18, s, 12)));
  style_reading_text(body_, s, 4);
  style_button(close_, ButtonKind::Primary, {46, 18}, s, mobile());
  close_->setFixedWidth(px(240, s));
  // The HTML has the old scale worked into it, so it is made again; before the first render there
  // is no text.
  if (!text_.empty()) set_body(true);
}

void LongTextLayerWidget::resizeEvent(QResizeEvent* event) {
  CentredPanelLayer::resizeEvent(event);
  apply_scale();
  // Wide enough for comfortable lines of Chinese.
  fit_panel({mobile() ? 1100 : 900, 640});
}

}  // namespace greylamp::ui
