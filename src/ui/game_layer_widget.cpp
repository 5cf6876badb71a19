#include "game_layer_widget.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "accessible.h"
#include "paper_panel.h"
#include "pictures.h"
#include "style.h"
#include "textures.h"

namespace greylamp::ui {

namespace {

// Base-size geometry (1280×720 units).
constexpr int MARGIN_X = 34, MARGIN_Y = 26;
constexpr double SHADOW_SCALE = 0.6;  // the panels lie closer to the page than a card
constexpr int NAV_WIDTH = 840, NAV_HEIGHT = 86;
constexpr int MAP_WIDTH = 245, COMPANION_WIDTH = 285;
constexpr int PORTRAIT_W = 270, PORTRAIT_H = 275;
constexpr int PICTURE_H = 158, PICTURE_H_PHONE = 84;
// The picture gives way to the log, down to this share of its height, so that the log
// keeps this many of its lines to read below its fade.
constexpr double PICTURE_SHARE_AT_LEAST = 0.5;
constexpr int LOG_LINES = 5;
constexpr int LOG_FADE = 26;
constexpr int ACTION_H = 68, ACTION_H_PHONE = 52;
constexpr int HEADER_H = 106, HEADER_H_PHONE = 84;
constexpr int LEFT_BLOCK_W = 420, LEFT_BLOCK_W_PHONE = 300;
constexpr int COIN_W = 150;
// CJK faces bring generous line spacing of their own; a little more keeps the log airy
// without costing it a line in four.
constexpr int LOG_LINE_HEIGHT = 112;
// The quest lines keep at least this much room; the portrait gives way first.
constexpr int QUEST_MIN_H = 132;
constexpr int PORTRAIT_H_AT_LEAST = 80;

// One line of the log from the top of the next, as its document lays them out.
double log_line_pitch(const QFont& font) {
  QTextLayout layout(QStringLiteral("灯"), font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  return line.height() * LOG_LINE_HEIGHT / 100.0;
}

QLabel* make_label(QWidget* parent, const char* name, bool wrap = false) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(wrap);
  return l;
}

QString q_text(const std::string& text) { return QString::fromStdString(text); }

void set_plain(QLabel* l, const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (l->text() != t) l->setText(t);
}

// Lines that never wrap: each is cut with an ellipsis at the label's width, and the whole
// text is the tooltip.
class ElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize sizeHint() const override {
    const int lines = std::max<qsizetype>(1, text().count(QLatin1Char('\n')) + 1);
    return {QLabel::sizeHint().width(), fontMetrics().lineSpacing() * int(lines) + 2};
  }
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm = fontMetrics();
    int y = contentsRect().top();
    for (const QString& line : text().split(QLatin1Char('\n'))) {
      p.drawText(QRect(contentsRect().left(), y, contentsRect().width(), fm.lineSpacing()),
                 Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(line, Qt::ElideRight, contentsRect().width()));
      y += fm.lineSpacing();
    }
  }
};

// Lines scrolled past an edge of a text fade into the paper instead of being cut.
class EdgeFade : public QWidget {
 public:
  EdgeFade(QWidget* parent, QRgb paper, bool top) : QWidget(parent), paper_(paper), top_(top) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    set_accessible_role(this, QAccessible::Whitespace);  // nothing to read
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(top_ ? 0.0 : 1.0, with_alpha(paper_, 1.0));
    g.setColorAt(top_ ? 1.0 : 0.0, with_alpha(paper_, 0.0));
    p.fillRect(rect(), g);
  }

 private:
  QRgb paper_;
  bool top_;
};

// An action card: its title over its hint or state, both read from the button's label.
class ActionButton : public PaperButton {
 public:
  using PaperButton::PaperButton;
  void set_fonts(QFont title, QFont hint) {
    title_font_ = title;
    hint_font_ = hint;
    update();
  }

 protected:
  void paint_label(QPainter& p, QRect, QRgb) override {
    const QString label = unescaped_label(text());
    const qsizetype cut = label.indexOf(QLatin1Char('\n'));
    const QString title = cut < 0 ? label : label.left(cut);
    const QString hint = cut < 0 ? QString() : label.mid(cut + 1).replace(QLatin1Char('\n'), QStringLiteral(" · "));
    const double s = scale_for(window()->size());
    const QFontMetrics tm(title_font_), hm(hint_font_);
    const int gap = px(2, s);
    const int block = tm.height() + (hint.isEmpty() ? 0 : gap + hm.height());
    const QRect box = rect().adjusted(px(16, s), 0, -px(12, s), 0);
    int y = box.top() + (box.height() - block) / 2;
    const bool on = isEnabled();
    p.setFont(title_font_);
    p.setPen(on ? QColor(palette::ink) : QColor(qRgb(0xa0, 0x93, 0x95)));
    p.drawText(QRect(box.left(), y, box.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               tm.elidedText(title, Qt::ElideRight, box.width()));
    if (!hint.isEmpty()) {
      y += tm.height() + gap;
      p.setFont(hint_font_);
      p.setPen(on ? QColor(palette::muted) : QColor(qRgb(0xb0, 0xa3, 0xa0)));
      p.drawText(QRect(box.left(), y, box.width(), hm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                 hm.elidedText(hint, Qt::ElideRight, box.width()));
    }
  }

 private:
  QFont title_font_, hint_font_;
};

}  // namespace

StatCard::StatCard(bool gold, QWidget* parent) : QWidget(parent), gold_(gold) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  set_accessible_role(this, QAccessible::StaticText);
}

