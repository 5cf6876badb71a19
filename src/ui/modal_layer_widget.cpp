#include "modal_layer_widget.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "paper_button.h"
#include "paper_panel.h"
#include "style.h"

namespace greylamp::ui {

namespace {
constexpr QRgb MODAL_BACKDROP = qRgb(0x09, 0x09, 0x10);
constexpr int BODY_LINE_HEIGHT = 150;
constexpr int BODY_LINE_HEIGHT_PHONE = 170;
constexpr double FADE_MS = 140;
}  // namespace

ModalLayerWidget::ModalLayerWidget(bool mobile, QWidget* parent)
    : BackdropLayerWidget(greylamp::LayerId::Modal, with_alpha(MODAL_BACKDROP, 0.73), mobile, parent) {
  panel_ = new PaperPanel(palette::light, this);
  set_shadowed(panel_);
  panel_->setObjectName(QStringLiteral("modal_panel"));
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel_, 0, 0, Qt::AlignCenter);

  auto* column = new QVBoxLayout(panel_);
  title_ = make_heading(panel_, QStringLiteral("modal_title"), true);
  rule_ = make_rule(panel_);
  body_ = new QTextBrowser(panel_);
  body_->setObjectName(QStringLiteral("modal_text"));
  set_up_reading_text(body_);
  choice_scroll_ = new QScrollArea(panel_);
  choice_scroll_->setObjectName(QStringLiteral("modal_choices"));
  choice_scroll_->setFrameShape(QFrame::NoFrame);
  choice_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  choice_scroll_->setWidgetResizable(true);
  auto* choice_host = new QWidget;
  choice_scroll_->viewport()->setAutoFillBackground(false);
  choice_column_ = new QVBoxLayout(choice_host);
  choice_column_->setContentsMargins(0, 0, 0, 0);
  choice_scroll_->setWidget(choice_host);
  choice_host->setAutoFillBackground(false);  // setWidget turns it on; the paper shows through
  column->addWidget(title_);
  column->addWidget(rule_);
  column->addWidget(body_, 1);
  column->addWidget(choice_scroll_);
  // The whole layer, dimming included, fades in as it opens.
  fade_ = new MotionEffect(this);
  setGraphicsEffect(fade_);
  apply_scale();
}

QAbstractScrollArea* ModalLayerWidget::scroll_area() const { return body_; }

int ModalLayerWidget::panel_width() const {
  // A little over half the base width; on phones four fifths of it, for the thumbs.
  return px(mobile() ? 1024 : 700, scale());
}

void ModalLayerWidget::sync_choices(const std::vector<greylamp::Button>& choices) {
  while (choice_widgets_.size() > choices.size()) {
    delete choice_widgets_.back();
    choice_widgets_.pop_back();
  }
  while (choice_widgets_.size() < choices.size()) {
    const std::size_t i = choice_widgets_.size();
    auto* b = new PaperButton(choice_scroll_->widget());
    b->installEventFilter(this);  // a button the keyboard reaches scrolls into view
    b->setFocusPolicy(Qt::TabFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    style_button(b, ButtonKind::Plain, {48, 17}, scale(), mobile());
    QObject::connect(b, &QPushButton::clicked, this, [this, i] {
      if (i < choices_.size()) press(choices_[i]);
    });
    choice_column_->addWidget(b);
    choice_widgets_.push_back(b);
  }
  choices_ = choices;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const greylamp::Button& c = choices[i];
    PaperButton* w = choice_widgets_[i];
    w->setText(button_text(c.text));
    // Only a locked choice looks disabled. While the opening lock holds, the others keep
    // their look and the controller turns their press away.
    w->setEnabled(c.enabled || !c.locked);
    w->setToolTip(plain_tooltip(c.tooltip));
  }
}

