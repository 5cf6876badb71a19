/*
 * Builds the main menu's card and keeps it in step with the screen model. The constructor makes
 * the widgets and layouts without sizes, then has apply_scale set fonts, colours and spacing,
 * which resizeEvent asks for again. render copies the model's words into the labels and hands its
 * buttons to sync_buttons, which reuses the widgets while their number holds. A click goes the
 * other way: it finds the model's button by its place in the list last drawn and passes it to
 * press. The emblem paints itself, its border kept as a picture that is started ahead on another
 * thread.
 */
#include "menu_layer_widget.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <future>

#include "button_group.h"
#include "markup_text.h"
#include "paper_button.h"
#include "paper_panel.h"
#include "style.h"

namespace greylamp::ui {

namespace {

// Base-size geometry of the card (1280×720 units).
constexpr int NOTICE_WIDTH = 456;
constexpr int BUTTONS_WIDTH = 320;
constexpr int COLUMN_BUTTONS = 6;  // start … growth; the rest share one row

// A percentage of the font's line height, so one and a half lines; render and apply_scale must
// pass the same one, or the tagline would change height on a resize.
constexpr int TAGLINE_LINE_HEIGHT = 150;

constexpr QRgb MENU_BACKDROP = qRgb(0x15, 0x15, 0x1d);

QString plain(const std::string& s) { return QString::fromStdString(s); }

// The emblem, pressed onto the card a little askew like a hand stamp.
class SealLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void showEvent(QShowEvent* event) override {
    QLabel::showEvent(event);
    // Its two rules, a few hundred microseconds of Qt's painter for so small a picture, are
    // drawn on another core while the window is laid out and the card beneath is painted.
    if (ahead_.valid() || devicePixelRatioF() != 1.0 || has_frame()) return;
    // Kept beside the picture because the window may change before the first paint; has_frame then
    // compares it with the scale of that moment and turns a stale picture down.
    ahead_scale_ = scale();
    // Size and scale go in by value, so the worker never reads the widget. Without launch::async
    // the work could be put off until get() and land in the paint after all.
    ahead_ = std::async(std::launch::async, [size = size(), s = ahead_scale_] { return make_frame(size, s); });
  }

  void paintEvent(QPaintEvent*) override {
    if (ahead_.valid()) {
      // Waits if the worker is still drawing. get() leaves the future invalid, so later paints
      // pass this by and keep the picture they have.
      frame_ = ahead_.get();
      frame_scale_ = ahead_scale_;
    }
    if (!has_frame()) {
      frame_scale_ = scale();
      // At any other pixel ratio the picture stays null and the rules are drawn straight onto the
      // widget below, at the screen's own resolution.
      frame_ = devicePixelRatioF() == 1.0 ? make_frame(size(), frame_scale_) : QImage();
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (frame_.isNull()) draw_frame(p, size(), scale());
    else p.drawImage(0, 0, frame_);
    // The rules carry their own tilt, in the picture or inside draw_frame, so the painter is still
    // upright here and the letters need the same turn.
    const QRectF box = tilt(p, size());
    p.setPen(with_alpha(palette::red, 0.92));
    p.setFont(font());
    p.drawText(box, Qt::AlignCenter, text());
  }

 private:
  double scale() const { return scale_for(window()->size()); }
  bool has_frame() const {
    // The scales can be compared exactly: both come from the same sum over the window's size, with
    // no rounding between.
    return !frame_.isNull() && frame_.size() == size() && frame_scale_ == scale();
  }
  // Turns the painter a few degrees about the seal's middle; the seal's box.
  static QRectF tilt(QPainter& p, QSize size) {
    // The inset gives the turned box room. On a seal 92 pixels wide the half side of 42 reaches
    // about 44.8 after four degrees, within the 46 to the widget's edge.
    const QRectF box = QRectF(QPointF(), QSizeF(size)).adjusted(4, 4, -4, -4);
    p.translate(box.center());
    p.rotate(-4.0);
    p.translate(-box.center());
    return box;
  }
  static void draw_frame(QPainter& p, QSize size, double s) {
    // Undone at the end, since paintEvent tilts the same painter again for the text; left in
    // place, the letters would stand at eight degrees.
    p.save();
    const QRectF box = tilt(p, size);
    p.setPen(QPen(with_alpha(palette::red, 0.92), px(3, s, 2)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, px(8, s), px(8, s));
    p.setPen(QPen(with_alpha(palette::red, 0.45), 1.0));
    const double in = px(5, s);
    p.drawRoundedRect(box.adjusted(in, in, -in, -in), px(5, s), px(5, s));
    p.restore();
  }
  // Touches nothing shared: it may be made on any thread.
  static QImage make_frame(QSize size, double s) {
    if (size.isEmpty()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, and whatever the rules leave uncovered must let the
    // card show through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw_frame(p, size, s);
    return image;
  }

  std::future<QImage> ahead_;  // waited for when the seal goes
  double ahead_scale_ = 0.0;
  QImage frame_;  // the two rules
  double frame_scale_ = 0.0;
};

QLabel* make_label(QWidget* parent, Qt::TextFormat format = Qt::PlainText) {
  auto* l = new QLabel(parent);
  // Plain by default, so that a angle bracket in the model's text is shown as written and not read
  // as a tag.
  l->setTextFormat(format);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  return l;
}

// With no frame shape the line is nothing but the widget's filled background: it stretches along
// its length, and apply_scale fixes its thickness and colour.
QFrame* make_rule(QWidget* parent, bool vertical) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::NoFrame);
  f->setAttribute(Qt::WA_StyledBackground);
  if (vertical) f->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  else f->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return f;
}

}  // namespace

MenuLayerWidget::MenuLayerWidget(bool mobile, QWidget* parent)
    : BackdropLayerWidget(greylamp::LayerId::Menu, with_alpha(MENU_BACKDROP, 0.87), mobile, parent) {
  card_ = new PaperPanel(palette::paper, this);
  set_shadowed(card_);
  card_->setObjectName(QStringLiteral("menu_card"));
  setAccessibleName(QStringLiteral("主菜单"));

  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card_, 0, 0, Qt::AlignCenter);