void StatCard::set_text(const QString& text) {
  if (text == text_) return;
  text_ = text;
  set_accessible_text(this, spoken(text_));
  update();
}

void StatCard::paintEvent(QPaintEvent*) {
  const double s = scale_for(window()->size());
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const double edge = gold_ ? px(2, s) : 1.0;
  const double r = px(10, s);
  if (!gold_) {
    // Seven alike: one picture of the card serves them all.
    paint_box(p, size(), devicePixelRatioF(),
              {with_alpha(palette::light, 0.92).rgba(), with_alpha(palette::dark_red, 0.22).rgba(), edge, r});
  } else {
    // The money card's double edge, drawn once for its size into a picture it keeps.
    const qreal dpr = devicePixelRatioF();
    if (gold_box_.size() != size() * dpr || gold_box_.devicePixelRatio() != dpr || gold_scale_ != s) {
      gold_scale_ = s;
      gold_box_ = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
      gold_box_.setDevicePixelRatio(dpr);
      gold_box_.fill(Qt::transparent);
      QPainter g(&gold_box_);
      g.setRenderHint(QPainter::Antialiasing);
      const QRectF box = QRectF(rect()).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
      g.setPen(QPen(QColor(palette::gold), edge));
      g.setBrush(QColor(qRgb(0xfb, 0xf1, 0xda)));
      g.drawRoundedRect(box, r, r);
      const double in = px(4, s);
      g.setPen(QPen(with_alpha(palette::gold, 0.45), 1.0));
      g.setBrush(Qt::NoBrush);
      g.drawRoundedRect(box.adjusted(in, in, -in, -in), r - in * 0.5, r - in * 0.5);
    }
    copy_rows(p, QPointF(), gold_box_, gold_box_.rect());
  }

  const qsizetype cut = text_.indexOf(QLatin1Char('\n'));
  const QString first = cut < 0 ? text_ : text_.left(cut);
  const QString second = cut < 0 ? QString() : text_.mid(cut + 1);
  const QRect inner = rect().adjusted(px(8, s), px(6, s), -px(8, s), -px(6, s));
  // A stat card: its name small, its value large. The money card the other way round.
  QFont top = gold_ ? serif_font(px(17, s, 12), true) : sans_font(px(13, s, 11));
  QFont bottom = gold_ ? sans_font(px(12, s, 11)) : serif_font(px(25, s, 14), true);
  const QFontMetrics tm(top), bm(bottom);
  const int gap = px(gold_ ? 4 : 1, s);
  const int block = tm.height() + (second.isEmpty() ? 0 : gap + bm.height());
  int y = inner.top() + (inner.height() - block) / 2;
  p.setFont(top);
  p.setPen(gold_ ? QColor(qRgb(0x8a, 0x60, 0x28)) : QColor(palette::muted));
  p.drawText(QRect(inner.left(), y, inner.width(), tm.height()), Qt::AlignCenter,
             tm.elidedText(first, Qt::ElideRight, inner.width()));
  if (!second.isEmpty()) {
    y += tm.height() + gap;
    p.setFont(bottom);
    p.setPen(gold_ ? QColor(palette::muted) : QColor(palette::ink));
    p.drawText(QRect(inner.left(), y, inner.width(), bm.height()), Qt::AlignCenter,
               bm.elidedText(second, Qt::ElideRight, inner.width()));
  }
}

GameLayerWidget::GameLayerWidget(bool mobile, PictureCache& pictures, QWidget* parent)
    : LayerWidget(greylamp::LayerId::Game, mobile, parent),
      pictures_(pictures),
      map_buttons_([this](std::size_t) {
        auto* b = new PaperButton(map_panel_);
        map_column_->addWidget(b);
        return b;
      }, [this](const greylamp::Button& b) { press(b); }),
      side_buttons_([this](std::size_t) {
        auto* b = new PaperButton(map_panel_);
        side_column_->addWidget(b);
        return b;
      }, [this](const greylamp::Button& b) { press(b); }),
      action_buttons_([this](std::size_t) { return new ActionButton(centre_); },
                      [this](const greylamp::Button& b) { press(b); }),
      tabs_([this](std::size_t) {
        auto* b = new PaperButton(companion_);
        tab_row_->addWidget(b);
        return b;
      }, [this](const greylamp::Button& b) { press(b); }),
      nav_buttons_([this](std::size_t) {
        auto* b = new PaperButton(nav_bar_);
        nav_row_->addWidget(b);
        return b;
      }, [this](const greylamp::Button& b) { press(b); }) {
  column_ = new QVBoxLayout(this);
  build_header();
  body_ = new QHBoxLayout;
  column_->addLayout(body_, 1);
  if (!mobile) build_map();
  build_centre();
  if (!mobile) build_companion();
  nav_bar_ = new PaperPanel(palette::paper, this);
  nav_bar_->setObjectName(QStringLiteral("bottom_nav"));
  nav_bar_->setAccessibleName(QStringLiteral("导航栏"));
  setAccessibleName(QStringLiteral("游戏画面"));
  nav_row_ = new QHBoxLayout(nav_bar_);
  nav_bar_->hide();
  apply_scale();
}

