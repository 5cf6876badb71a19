#include "modal_layer_widget.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

#include "accessible.h"
#include "paper_button.h"
#include "paper_panel.h"
#include "style.h"
#include "typewriter_text.h"

namespace greylamp::ui {

namespace {
constexpr int BODY_LINE_HEIGHT = 150;
constexpr int BODY_LINE_HEIGHT_PHONE = 170;
// A phone event window may take this share of the screen's height.
constexpr double PANEL_SHARE_PHONE = 0.95;
// On a phone's short screen a blank line between two paragraphs is this share of a line.
constexpr double BLANK_LINE_SHARE_PHONE = 0.5;
constexpr double FADE_MS = 140;
// Between one group of choices and the next, over the spacing of their rows.
constexpr int GROUP_GAP = 8;
// Kept clear around the card on the desktop, in base units, as every centred card keeps it.
constexpr int CLEAR_X = 48, CLEAR_Y = 40;
constexpr int SAMPLE_LINE_HEIGHT = 0;  // the font's own: one line, no air under it

ButtonKind kind_of(greylamp::Tone tone) {
  switch (tone) {
    case greylamp::Tone::Current: return ButtonKind::Chosen;
    case greylamp::Tone::Go: return ButtonKind::Secondary;
    case greylamp::Tone::Danger: return ButtonKind::Primary;
    case greylamp::Tone::Plain: break;
  }
  return ButtonKind::Plain;
}
}  // namespace

// The choices row by row: a group's rows have `per_row` cells of one width, a short last
// row centred under the full ones; a row is as tall as its tallest button. With no groups
// it is a plain column, each choice across the whole width.
class ChoiceRows : public QLayout {
 public:
  explicit ChoiceRows(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
  ~ChoiceRows() override {
    while (QLayoutItem* item = takeAt(0)) delete item;
  }

  void set_groups(const std::vector<greylamp::ChoiceGroup>& groups) {
    std::vector<Group> next;
    for (const greylamp::ChoiceGroup& g : groups) next.push_back({g.count, std::max(1, g.per_row)});
    if (next == groups_) return;
    groups_ = std::move(next);
    invalidate();
  }
  bool grouped() const { return !groups_.empty(); }
  // The width the rows are laid out at, for a label that wraps: before the card is laid
  // out its rows' height is asked at the width it will have.
  void set_row_width(int width) {
    if (width == row_width_) return;
    row_width_ = width;
    invalidate();
  }

  // What stands above a group's first row (a settings row's label), one a group, and what
  // stands under the first group's last row (the typing sample); null where nothing does.
  void set_extras(std::vector<QWidget*> headings, QWidget* under_first) {
    if (headings == headings_ && under_first == under_first_) return;
    headings_ = std::move(headings);
    under_first_ = under_first;
    invalidate();
  }
  void set_group_gap(int gap) {
    group_gap_ = gap;
    invalidate();
  }

  void addItem(QLayoutItem* item) override {
    items_.push_back(item);
    invalidate();
  }
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int i) const override {
    return i >= 0 && i < count() ? items_[std::size_t(i)] : nullptr;
  }
  QLayoutItem* takeAt(int i) override {
    if (i < 0 || i >= count()) return nullptr;
    QLayoutItem* item = items_[std::size_t(i)];
    items_.erase(items_.begin() + i);
    invalidate();
    return item;
  }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

  // Every row with the gaps between them.
  int content_height() const {
    int h = 0;
    const int width = measured_width();
    for (const Row& r : rows()) h += r.gap_above + extra_above(r, width) + row_height(r) + extra_below(r, width);
    return h;
  }