  auto* row = new QHBoxLayout(card_);
  auto* notice = new QVBoxLayout;
  auto* menu = new QVBoxLayout;
  // The order matters: apply_scale finds the two columns again as items 0 and 2 of this row, with
  // the divider as item 1 between them.
  row->addLayout(notice);
  divider_ = make_rule(card_, true);
  row->addWidget(divider_);
  row->addLayout(menu);

  emblem_ = new SealLabel(card_);
  emblem_->setTextFormat(Qt::PlainText);
  emblem_->setObjectName(QStringLiteral("menu_emblem"));
  emblem_->setAccessibleDescription(QStringLiteral("印章"));
  title_ = make_label(card_);
  title_->setObjectName(QStringLiteral("menu_title"));
  subtitle_ = make_label(card_);
  subtitle_->setObjectName(QStringLiteral("menu_subtitle"));
  rule_ = make_rule(card_, false);
  tagline_ = new MarkupText(card_);
  tagline_->setObjectName(QStringLiteral("menu_tagline"));

  // This stretch and its twin at the end share the spare height, which keeps the notice centred
  // beside a taller menu.
  notice->addStretch(1);
  notice->addWidget(emblem_, 0, Qt::AlignHCenter);
  notice->addWidget(title_);
  notice->addWidget(subtitle_);
  notice->addWidget(rule_);
  notice->addWidget(tagline_);
  notice->addStretch(1);

  column_ = new QVBoxLayout;
  pair_row_ = new QHBoxLayout;
  memory_ = make_label(card_);
  memory_->setObjectName(QStringLiteral("memory_label"));
  menu->addStretch(1);
  menu->addLayout(column_);
  menu->addLayout(pair_row_);
  menu->addWidget(memory_);
  notice_ = make_label(card_);
  notice_->setObjectName(QStringLiteral("menu_notice"));
  notice_->setWordWrap(true);
  notice_->hide();
  menu->addWidget(notice_);
  menu->addStretch(1);

  apply_scale();
}

void MenuLayerWidget::sync_buttons(const std::vector<greylamp::Button>& buttons) {
  // Only a change in number rebuilds the widgets; otherwise they are relabelled in place, so the
  // keyboard's focus is not lost at each render.
  if (button_widgets_.size() != buttons.size()) {
    for (PaperButton* b : button_widgets_) delete b;
    button_widgets_.clear();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      auto* b = new PaperButton(card_);
      b->setFocusPolicy(Qt::TabFocus);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      // Holds the place in the list, not the button: a widget relabelled later presses what it
      // shows now. The check covers a list that has become shorter.
      QObject::connect(b, &QPushButton::clicked, this, [this, i] {
        if (i < buttons_.size()) press(buttons_[i]);
      });
      // Of eight buttons, 0 to 5 stand in the column and 6 and 7 share the row.
      const bool paired = i >= COLUMN_BUTTONS;
      if (paired) pair_row_->addWidget(b);
      else column_->addWidget(b);
      button_widgets_.push_back(b);
    }
    style_buttons(scale());  // the new buttons need their look
  }
  buttons_ = buttons;
  for (std::size_t i = 0; i < buttons.size(); ++i) show_button(button_widgets_[i], buttons[i]);
}