QFrame* GameLayerWidget::make_rule(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setAttribute(Qt::WA_StyledBackground);
  f->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  rules_.push_back(f);
  return f;
}

void GameLayerWidget::build_header() {
  header_ = new PaperPanel(palette::paper, this);
  header_->setObjectName(QStringLiteral("header"));
  header_->setAccessibleName(QStringLiteral("状态栏"));
  auto* row = new QHBoxLayout(header_);
  auto* left = new QGridLayout;
  day_ = make_label(header_, "day_label");
  time_ = make_label(header_, "time_label");
  pause_ = new PaperButton(header_);
  pause_->setObjectName(QStringLiteral("pause_button"));
  pause_->setFocusPolicy(Qt::TabFocus);
  QObject::connect(pause_, &QPushButton::clicked, this, [this] { press(pause_button_); });
  left->addWidget(day_, 0, 0);
  left->addWidget(pause_, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
  left->addWidget(time_, 1, 0);
  overview_ = new ElidedLabel(header_);
  overview_->setObjectName(QStringLiteral("survival_overview_label"));
  overview_->setTextFormat(Qt::PlainText);
  if (!mobile()) left->addWidget(overview_, 2, 0, 1, 2);
  else overview_->hide();
  left->setColumnStretch(0, 1);
  header_left_ = new QWidget(header_);
  header_left_->setLayout(left);
  left->setContentsMargins(0, 0, 0, 0);
  row->addWidget(header_left_);
  stats_row_ = new QHBoxLayout;
  row->addLayout(stats_row_, 1);
  coin_ = new StatCard(true, header_);
  coin_->setObjectName(QStringLiteral("coin_label"));
  row->addWidget(coin_);
  column_->addWidget(header_);
}

void GameLayerWidget::build_map() {
  map_panel_ = new PaperPanel(palette::paper, this);
  map_panel_->setObjectName(QStringLiteral("map_panel"));
  map_panel_->setAccessibleName(QStringLiteral("园区地图"));
  auto* col = new QVBoxLayout(map_panel_);
  map_heading_ = make_label(map_panel_, "map_heading");
  map_heading_->setText(QStringLiteral("园区地图"));
  map_heading_->setAlignment(Qt::AlignCenter);
  col->addWidget(map_heading_);
  col->addWidget(make_rule(map_panel_));
  map_column_ = new QVBoxLayout;
  side_column_ = new QVBoxLayout;
  // The day's buttons follow the places at a group's distance, the room left over below
  // them: a band of blank paper between the two would read as the end of the panel.
  col->addLayout(map_column_);
  col->addLayout(side_column_);
  col->addStretch(1);
  body_->addWidget(map_panel_);
}

void GameLayerWidget::build_centre() {
  centre_ = new PaperPanel(palette::light, this);
  centre_->setObjectName(QStringLiteral("centre_panel"));
  centre_->setAccessibleName(QStringLiteral("当前地点"));
  auto* col = new QVBoxLayout(centre_);
  auto* title_row = new QHBoxLayout;
  location_title_ = make_label(centre_, "location_title");
  location_hint_ = make_label(centre_, "location_hint", true);
  location_hint_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  location_hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  title_row->addWidget(location_title_, 0, Qt::AlignBottom);
  title_row->addWidget(location_hint_, 1, Qt::AlignBottom);
  col->addLayout(title_row);
  picture_ = new PictureFrame(centre_);
  picture_->setObjectName(QStringLiteral("location_visual"));
  set_accessible_role(picture_, QAccessible::Graphic);
  picture_->set_frame(10, with_alpha(palette::dark_red, 0.45), QColor(palette::night));
  picture_->setSizePolicy(QSizePolicy::Expanding, mobile() ? QSizePolicy::Expanding : QSizePolicy::Fixed);
  // On phones the log is not shown: the picture takes the room it leaves.
  col->addWidget(picture_, mobile() ? 1 : 0);
  caption_ = make_label(centre_, "location_scene_caption", true);
  caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  col->addWidget(caption_);
  log_ = new QTextBrowser(centre_);
  log_->setObjectName(QStringLiteral("story_log"));
  // Its text is read through the text itself; the name says what it is.
  log_->setAccessibleName(QStringLiteral("行动记录"));
  set_up_reading_text(log_);
  log_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  QScrollBar* bar = log_->verticalScrollBar();
  // The log follows its newest line until the player scrolls up to reread.
  QObject::connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
    if (log_follows_) bar->setValue(max);
  });
  QObject::connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
    log_follows_ = value >= bar->maximum() - 2;
    place_log_fade();
  });
  log_fade_ = new EdgeFade(log_, palette::light, true);
  log_->installEventFilter(this);
  col->addWidget(log_, 1);
  if (mobile()) log_->hide();
  actions_heading_ = make_label(centre_, "actions_heading");
  actions_heading_->setText(QStringLiteral("可执行行动"));
  col->addWidget(actions_heading_);
  action_grid_ = new QGridLayout;
  action_grid_->setColumnStretch(0, 1);
  action_grid_->setColumnStretch(1, 1);
  col->addLayout(action_grid_);
  body_->addWidget(centre_, 1);
}