  QSize sizeHint() const override {
    int w = 0;
    for (const Row& r : rows()) {
      int widest = 0;
      for (int i = r.first; i < r.first + r.count; ++i) widest = std::max(widest, hint(i).width());
      w = std::max(w, r.per_row * widest + (r.per_row - 1) * gap());
    }
    return margins_added({w, content_height()});
  }
  QSize minimumSize() const override {
    // On the desktop as narrow as the card: the card widens for a long choice as far as
    // the window lets it, and past that the choice shortens its words with an ellipsis
    // rather than run off the card's edge. Elsewhere a choice alone on its row keeps its
    // words whole, as a column does; side by side they shorten theirs.
    int w = 0;
    if (!within_card_)
      for (const Row& r : rows())
        if (r.per_row == 1) w = std::max(w, items_[std::size_t(r.first)]->minimumSize().width());
    return margins_added({w, content_height()});
  }
  void set_within_card(bool within) {
    within_card_ = within;
    invalidate();
  }

  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const int gap = this->gap();
    int y = area.top();
    for (const Row& r : rows()) {
      y += r.gap_above;
      if (r.heading) {
        r.heading->setGeometry(area.left(), y, area.width(), extra_height(r.heading, area.width()));
        y += extra_above(r, area.width());
      }
      const int h = row_height(r);
      const int cell = std::max(0, (area.width() - (r.per_row - 1) * gap) / r.per_row);
      const int used = r.count * cell + (r.count - 1) * gap;
      int x = area.left() + (area.width() - used) / 2;
      for (int i = r.first; i < r.first + r.count; ++i) {
        items_[std::size_t(i)]->setGeometry(QRect(x, y, r.per_row == 1 ? area.width() : cell, h));
        x += cell + gap;
      }
      y += h;
      if (r.under) {
        r.under->setGeometry(area.left(), y + gap, area.width(), extra_height(r.under, area.width()));
        y += extra_below(r, area.width());
      }
    }
  }

 private:
  struct Group {
    std::size_t count;
    int per_row;
    bool operator==(const Group&) const = default;
  };
  struct Row {
    int first, count, per_row;
    int gap_above;
    QWidget* heading = nullptr;  // above this row
    QWidget* under = nullptr;    // below it
  };

  std::vector<Row> rows() const {
    std::vector<Row> out;
    const int n = count();
    int at = 0;
    const auto add = [&](int first, int k, int per_row, bool opens_group) {
      const int above = out.empty() ? 0 : gap() + (opens_group ? group_gap_ : 0);
      out.push_back({first, k, per_row, above});
    };
    for (std::size_t gi = 0; gi < groups_.size(); ++gi) {
      const Group& g = groups_[gi];
      const int end = int(std::min<std::size_t>(std::size_t(n), std::size_t(at) + g.count));
      bool opens = true;
      while (at < end) {
        const int k = std::min(g.per_row, end - at);
        add(at, k, g.per_row, opens);
        if (opens && gi < headings_.size()) out.back().heading = headings_[gi];
        at += k;
        opens = false;
      }
      if (gi == 0 && !opens) out.back().under = under_first_;
    }
    // Past the groups, one to a row; set apart from the last group like any group.
    for (bool opens = !groups_.empty(); at < n; ++at, opens = false) add(at, 1, 1, opens);
    return out;
  }

  // A fixed height where one is set (the sample, fitted to its whole text), else its own at
  // the rows' width.
  static int extra_height(const QWidget* w, int width) {
    if (w->maximumHeight() < QWIDGETSIZE_MAX) return w->maximumHeight();
    return w->hasHeightForWidth() && width > 0 ? w->heightForWidth(width) : w->sizeHint().height();
  }
  int measured_width() const { return row_width_ > 0 ? row_width_ : contentsRect().width(); }
  int extra_above(const Row& r, int width) const { return r.heading ? extra_height(r.heading, width) + gap() / 2 : 0; }
  int extra_below(const Row& r, int width) const { return r.under ? gap() + extra_height(r.under, width) : 0; }

  int row_height(const Row& r) const {
    int h = 0;
    for (int i = r.first; i < r.first + r.count; ++i) h = std::max(h, hint(i).height());
    return h;
  }

  // The button's own: a button added a moment ago is shown only once the events run, and
  // its item counts it as empty until then, though the panel is fitted to it now.
  QSize hint(int i) const {
    QLayoutItem* item = items_[std::size_t(i)];
    return item->widget() ? item->widget()->sizeHint() : item->sizeHint();
  }

  int gap() const { return std::max(0, spacing()); }

  QSize margins_added(QSize s) const {
    const QMargins m = contentsMargins();
    return {s.width() + m.left() + m.right(), s.height() + m.top() + m.bottom()};
  }

  std::vector<QLayoutItem*> items_;
  std::vector<Group> groups_;
  std::vector<QWidget*> headings_;
  QWidget* under_first_ = nullptr;
  int row_width_ = 0;
  int group_gap_ = 0;
  bool within_card_ = false;
};

