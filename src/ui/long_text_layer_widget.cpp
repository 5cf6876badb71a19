#include "long_text_layer_widget.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "paper_button.h"
#include "paper_panel.h"
#include "style.h"

namespace greylamp::ui {

namespace {
constexpr QRgb LONG_TEXT_BACKDROP = qRgb(0x09, 0x09, 0x10);
constexpr int BODY_LINE_HEIGHT = 150;

// Text running on past the visible part fades into the paper instead of being cut by a
// hard edge: below, just above the close button; above, under the rule once scrolled.
class FadeEdge : public QWidget {
 public:
  FadeEdge(QWidget* parent, bool top) : QWidget(parent), top_(top) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
    : BackdropLayerWidget(greylamp::LayerId::LongText, with_alpha(LONG_TEXT_BACKDROP, 0.87), mobile,
                          parent) {
  panel_ = new PaperPanel(palette::light, this);
  set_shadowed(panel_);
  panel_->setObjectName(QStringLiteral("long_text_panel"));
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel_, 0, 0, Qt::AlignCenter);

  auto* column = new QVBoxLayout(panel_);
  title_ = make_heading(panel_, QStringLiteral("ending_book_title"));
  rule_ = make_rule(panel_);
  body_ = new QTextBrowser(panel_);
  body_->setObjectName(QStringLiteral("ending_book_text"));
  set_up_reading_text(body_);
  fade_ = new FadeEdge(body_, false);
  top_fade_ = new FadeEdge(body_, true);
  body_->installEventFilter(this);
  QScrollBar* bar = body_->verticalScrollBar();
  QObject::connect(bar, &QScrollBar::valueChanged, this, [this] { place_fade(); });
  QObject::connect(bar, &QScrollBar::rangeChanged, this, [this] { place_fade(); });
  close_ = new PaperButton(panel_);
  close_->setObjectName(QStringLiteral("ending_book_close"));
  close_->setFocusPolicy(Qt::TabFocus);
  QObject::connect(close_, &QPushButton::clicked, this, [this] { press(close_button_); });
  column->addWidget(title_);
  column->addWidget(rule_);
  column->addWidget(body_, 1);
  column->addWidget(close_, 0, Qt::AlignHCenter);
  apply_scale();
}

QAbstractScrollArea* LongTextLayerWidget::scroll_area() const { return body_; }

void LongTextLayerWidget::place_fade() {
  const QRect view = body_->viewport()->geometry();
  const int h = std::min(px(36, scale()), view.height() / 3);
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
  return BackdropLayerWidget::eventFilter(watched, event);
}

void LongTextLayerWidget::set_body(bool keep_scroll) {
  QScrollBar* bar = body_->verticalScrollBar();
  const int at = bar->value();
  body_->setHtml(markup_to_html(text_, scale(), BODY_LINE_HEIGHT));
  bar->setValue(keep_scroll ? at : 0);
}

void LongTextLayerWidget::render(const greylamp::ScreenModel& model) {
  const greylamp::LongTextLayer& l = model.long_text;
  title_->setText(QString::fromStdString(l.ending_book_title));
  close_button_ = l.ending_book_close;
  close_->setText(button_text(close_button_.text));
  close_->setEnabled(close_button_.enabled);
  close_->setToolTip(plain_tooltip(close_button_.tooltip));
  // A page opened anew starts at its top; the same page refreshed keeps its place.
  const bool same = l.ending_book_text == text_;
  text_ = l.ending_book_text;
  set_body(same && isVisible());
}

void LongTextLayerWidget::apply_scale() {
  const double s = scale();
  if (s == applied_scale_) return;
  applied_scale_ = s;
  auto* column = static_cast<QVBoxLayout*>(panel_->layout());
  column->setContentsMargins(px(44, s), px(28, s), px(36, s), px(26, s));
  column->setSpacing(px(12, s));
  style_heading(title_, rule_, px(32, s), s);
  body_->setFont(serif_font(px(18, s, 12)));
  style_reading_text(body_, s, 4);
  style_button(close_, ButtonKind::Primary, {46, 18}, s, mobile());
  close_->setFixedWidth(px(240, s));
  if (!text_.empty()) set_body(true);
}

void LongTextLayerWidget::resizeEvent(QResizeEvent* event) {
  BackdropLayerWidget::resizeEvent(event);
  apply_scale();
  const double s = scale();
  // Wide enough for comfortable lines of Chinese, and never past the window's edge.
  const int w = std::min(px(mobile() ? 1100 : 900, s), width() - px(48, s));
  const int h = std::min(px(640, s), height() - px(40, s));
  panel_->setFixedSize(w, h);
}

}  // namespace greylamp::ui