void GameLayerWidget::build_companion() {
  companion_ = new PaperPanel(palette::paper, this);
  companion_->setObjectName(QStringLiteral("companion_panel"));
  companion_->setAccessibleName(QStringLiteral("同伴"));
  auto* col = new QVBoxLayout(companion_);
  tab_row_ = new QHBoxLayout;
  col->addLayout(tab_row_);
  portrait_ = new PictureFrame(companion_);
  portrait_->setObjectName(QStringLiteral("portrait_texture"));
  set_accessible_role(portrait_, QAccessible::Graphic);
  portrait_->setAttribute(Qt::WA_TransparentForMouseEvents, false);  // for its tooltip
  portrait_->set_frame(12, with_alpha(palette::dark_red, 0.45), QColor(qRgb(0xe9, 0xdc, 0xc4)));
  col->addWidget(portrait_, 0, Qt::AlignHCenter);
  auto* name_row = new QHBoxLayout;
  npc_name_ = make_label(companion_, "npc_name_label");
  relation_ = make_label(companion_, "relation_label");
  relation_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  name_row->addWidget(npc_name_, 1, Qt::AlignBottom);
  name_row->addWidget(relation_, 0, Qt::AlignBottom);
  col->addLayout(name_row);
  quote_ = make_label(companion_, "npc_quote_label", true);
  col->addWidget(quote_);
  separator_ = make_rule(companion_);
  col->addWidget(separator_);
  goal_heading_ = make_label(companion_, "goal_heading");
  goal_heading_->setText(QStringLiteral("当前目标"));
  col->addWidget(goal_heading_);
  task_ = new PaperButton(companion_);
  task_->setObjectName(QStringLiteral("task_button"));
  task_->setFocusPolicy(Qt::TabFocus);
  QObject::connect(task_, &QPushButton::clicked, this, [this] { press(task_button_); });
  col->addWidget(task_);
  quest_scroll_ = new QScrollArea(companion_);
  quest_scroll_->setAccessibleName(QStringLiteral("当前目标"));
  quest_scroll_->setFrameShape(QFrame::NoFrame);
  quest_scroll_->setWidgetResizable(true);
  quest_scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  quest_scroll_->setFocusPolicy(Qt::NoFocus);
  quest_scroll_->viewport()->setAutoFillBackground(false);
  quest_ = make_label(nullptr, "quest_label", true);
  quest_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  quest_->setAutoFillBackground(false);
  quest_scroll_->setWidget(quest_);
  quest_fade_ = new EdgeFade(quest_scroll_, palette::paper, false);
  quest_scroll_->installEventFilter(this);
  QScrollBar* quest_bar = quest_scroll_->verticalScrollBar();
  QObject::connect(quest_bar, &QScrollBar::valueChanged, this, [this] { place_quest_fade(); });
  QObject::connect(quest_bar, &QScrollBar::rangeChanged, this, [this] { place_quest_fade(); });
  col->addWidget(quest_scroll_);
  deadline_ = make_label(companion_, "deadline_label", true);
  deadline_->setAlignment(Qt::AlignCenter);
  deadline_->setAttribute(Qt::WA_StyledBackground);
  col->addWidget(deadline_);
  // The quest lines keep to their height and the deadline follows them: what the panel has
  // over is left below both, never as a blank between the lines and their deadline.
  col->addStretch(1);
  body_->addWidget(companion_);
}