ModalLayerWidget::ModalLayerWidget(bool mobile, QWidget* parent)
    : CentredPanelLayer(greylamp::LayerId::Modal, 0.73, {palette::light, "modal_panel", "modal_title", true}, mobile,
                        parent) {
  body_ = new QTextBrowser(panel());
  body_->setObjectName(QStringLiteral("modal_text"));
  body_->setAccessibleName(QStringLiteral("正文"));
  set_up_reading_text(body_);
  choice_scroll_ = new QScrollArea(panel());
  choice_scroll_->setObjectName(QStringLiteral("modal_choices"));
  choice_scroll_->setAccessibleName(QStringLiteral("选项"));
  choice_scroll_->setFrameShape(QFrame::NoFrame);
  choice_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  choice_scroll_->setWidgetResizable(true);
  auto* choice_host = new QWidget;
  choice_scroll_->viewport()->setAutoFillBackground(false);
  choice_rows_ = new ChoiceRows(choice_host);
  choice_rows_->set_within_card(!mobile);
  choice_scroll_->setWidget(choice_host);
  choice_host->setAutoFillBackground(false);  // setWidget turns it on; the paper shows through
  sample_ = new TypewriterText(choice_host);
  sample_->setObjectName(QStringLiteral("modal_sample"));
  sample_->setAccessibleName(QStringLiteral("示例文字"));
  sample_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sample_->hide();
  column()->addWidget(body_, 1);
  column()->addWidget(choice_scroll_);
  // The whole layer, dimming included, fades in as it opens.
  // The card fades from a picture of itself and the dimming with it, over a still of the
  // screen: no widget under the modal, nor in it, is painted again on a frame of the fade.
  fade_ = new MotionEffect(panel());
  fade_->keep_source(panel());
  static_cast<PaperPanel*>(panel())->keep_picture();
  panel()->setGraphicsEffect(fade_);
  keep_still_beneath();
  apply_scale();
}

QAbstractScrollArea* ModalLayerWidget::scroll_area() const { return body_; }

QPushButton* ModalLayerWidget::default_button() const {
  // Turning to another tab, the keyboard stays on the tab just pressed.
  for (std::size_t i = 0; i < choice_widgets_.size() && i < choices_.size(); ++i) {
    PaperButton* b = choice_widgets_[i];
    if (choices_[i].tone == greylamp::Tone::Current && b->isVisibleTo(this) && b->isEnabled()) return b;
  }
  return CentredPanelLayer::default_button();
}

int ModalLayerWidget::panel_width() const {
  // A little over half the base width; on phones four fifths of it, for the thumbs. A
  // choice that would be cut at that width widens the card, up to the clear margin of the
  // window, so that its words are read whole.
  const double s = scale();
  const int base = px(mobile() ? 1024 : 700, s);
  if (mobile()) return base;
  const QMargins m = column()->contentsMargins();
  int widest = 0;
  for (const PaperButton* b : choice_widgets_) widest = std::max(widest, b->sizeHint().width());
  const int wanted = widest + m.left() + m.right() + choice_scroll_->verticalScrollBar()->sizeHint().width();
  return std::max(base, std::min(wanted, width() - px(CLEAR_X, s)));
}

void ModalLayerWidget::style_choice(PaperButton* b, greylamp::Tone tone) {
  style_button(b, kind_of(tone), {48, 17}, scale(), mobile());
}

void ModalLayerWidget::sync_choices(const std::vector<greylamp::Button>& choices,
                                    const std::vector<greylamp::ChoiceGroup>& groups) {
  // Each widget is styled in the tone of the choice it showed last (new ones not yet).
  const std::size_t styled = std::min(choices_.size(), choice_widgets_.size());
  while (choice_widgets_.size() > choices.size()) {
    delete choice_widgets_.back();
    choice_widgets_.pop_back();
  }
  while (choice_widgets_.size() < choices.size()) {
    const std::size_t i = choice_widgets_.size();
    auto* b = new PaperButton(choice_scroll_->widget());
    b->installEventFilter(this);  // a button the keyboard reaches scrolls into view
    b->setFocusPolicy(Qt::TabFocus);
    // Sized by the rows alone: a row grows every choice on it to its tallest.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QObject::connect(b, &QPushButton::clicked, this, [this, i] {
      if (i < choices_.size()) press(choices_[i]);
    });
    choice_rows_->addWidget(b);
    choice_widgets_.push_back(b);
  }
  choice_rows_->set_groups(groups);
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const greylamp::Button& c = choices[i];
    PaperButton* w = choice_widgets_[i];
    if (i >= styled || choices_[i].tone != c.tone) style_choice(w, c.tone);
    const QString text = button_text(c.text);
    if (w->text() != text) {
      w->setText(text);
      set_accessible_text(w, spoken(QString::fromStdString(c.text)));
    }
    // Only a locked choice looks disabled. While the opening lock holds, the others keep
    // their look and the controller turns their press away.
    w->setEnabled(c.enabled || !c.locked);
    w->setToolTip(plain_tooltip(c.tooltip));
  }
  choices_ = choices;
}

