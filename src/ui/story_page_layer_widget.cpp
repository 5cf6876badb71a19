/*
 * Shows the story page in a centred card and types it out. render() compares the model with the
 * copy kept from the last call to tell a new page from a few more characters of the same one, then
 * show_text() lays the text out and reveals it. A new page also asks for a fade, which frame()
 * carries on until it is done. A change of scale restyles the card and lays out the kept text
 * again, with no new model needed.
 */
#include "story_page_layer_widget.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "button_group.h"
#include "paper_button.h"
#include "paper_panel.h"
#include "screens/markup.h"
#include "style.h"
#include "typewriter_text.h"

namespace greylamp::ui {

namespace {
constexpr QRgb STORY_BACKDROP = qRgb(0x09, 0x09, 0x10);
constexpr int TEXT_LINE_HEIGHT = 132;
constexpr double FADE_MS = 180;
}  // namespace

StoryPageLayerWidget::StoryPageLayerWidget(bool mobile, QWidget* parent)
    : BackdropLayerWidget(greylamp::LayerId::StoryPages, with_alpha(STORY_BACKDROP, 0.90), mobile, parent) {
  card_ = new PaperPanel(palette::paper, this);
  set_shadowed(card_);
  // A page typed out over a still of the dimmed screen repaints only its own strip, and
  // copies the card's picture there from the first frame on.
  keep_still_beneath();
  // card_ is declared a QFrame; the cast holds because a PaperPanel was just made.
  static_cast<PaperPanel*>(card_)->keep_picture();
  card_->setObjectName(QStringLiteral("story_card"));
  setAccessibleName(QStringLiteral("剧情"));
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card_, 0, 0, Qt::AlignCenter);

  auto* column = new QVBoxLayout(card_);
  title_ = make_heading(card_, QStringLiteral("story_page_title"), true);
  rule_ = make_rule(card_);
  text_ = new TypewriterText(card_);
  text_->setObjectName(QStringLiteral("story_page_text"));
  text_->setAccessibleName(QStringLiteral("正文"));
  indicator_ = new QLabel(card_);
  indicator_->setObjectName(QStringLiteral("story_page_indicator"));
  indicator_->setTextFormat(Qt::PlainText);
  indicator_->setAlignment(Qt::AlignCenter);
  previous_ = new PaperButton(card_);
  previous_->setObjectName(QStringLiteral("story_page_previous"));
  next_ = new PaperButton(card_);
  next_->setObjectName(QStringLiteral("story_page_next"));
  for (PaperButton* b : {previous_, next_}) {
    // Tab reaches the buttons, but a click does not take the focus.
    b->setFocusPolicy(Qt::TabFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // The stored button is read at the click, so one connection serves whatever render() last put
  // there.
  QObject::connect(previous_, &QPushButton::clicked, this, [this] { press(previous_button_); });
  QObject::connect(next_, &QPushButton::clicked, this, [this] { press(next_button_); });
  auto* row = new QHBoxLayout;
  row->addWidget(previous_, 2);
  row->addWidget(next_, 3);
  column->addWidget(title_);
  column->addWidget(rule_);
  column->addWidget(text_, 1);
  column->addWidget(indicator_);
  // The row has to stay last: apply_scale() finds it as the column's final item.
  column->addLayout(row);
  apply_scale();
}

void StoryPageLayerWidget::show_text(bool new_page) {
  QScrollBar* bar = text_->verticalScrollBar();
  // Read before the text is set again, so the position put back at the end is the reader's.
  const int at = bar->value();
  const int line_height = mobile() ? TEXT_LINE_HEIGHT + 10 : TEXT_LINE_HEIGHT;
  // The page is laid out once; each frame only shows a few more of its characters.
  text_->set_markup(page_text_, scale(), line_height);
  text_->reveal(visible_chars_);
  // A long page keeps its newest line in view while it types; a finished one stays put.
  if (new_page) bar->setValue(0);
  else if (visible_chars_ < total_chars_) text_->follow_revealed();
  else bar->setValue(at);
}

void StoryPageLayerWidget::render(const greylamp::ScreenModel& model) {
  const greylamp::StoryPageLayer& st = model.story;
  title_->setText(QString::fromStdString(st.story_page_title));
  // Compared before the copies below are overwritten. A falling count means the same page starts
  // over, as from 40 characters to 0, and while the widget is hidden any page counts as new.
  const bool new_page = st.story_page_text != page_text_ || st.story_page_indicator != page_indicator_ ||
                        st.visible_chars < visible_chars_ || !isVisible();
  page_text_ = st.story_page_text;
  page_indicator_ = st.story_page_indicator;
  visible_chars_ = st.visible_chars;
  total_chars_ = st.total_chars;
  show_text(new_page);
  if (new_page && st.visible) {
    fade_cue_.request();
    // Set to zero at once, so the page is not seen at full strength before frame() first runs.
    text_->set_opacity(0.0);
  }
  indicator_->setText(QString::fromStdString(st.story_page_indicator));
  previous_button_ = st.story_page_previous;
  next_button_ = st.story_page_next;
  show_button(previous_, previous_button_);
  show_button(next_, next_button_);
}

double StoryPageLayerWidget::text_opacity() const { return text_->opacity(); }

QPushButton* StoryPageLayerWidget::default_button() const {
  // Reading on is what the keyboard does here, never turning back.
  return next_->isEnabled() ? next_ : LayerWidget::default_button();
}

QAbstractScrollArea* StoryPageLayerWidget::scroll_area() const { return text_; }

void StoryPageLayerWidget::frame(const greylamp::ScreenModel&, std::int64_t now_ms) {
  if (!fade_cue_.running()) return;
  const double t = progress(0, fade_cue_.elapsed(now_ms), FADE_MS);
  text_->set_opacity(t);
  // Stopping the cue also makes in_motion() false.
  if (t >= 1.0) fade_cue_.stop();
}

void StoryPageLayerWidget::apply_scale() {
  const double s = scale();
  if (!restyle_due()) return;
  auto* column = static_cast<QVBoxLayout*>(card_->layout());
  column->setContentsMargins(px(56, s), px(34, s), px(56, s), px(30, s));
  column->setSpacing(px(14, s));
  static_cast<QHBoxLayout*>(column->itemAt(column->count() - 1)->layout())->setSpacing(px(14, s));
  style_heading(title_, rule_, px(32, s), s);
  // The last number is a floor: at scale 0.75 the 21 becomes 15.75, rounded to 16, which is above
  // 13.
  text_->setFont(serif_font(px(mobile() ? 22 : 21, s, 13)));
  style_reading_text(text_, s, 4);
  indicator_->setFont(sans_font(px(14, s, 11)));
  set_text_colour(indicator_, QColor(palette::muted));
  style_button(previous_, ButtonKind::Plain, {48, 17}, s, mobile());
  style_button(next_, ButtonKind::Primary, {48, 18}, s, mobile());
  // The text was laid out for the old scale. Before the first render() there is none, so the
  // constructor's call passes over this.
  if (!page_text_.empty()) show_text(false);
}

void StoryPageLayerWidget::resizeEvent(QResizeEvent* event) {
  BackdropLayerWidget::resizeEvent(event);
  apply_scale();
  const double s = scale();
  // The card shrinks when the window is too small for it: at scale 0.75 it wants 860 × 0.75 = 645
  // pixels, but a window 600 wide leaves 600 − 36 = 564.
  const int w = std::min(px(mobile() ? 1060 : 860, s), width() - px(48, s));
  const int h = std::min(px(mobile() ? 640 : 610, s), height() - px(40, s));
  card_->setFixedSize(w, h);
}

}  // namespace greylamp::ui