void GameLayerWidget::style_group_buttons() {
  const double s = scale();
  const bool phone = mobile();
  ButtonLook left;
  left.align_left = true;
  for (PaperButton* b : map_buttons_.widgets()) style_button(b, ButtonKind::Plain, {32, 15}, s, phone, left);
  const auto& side = side_buttons_.widgets();
  for (std::size_t i = 0; i < side.size(); ++i) {
    // The day's end is the one weighty step here; it alone is red.
    const bool last = i + 1 == side.size();
    style_button(side[i], last ? ButtonKind::Primary : ButtonKind::Secondary, {34, 15}, s, phone);
  }
  const int action_h = phone ? ACTION_H_PHONE : ACTION_H;
  const QFont title = serif_font(px(phone ? 17 : 16, s, 12), true), hint = sans_font(px(12, s, 11));
  // Never lower than its two lines with some paper above and below them: the small fonts
  // stop shrinking before the card does.
  const int two_lines = QFontMetrics(title).height() + px(2, s) + QFontMetrics(hint).height() + 2 * px(8, s, 4);
  for (PaperButton* b : action_buttons_.widgets()) {
    style_button(b, ButtonKind::Plain, {action_h, 16}, s, phone);
    b->setFixedHeight(std::max({px(action_h, s), phone ? px(52, s) : 0, two_lines}));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    static_cast<ActionButton*>(b)->set_fonts(title, hint);
  }
  // The companion on show is the one tab that cannot be pressed: it reads as chosen.
  ButtonLook chosen;
  chosen.chosen_when_disabled = true;
  for (PaperButton* b : tabs_.widgets()) style_button(b, ButtonKind::Plain, {30, 15}, s, phone, chosen);
  for (PaperButton* b : nav_buttons_.widgets()) style_button(b, ButtonKind::Plain, {52, 17}, s, phone);
  if (map_panel_) {
    // As wide as the design has it, or as its longest place needs at a larger text size.
    const QMargins m = map_panel_->layout()->contentsMargins();
    int widest = 0;
    for (PaperButton* b : map_buttons_.widgets()) widest = std::max(widest, b->sizeHint().width());
    map_panel_->setFixedWidth(std::max(px(MAP_WIDTH, s), widest + m.left() + m.right()));
  }
}

void GameLayerWidget::apply_scale() {
  const double s = scale();
  if (!restyle_due()) return;
  const bool phone = mobile();

  if (phone && window()) margins_ = phone_margins(window()->size(), safe_rect_of(window()), 1.0 / s);
  if (phone)
    column_->setContentsMargins(px(margins_.left, s), px(margins_.top, s), px(margins_.right, s),
                                px(margins_.bottom, s));
  else
    column_->setContentsMargins(px(MARGIN_X, s), px(MARGIN_Y, s), px(MARGIN_X, s), px(MARGIN_Y, s));
  column_->setSpacing(px(12, s));
  body_->setSpacing(px(12, s));

  // Header.
  // As high as the design has it, or as its left block needs where fonts stop shrinking.
  header_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  header_->setMinimumHeight(px(phone ? HEADER_H_PHONE : HEADER_H, s));
  auto* row = static_cast<QHBoxLayout*>(header_->layout());
  row->setContentsMargins(px(20, s), px(8, s), px(12, s), px(8, s));
  row->setSpacing(px(8, s));
  stats_row_->setSpacing(px(8, s));
  header_left_->setFixedWidth(px(phone ? LEFT_BLOCK_W_PHONE : LEFT_BLOCK_W, s));
  auto* left = static_cast<QGridLayout*>(header_left_->layout());
  left->setVerticalSpacing(0);
  left->setHorizontalSpacing(px(8, s));
  day_->setFont(serif_font(px(24, s, 14), true));
  set_text_colour(day_, QColor(palette::dark_red));
  time_->setFont(sans_font(px(phone ? 14 : 13, s, 11)));
  set_text_colour(time_, QColor(palette::muted));
  overview_->setFont(sans_font(px(11.5, s, 10)));
  set_text_colour(overview_, QColor(qRgb(0x5a, 0x4e, 0x55)));
  style_button(pause_, ButtonKind::Plain, {34, 15}, s, phone);
  coin_->setFixedWidth(px(COIN_W, s));

  // Map.
  if (map_panel_) {
    map_panel_->setFixedWidth(px(MAP_WIDTH, s));
    auto* col = static_cast<QVBoxLayout*>(map_panel_->layout());
    col->setContentsMargins(px(14, s), px(10, s), px(14, s), px(12, s));
    col->setSpacing(px(6, s));
    map_column_->setSpacing(px(5, s));
    side_column_->setSpacing(px(5, s));
    side_column_->setContentsMargins(0, px(12, s), 0, 0);
    map_heading_->setFont(serif_font(px(18, s, 13), true));
    set_text_colour(map_heading_, QColor(palette::dark_red));
  }
  for (QFrame* rule : rules_) {
    rule->setFixedHeight(px(1, s));
    set_fill(rule, with_alpha(palette::dark_red, 0.25));
  }

  // Centre.
  auto* ccol = static_cast<QVBoxLayout*>(centre_->layout());
  ccol->setContentsMargins(px(20, s), px(12, s), px(20, s), px(14, s));
  ccol->setSpacing(px(5, s));
  static_cast<QHBoxLayout*>(ccol->itemAt(0)->layout())->setSpacing(px(14, s));
  location_title_->setFont(serif_font(px(phone ? 25 : 26, s, 14), true));
  set_text_colour(location_title_, QColor(palette::dark_red));
  location_hint_->setFont(sans_font(px(13, s, 11)));
  set_text_colour(location_hint_, QColor(palette::muted));
  fit_picture();
  caption_->setFont(sans_font(px(phone ? 14 : 13, s, 11)));
  set_text_colour(caption_, QColor(palette::muted));
  log_->setFont(serif_font(px(phone ? 18 : 15, s, 12)));
  style_reading_text(log_, s, 2);
  actions_heading_->setFont(serif_font(px(16, s, 12), true));
  set_text_colour(actions_heading_, QColor(palette::dark_red));
  action_grid_->setHorizontalSpacing(px(10, s));
  action_grid_->setVerticalSpacing(px(8, s));

  // Companion.
  if (companion_) {
    companion_->setFixedWidth(px(COMPANION_WIDTH, s));
    auto* col = static_cast<QVBoxLayout*>(companion_->layout());
    col->setContentsMargins(px(8, s), px(10, s), px(8, s), px(10, s));
    col->setSpacing(px(5, s));
    tab_row_->setSpacing(px(5, s));
    npc_name_->setFont(serif_font(px(22, s, 13), true));
    set_text_colour(npc_name_, QColor(palette::ink));
    relation_->setFont(sans_font(px(14, s, 11), true));
    set_text_colour(relation_, QColor(palette::red));
    quote_->setFont(serif_font(px(13, s, 11)));
    set_text_colour(quote_, QColor(palette::muted));
    goal_heading_->setFont(serif_font(px(16, s, 12), true));
    set_text_colour(goal_heading_, QColor(palette::dark_red));
    style_button(task_, ButtonKind::Secondary, {34, 14}, s, false);
    quest_->setFont(sans_font(px(12.5, s, 11)));
    quest_->setStyleSheet(QStringLiteral("QLabel{color:%1;background:transparent;}").arg(css(QColor(palette::ink))));
    quest_scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}") + scroll_bar_style(s));
    deadline_->setFont(sans_font(px(14, s, 11), true));
    deadline_->setStyleSheet(QStringLiteral("QLabel{color:#ffffff;background:%1;border-radius:%2px;padding:%3px %4px;}")
                                 .arg(css(QColor(palette::dark_red)))
                                 .arg(px(8, s))
                                 .arg(px(6, s))
                                 .arg(px(8, s)));
    // The side margins leave the portrait its full width.
    for (auto* l : {npc_name_, relation_, quote_, goal_heading_})
      l->setContentsMargins(px(6, s), 0, px(6, s), 0);
    quest_->setContentsMargins(px(6, s), 0, px(6, s), 0);
  }

  // Navigation bar.
  nav_row_->setContentsMargins(px(16, s), px(14, s), px(16, s), px(14, s));
  nav_row_->setSpacing(px(10, s));

  style_group_buttons();
  // Measured at the new fonts: the grid would answer from what it worked out before.
  header_left_->layout()->invalidate();
  fit_header();
  // The log's spans carry sizes in pixels of the scale they were made at.
  if (model_) {
    // Cleared, the log would seem scrolled up to reread: it keeps following if it did.
    const bool follows = log_follows_;
    log_->clear();
    log_rendered_ = 0;
    render_log(model_->story_log);
    log_follows_ = follows;
    if (follows) log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
  }
  place_nav_bar();
}