void ModalLayerWidget::render(const greylamp::ScreenModel& model) {
  const greylamp::ModalLayer& m = model.modal;
  if (m.visible && !isVisible()) {
    fade_cue_.request();
    fade_->set_state(0.0);
    set_backdrop_opacity(0.0);
  }
  fade_->source_changed();
  // A window that leads on to another overwrites it: the keyboard starts again at its top.
  if ((m.visible && !isVisible()) || QString::fromStdString(m.modal_title) != title()->text() || m.modal_text != text_)
    ++page_;
  set_title(QString::fromStdString(m.modal_title));
  // The opening lock's end refills the choices only; the text keeps its place.
  if (m.modal_text != text_ || !isVisible()) {
    text_ = m.modal_text;
    body_->setHtml(body_html());
    body_->verticalScrollBar()->setValue(0);
  }
  sync_choices(m.modal_choices, m.choice_groups);
  sync_extras(m);
  fit_body();
}

void ModalLayerWidget::sync_extras(const greylamp::ModalLayer& m) {
  shown_labels_.clear();
  std::vector<QWidget*> headings;
  std::size_t used = 0;
  for (const greylamp::ChoiceGroup& g : m.choice_groups) {
    if (g.label.empty()) {
      shown_labels_.push_back(nullptr);
      headings.push_back(nullptr);
      continue;
    }
    if (used == label_widgets_.size()) {
      auto* l = new QLabel(choice_scroll_->widget());
      l->setObjectName(QStringLiteral("modal_group_label"));
      l->setTextFormat(Qt::PlainText);
      l->setWordWrap(true);  // a long value (what reduced motion does) takes a second line
      l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
      label_widgets_.push_back(l);
      style_extras();
    }
    QLabel* l = label_widgets_[used++];
    const QString text = QString::fromStdString(g.label);
    if (l->text() != text) {
      l->setText(text);
      set_accessible_text(l, spoken(text));
    }
    l->show();
    shown_labels_.push_back(l);
    headings.push_back(l);
  }
  for (std::size_t i = used; i < label_widgets_.size(); ++i) label_widgets_[i]->hide();
  // The sample is laid out whole once and shows the characters typed so far: its box keeps
  // its size from the first character to the last.
  const bool sample = !m.sample_text.empty() && !m.choice_groups.empty();
  if (sample) {
    sample_->set_markup(m.sample_text, scale(), SAMPLE_LINE_HEIGHT);
    sample_->reveal(m.sample_visible_chars);
  }
  sample_->setVisible(sample);
  choice_rows_->set_extras(std::move(headings), sample ? sample_ : nullptr);
}

void ModalLayerWidget::style_extras() {
  const double s = scale();
  for (QLabel* l : label_widgets_) {
    // A settings row's name, in the panels' heading ink, a step under their headings.
    l->setFont(serif_font(px(mobile() ? 19 : 16, s, 12), true));
    set_text_colour(l, QColor(palette::dark_red));
    l->setContentsMargins(px(4, s), 0, px(4, s), 0);
  }
  sample_->setFont(serif_font(px(mobile() ? 21 : 17, s, 12)));
  // A slip of the page's own paper, edged as the cards are, the typed words in ink.
  sample_->setStyleSheet(QStringLiteral("QTextBrowser{background:%1;color:%2;border:%3px solid %4;border-radius:%5px;}")
                             .arg(css(QColor(palette::paper)))
                             .arg(css(QColor(palette::ink)))
                             .arg(px(1, s))
                             .arg(css(with_alpha(palette::dark_red, 0.25)))
                             .arg(px(8, s)));
  sample_->document()->setDocumentMargin(px(8, s));
}