void ModalLayerWidget::render(const greylamp::ScreenModel& model) {
  const greylamp::ModalLayer& m = model.modal;
  if (m.visible && !isVisible()) {
    fade_cue_.request();
    fade_->set_state(0.0);
  }
  // A window that leads on to another overwrites it: the keyboard starts again at its top.
  if ((m.visible && !isVisible()) || QString::fromStdString(m.modal_title) != title_->text() || m.modal_text != text_)
    ++page_;
  title_->setText(QString::fromStdString(m.modal_title));
  // The opening lock's end refills the choices only; the text keeps its place.
  if (m.modal_text != text_ || !isVisible()) {
    text_ = m.modal_text;
    body_->setHtml(markup_to_html(text_, scale(), mobile() ? BODY_LINE_HEIGHT_PHONE : BODY_LINE_HEIGHT));
    body_->verticalScrollBar()->setValue(0);
  }
  sync_choices(m.modal_choices);
  fit_body();
}

void ModalLayerWidget::frame(const greylamp::ScreenModel&, std::int64_t now_ms) {
  if (!fade_cue_.running()) return;
  const double t = progress(0, fade_cue_.elapsed(now_ms), FADE_MS);
  fade_->set_state(t);
  if (t >= 1.0) fade_cue_.stop();
}

void ModalLayerWidget::fit_body() {
  // The panel grows with its text up to nine tenths of the window; past that the body
  // scrolls.
  const double s = scale();
  auto* column = static_cast<QVBoxLayout*>(panel_->layout());
  const QMargins m = column->contentsMargins();
  const int inner = panel_width() - m.left() - m.right();
  body_->document()->setTextWidth(inner - px(12, s));
  const int text_h = int(std::ceil(body_->document()->size().height())) + px(4, s);
  const int fixed = m.top() + m.bottom() + title_->heightForWidth(inner) + rule_->height() + column->spacing() * 3;
  int choices_h = 0;
  for (PaperButton* b : choice_widgets_) choices_h += b->sizeHint().height();
  choices_h += choice_column_->spacing() * std::max(0, int(choice_widgets_.size()) - 1);
  const int room = int(height() * 0.9) - fixed;
  // The text keeps up to half the room when the choices need the rest; they scroll below it.
  const int text_room = std::max(px(40, s), std::min(text_h, std::max(room - choices_h, room / 2)));
  const int choice_room = std::max(0, std::min(choices_h, room - text_room));
  body_->setFixedHeight(text_room);
  choice_scroll_->setFixedHeight(choice_room);
  choice_scroll_->setVerticalScrollBarPolicy(choice_room < choices_h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool ModalLayerWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    if (auto* w = qobject_cast<QWidget*>(watched)) choice_scroll_->ensureWidgetVisible(w, 0, px(6, scale()));
  return BackdropLayerWidget::eventFilter(watched, event);
}

void ModalLayerWidget::apply_scale() {
  const double s = scale();
  if (s == applied_scale_) return;
  applied_scale_ = s;
  panel_->setFixedWidth(panel_width());
  auto* column = static_cast<QVBoxLayout*>(panel_->layout());
  column->setContentsMargins(px(36, s), px(28, s), px(36, s), px(30, s));
  column->setSpacing(px(12, s));
  choice_column_->setSpacing(px(9, s));
  style_heading(title_, rule_, px(30, s), s);
  body_->setFont(serif_font(px(mobile() ? 22 : 18, s, 12)));
  style_reading_text(body_, s, 4);
  if (!text_.empty())
    body_->setHtml(markup_to_html(text_, s, mobile() ? BODY_LINE_HEIGHT_PHONE : BODY_LINE_HEIGHT));
  for (PaperButton* b : choice_widgets_) style_button(b, ButtonKind::Plain, {48, 17}, s, mobile());
  choice_scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}") + scroll_bar_style(s));
  fit_body();
}

void ModalLayerWidget::resizeEvent(QResizeEvent* event) {
  BackdropLayerWidget::resizeEvent(event);
  apply_scale();
  fit_body();
}

}  // namespace greylamp::ui