void GameLayerWidget::render_log(const greylamp::StoryLog& log) {
  const double s = scale();
  if (log.generation != log_generation_ || log.entries.size() < log_rendered_) {
    log_->clear();
    log_rendered_ = 0;
    log_generation_ = log.generation;
    log_follows_ = true;
  }
  if (log_rendered_ >= log.entries.size()) return;
  QTextDocument* doc = log_->document();
  QTextCursor cursor(doc);
  cursor.movePosition(QTextCursor::End);
  cursor.beginEditBlock();
  // An entry ends its line and a blank line parts it from the one before: the blank line
  // is the top margin of the entry's first block, so a one-line entry is one block.
  const double blank = QFontMetricsF(log_->font()).lineSpacing() * LOG_LINE_HEIGHT / 100.0;
  for (std::size_t i = log_rendered_; i < log.entries.size(); ++i) {
    QTextDocument entry;
    entry.setHtml(markup_to_html(log.entries[i], s, LOG_LINE_HEIGHT));
    // A fragment pasted into a block leaves that block's format as it was: the entry's
    // first line brings its own alignment and spacing along.
    QTextBlockFormat first = entry.firstBlock().blockFormat();
    if (!doc->isEmpty()) {
      cursor.insertBlock();
      first.setTopMargin(blank);
    }
    const int at = cursor.blockNumber();
    cursor.insertFragment(QTextDocumentFragment(&entry));
    QTextCursor(doc->findBlockByNumber(at)).setBlockFormat(first);
  }
  cursor.endEditBlock();
  log_rendered_ = log.entries.size();
}

void GameLayerWidget::place_log_fade() {
  const QRect view = log_->viewport()->geometry();
  log_fade_->setGeometry(view.left(), view.top(), view.width(), std::min(px(LOG_FADE, scale()), view.height() / 3));
  log_fade_->setVisible(log_->verticalScrollBar()->value() > 0);
  log_fade_->raise();
}

void GameLayerWidget::place_quest_fade() {
  const QRect view = quest_scroll_->viewport()->geometry();
  const int h = std::min(px(24, scale()), view.height() / 3);
  quest_fade_->setGeometry(view.left(), view.bottom() + 1 - h, view.width(), h);
  QScrollBar* bar = quest_scroll_->verticalScrollBar();
  quest_fade_->setVisible(bar->value() < bar->maximum());
  quest_fade_->raise();
}