void ModalLayerWidget::fit_sample(int width) {
  if (sample_->isHidden()) return;
  // As high as the whole line needs at the width it is given, typed or not.
  std::unique_ptr<QTextDocument> whole(sample_->document()->clone());
  const int frame = 2 * sample_->frameWidth() + 2 * px(1, scale());
  whole->setTextWidth(std::max(1, width - frame));
  sample_->setFixedHeight(int(std::ceil(whole->size().height())) + frame);
}

void ModalLayerWidget::frame(const greylamp::ScreenModel&, std::int64_t now_ms) {
  if (!fade_cue_.running()) return;
  const double t = progress(0, fade_cue_.elapsed(now_ms), FADE_MS);
  fade_->set_state(t);
  set_backdrop_opacity(t);
  if (t >= 1.0) fade_cue_.stop();
}

QString ModalLayerWidget::body_html() const {
  if (!mobile()) return markup_to_html(text_, scale(), BODY_LINE_HEIGHT);
  const double line = QFontMetricsF(body_->font()).lineSpacing() * BODY_LINE_HEIGHT_PHONE / 100.0;
  return markup_to_html(text_, scale(), BODY_LINE_HEIGHT_PHONE, int(std::lround(line * BLANK_LINE_SHARE_PHONE)));
}

void ModalLayerWidget::fit_body() {
  // The panel grows with its text and choices until only the clear margin of any card is
  // left of the window (on a phone's short screen, all but a thin edge); past that the body
  // scrolls.
  const double s = scale();
  const QMargins m = column()->contentsMargins();
  const int card_w = panel_width();
  panel()->setFixedWidth(card_w);
  const int inner = card_w - m.left() - m.right();
  body_->document()->setTextWidth(inner - px(12, s));
  fit_sample(inner);
  choice_rows_->set_row_width(inner);
  const int text_h = int(std::ceil(body_->document()->size().height())) + px(4, s);
  const int fixed = m.top() + m.bottom() + title()->heightForWidth(inner) + rule()->height() + column()->spacing() * 3;
  const int choices_h = choice_rows_->content_height();
  const int room = (mobile() ? int(height() * PANEL_SHARE_PHONE) : height() - px(CLEAR_Y, s)) - fixed;
  // The text keeps up to half the room when the choices need the rest; they scroll below it.
  // Grouped choices are the window's tabs and ways on: they keep more of it, and the text
  // scrolls first. Choices that would be whole with the text keeping a quarter of the room
  // are kept whole: a way out below the fold is one the player never sees.
  // At a larger text size the text keeps proportionally less: its choices, grown with it,
  // stay whole on the windows they were whole on.
  int text_share = choice_rows_->grouped() ? room / 3 : room / 2;
  const double text = text_scale() / 100.0;
  if (!mobile() && room - choices_h >= std::min(text_h, int(room / (4 * text * text))))
    text_share = std::min(text_share, room - choices_h);
  const int text_room = std::max(px(40, s), std::min(text_h, std::max(room - choices_h, text_share)));
  const int choice_room = std::max(0, std::min(choices_h, room - text_room));
  body_->setFixedHeight(text_room);
  choice_scroll_->setFixedHeight(choice_room);
  choice_scroll_->setVerticalScrollBarPolicy(choice_room < choices_h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool ModalLayerWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    if (auto* w = qobject_cast<QWidget*>(watched)) choice_scroll_->ensureWidgetVisible(w, 0, px(6, scale()));
  return CentredPanelLayer::eventFilter(watched, event);
}

void ModalLayerWidget::apply_scale() {
  const double s = scale();
  if (!restyle_due()) return;
  panel()->setFixedWidth(panel_width());
  style_panel(s, {36, 28, 36, 30}, 12, 30);
  choice_rows_->setSpacing(px(9, s));
  choice_rows_->set_group_gap(px(GROUP_GAP, s));
  body_->setFont(serif_font(px(mobile() ? 22 : 18, s, 12)));
  style_reading_text(body_, s, 4);
  if (!text_.empty()) body_->setHtml(body_html());
  for (std::size_t i = 0; i < choice_widgets_.size(); ++i)
    style_choice(choice_widgets_[i], i < choices_.size() ? choices_[i].tone : greylamp::Tone::Plain);
  choice_scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}") + scroll_bar_style(s));
  style_extras();
  fit_body();
}

void ModalLayerWidget::resizeEvent(QResizeEvent* event) {
  CentredPanelLayer::resizeEvent(event);
  apply_scale();
  fit_body();
}

}  // namespace greylamp::ui