void MenuLayerWidget::render(const greylamp::ScreenModel& model) {
  const greylamp::MenuLayer& m = model.menu;
  emblem_->setText(plain(m.emblem));
  title_->setText(plain(m.title));
  subtitle_->setText(plain(m.subtitle));
  memory_->setText(plain(m.memory_label));
  notice_->setText(plain(m.notice));
  notice_->setVisible(!m.notice.empty());
  // Setting the markup means laying the text out again, so it is done only for new words. The copy
  // also lets apply_scale set them again without a model.
  if (m.tagline != tagline_text_) {
    tagline_text_ = m.tagline;
    tagline_->set_markup(tagline_text_, scale(), TAGLINE_LINE_HEIGHT);
  }
  sync_buttons(m.buttons);
}

void MenuLayerWidget::apply_scale() {
  const double s = scale();
  if (!restyle_due()) return;

  const int pad_x = px(40, s), pad_y = px(34, s);
  auto* row = static_cast<QHBoxLayout*>(card_->layout());
  row->setContentsMargins(pad_x, pad_y, pad_x, pad_y);
  row->setSpacing(px(34, s));

  const int emblem = px(92, s);
  emblem_->setFixedSize(emblem, emblem);
  emblem_->setFont(serif_font(px(54, s), true));
  title_->setFont(serif_font(px(42, s), true));
  set_text_colour(title_, QColor(palette::dark_red));
  subtitle_->setFont(serif_font(px(16, s, 12)));
  set_text_colour(subtitle_, QColor(palette::muted));
  rule_->setFixedHeight(px(1, s));
  set_fill(rule_, with_alpha(palette::dark_red, 0.35));
  divider_->setFixedWidth(px(1, s));
  set_fill(divider_, with_alpha(palette::dark_red, 0.25));
  tagline_->setFont(serif_font(px(15, s, 12)));
  set_text_colour(tagline_, QColor(palette::ink));
  tagline_->setFixedWidth(px(NOTICE_WIDTH, s));
  // The sizes in the tags are fixed when the markup is set, so a new scale needs it set again.
  // Before the first render there is nothing to set.
  if (!tagline_text_.empty()) tagline_->set_markup(tagline_text_, s, TAGLINE_LINE_HEIGHT);
  memory_->setFont(serif_font(px(15, s, 12)));
  set_text_colour(memory_, QColor(palette::muted));
  notice_->setFont(serif_font(px(15, s, 12)));
  set_text_colour(notice_, QColor(palette::dark_red));

  auto* notice = static_cast<QVBoxLayout*>(row->itemAt(0)->layout());
  notice->setSpacing(px(10, s));
  auto* menu = static_cast<QVBoxLayout*>(row->itemAt(2)->layout());
  menu->setSpacing(px(9, s));
  column_->setSpacing(px(9, s));
  pair_row_->setSpacing(px(9, s));

  style_buttons(s);
  memory_->setFixedWidth(px(BUTTONS_WIDTH, s));
  notice_->setFixedWidth(px(BUTTONS_WIDTH, s));
}

void MenuLayerWidget::style_buttons(double s) {
  for (std::size_t i = 0; i < button_widgets_.size(); ++i) {
    PaperButton* b = button_widgets_[i];
    // The look follows the place in the list alone: the model's first button is the prominent one,
    // whatever it does.
    if (i == 0) style_button(b, ButtonKind::Primary, {50, 19}, s, mobile());
    else if (i == 1) style_button(b, ButtonKind::Secondary, {50, 19}, s, mobile());
    else if (i < COLUMN_BUTTONS) style_button(b, ButtonKind::Plain, {42, 16}, s, mobile());
    else style_button(b, ButtonKind::Plain, {38, 15}, s, mobile());
    // The buttons past the column share its width in one row, a gap between each two.
    const int in_row = int(button_widgets_.size()) - COLUMN_BUTTONS;
    // At scale 1, two buttons in the row get (320 - 9) / 2 = 155 each, and the odd pixel is left
    // over; a single one keeps the full 320. The 9 must match the spacing apply_scale gives
    // pair_row_. With fewer than six buttons in_row is negative, but the test on i fails first.
    b->setFixedWidth(i >= COLUMN_BUTTONS && in_row > 1
                         ? (px(BUTTONS_WIDTH, s) - (in_row - 1) * px(9, s)) / in_row
                         : px(BUTTONS_WIDTH, s));
  }
}

void MenuLayerWidget::resizeEvent(QResizeEvent* event) {
  BackdropLayerWidget::resizeEvent(event);
  apply_scale();
}

}  // namespace greylamp::ui