bool GameLayerWidget::eventFilter(QObject* watched, QEvent* event) {
  const bool placed = event->type() == QEvent::Resize || event->type() == QEvent::Show;
  if (watched == log_ && placed) place_log_fade();
  if (watched == quest_scroll_ && placed) place_quest_fade();
  return LayerWidget::eventFilter(watched, event);
}

void GameLayerWidget::place_action_buttons() {
  const auto& ws = action_buttons_.widgets();
  for (std::size_t i = 0; i < ws.size(); ++i) action_grid_->addWidget(ws[i], int(i / 2), int(i % 2));
}

void GameLayerWidget::place_nav_bar() {
  if (!mobile()) return;
  const double s = scale();
  // Centred between the safe margins, its bottom edge the bar inset above the screen's.
  const int left = px(margins_.left, s), right = px(margins_.right, s);
  const int room = width() - left - right;
  const int w = std::min(px(NAV_WIDTH, s), room);
  const int h = px(NAV_HEIGHT, s);
  nav_bar_->setGeometry(left + (room - w) / 2, height() - px(margins_.bar_inset, s) - h, w, h);
  nav_bar_->raise();
}

void GameLayerWidget::fit_header() {
  // As the design has it, or wider and higher where a larger text size needs it: the day
  // beside the pause button, and the three lines under one another, are read whole.
  const double s = scale();
  const bool phone = mobile();
  auto* left = static_cast<QGridLayout*>(header_left_->layout());
  // Its words' own width: the hint never reports less than the width last fixed.
  pause_->setMinimumWidth(0);
  pause_->setFixedWidth(std::max(px(phone ? 92 : 72, s), pause_->sizeHint().width()));
  const int day_row = day_->sizeHint().width() + left->horizontalSpacing() + pause_->width();
  header_left_->setFixedWidth(std::max(px(phone ? LEFT_BLOCK_W_PHONE : LEFT_BLOCK_W, s), day_row));
  const QMargins m = header_->layout()->contentsMargins();
  const int left_h = left->minimumSize().height() + m.top() + m.bottom();
  header_->setMinimumHeight(std::max(px(phone ? HEADER_H_PHONE : HEADER_H, s), left_h));
}

void GameLayerWidget::fit_picture() {
  const double s = scale();
  if (mobile()) {
    // The design's height is the least it keeps; the column gives it the rest.
    picture_->setMinimumHeight(px(PICTURE_H_PHONE, s));
    picture_->setMaximumHeight(QWIDGETSIZE_MAX);
    return;
  }
  // The picture and the log share what the column leaves them: the log takes the lines it
  // keeps, the picture the rest. The small fonts stop shrinking before the layout does, so
  // on a small window the picture gives more.
  column_->activate();
  const int log_keeps = int(std::ceil(LOG_LINES * log_line_pitch(log_->font()))) + px(LOG_FADE, s) +
                        2 * int(std::ceil(log_->document()->documentMargin()));
  const int shared = picture_->height() + log_->height();
  // At a larger text size the picture gives more: the player asked for the words.
  const double text = text_scale() / 100.0;
  picture_->setFixedHeight(
      std::clamp(shared - log_keeps, px(PICTURE_H * PICTURE_SHARE_AT_LEAST / (text * text), s), px(PICTURE_H, s)));
}

void GameLayerWidget::fit_companion() {
  if (!companion_) return;
  const double s = scale();
  auto* col = static_cast<QVBoxLayout*>(companion_->layout());
  const QMargins m = col->contentsMargins();
  const int panel_h = height() - column_->contentsMargins().top() - column_->contentsMargins().bottom() -
                      header_->height() - column_->spacing();
  const int inner_w = px(COMPANION_WIDTH, s) - m.left() - m.right();
  int fixed = m.top() + m.bottom() + col->spacing() * 8;
  if (!tabs_.widgets().empty()) fixed += tabs_.widgets().front()->sizeHint().height();
  fixed += std::max(npc_name_->sizeHint().height(), relation_->sizeHint().height());
  fixed += quote_->heightForWidth(inner_w);
  fixed += separator_->height() + goal_heading_->sizeHint().height() + task_->sizeHint().height();
  fixed += deadline_->heightForWidth(inner_w);
  // The portrait is as large as the design has it when there is room, smaller when not:
  // it gives way until the quest lines are read whole above the deadline, and only past
  // its least height do they scroll under their fade.
  const int quest_h = std::max(px(QUEST_MIN_H, s), quest_->heightForWidth(inner_w));
  const int room = panel_h - fixed - quest_h;
  const int h = std::clamp(room, px(PORTRAIT_H_AT_LEAST, s), std::min(px(PORTRAIT_H, s), inner_w * PORTRAIT_H / PORTRAIT_W));
  portrait_->setFixedSize(h * PORTRAIT_W / PORTRAIT_H, h);
  // Whole when they fit beside the portrait; past that they scroll under their fade.
  quest_scroll_->setFixedHeight(std::max(px(QUEST_MIN_H, s) / 2, std::min(quest_h, panel_h - fixed - h)));
}

QPushButton* GameLayerWidget::default_button() const {
  for (PaperButton* b : action_buttons_.widgets())
    if (b->isEnabled() && b->isVisibleTo(this)) return b;
  return LayerWidget::default_button();
}

QAbstractScrollArea* GameLayerWidget::scroll_area() const { return mobile() ? nullptr : log_; }

void GameLayerWidget::render(const greylamp::ScreenModel& model) {
  model_ = &model;
  const greylamp::GameLayer& g = model.game;
  set_plain(day_, g.day_label);
  set_plain(time_, g.time_label);
  set_plain(overview_, g.survival_overview_label);
  overview_->setToolTip(plain_tooltip(g.survival_overview_label));
  pause_button_ = g.pause_button;
  show_button(pause_, pause_button_);
  fit_header();

  // Seven stat cards, then the money.
  while (stat_cards_.size() > g.stat_labels.size()) {
    delete stat_cards_.back();
    stat_cards_.pop_back();
  }
  while (stat_cards_.size() < g.stat_labels.size()) {
    auto* card = new StatCard(false, header_);
    stats_row_->addWidget(card, 1);
    stat_cards_.push_back(card);
  }
  for (std::size_t i = 0; i < g.stat_labels.size(); ++i) {
    stat_cards_[i]->setObjectName(QStringLiteral("stat_") + QString::fromStdString(g.stat_labels[i].first));
    stat_cards_[i]->set_text(QString::fromStdString(g.stat_labels[i].second));
  }
  coin_->set_text(QString::fromStdString(g.coin_label));

  // Every group's new buttons take their look in one pass, before anything measures them.
  bool restyle = false;
  if (map_panel_) restyle = map_buttons_.sync(g.map_buttons) | side_buttons_.sync(g.side_buttons);

  set_plain(location_title_, g.location_title);
  set_plain(location_hint_, g.location_hint);
  set_plain(caption_, g.location_scene_caption);
  set_accessible_text(picture_, q_text(g.location_title) + QStringLiteral("的画面"), caption_->text());
  if (shown_picture_ != g.location_picture) {
    shown_picture_ = g.location_picture;
    picture_->set_picture(g.location_picture ? pictures_.region(*g.location_picture) : QPixmap());
  }
  render_log(model.story_log);
  if (action_buttons_.sync(g.action_buttons)) {
    place_action_buttons();
    restyle = true;
  }
  if (companion_ && g.npc && tabs_.sync(g.npc->tabs)) restyle = true;
  if (mobile() && nav_buttons_.sync(g.bottom_nav)) restyle = true;
  if (restyle) style_group_buttons();

  if (companion_) {
    const bool has_npc = g.npc.has_value();
    companion_->setVisible(has_npc);
    if (has_npc) {
      const greylamp::NpcPanel& n = *g.npc;
      if (n.portrait != portrait_file_) {
        portrait_file_ = n.portrait;
        portrait_->set_picture(pictures_.picture(n.portrait));
      }
      portrait_->setToolTip(plain_tooltip(n.portrait_tooltip));
      set_accessible_text(portrait_, unspaced(q_text(n.npc_name_label)) + QStringLiteral("的画像"));
      set_plain(npc_name_, n.npc_name_label);
      set_plain(relation_, n.relation_label);
      set_plain(quote_, n.npc_quote_label);
      task_button_ = n.task_button;
      show_button(task_, task_button_);
      set_plain(quest_, n.quest_label);
      set_plain(deadline_, n.deadline_label);
      fit_companion();
    }
  }

  if (mobile()) {
    nav_bar_->setVisible(!g.bottom_nav.empty());
    place_nav_bar();
  }
  // A caption that wraps anew, or a grid of another height, moves what the log is left.
  fit_picture();
}

void GameLayerWidget::resizeEvent(QResizeEvent* event) {
  LayerWidget::resizeEvent(event);
  apply_scale();
  fit_picture();
  place_nav_bar();
  fit_companion();
}

void GameLayerWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const double s = scale();
  for (QWidget* panel : {static_cast<QWidget*>(header_), static_cast<QWidget*>(map_panel_),
                         static_cast<QWidget*>(centre_), static_cast<QWidget*>(companion_),
                         static_cast<QWidget*>(nav_bar_)})
    if (panel && panel->isVisible()) paint_panel_shadow(p, panel->geometry(), s * SHADOW_SCALE);
}

QRegion GameLayerWidget::paper() const {
  QRegion inside;
  // Every panel of the layer is a card of paper.
  for (QFrame* frame : {header_, map_panel_, centre_, companion_, nav_bar_})
    if (const auto* panel = static_cast<const PaperPanel*>(frame); panel && panel->isVisible())
      inside += panel->paper_inside().translated(panel->mapTo(this, QPoint()));
  return inside;
}

void GameLayerWidget::warm_up() {
  LayerWidget::warm_up();
  shadow_template(scale() * SHADOW_SCALE);
}

}  // namespace greylamp::ui
