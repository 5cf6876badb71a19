/*
 * Shows the model's current screen as Qt widgets and feeds clicks and keys back to it. Input goes
 * through press() or handle_key() into the model, and sync() then compares revisions: a new one
 * runs draw(), which copies texts and states into the widgets, and an unchanged one only runs
 * frame(). Geometry is separate: place() lays out everything from the window's size, and
 * place_detail() alone is repeated when the detail texts change. frame() applies fades and the
 * toast, and runs the timer only while something moves. The timer doesn't look for new revisions,
 * so whoever changes the model directly must call sync().
 */
#include "showcase_window.h"

#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "showcase_style.h"

namespace greylamp::showcase_ui {

namespace {

constexpr int FRAME_MS = 16;

void set_text_colour(QWidget* w, QRgb rgb) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, QColor(rgb));
  pal.setColor(QPalette::Text, QColor(rgb));
  w->setPalette(pal);
}

QLabel* make_label(QWidget* parent, QRgb colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel(parent);
  // Plain text, so that markup characters in the model's strings show as they are.
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(align);
  set_text_colour(l, colour);
  return l;
}

// A label drawn as a soft pill; its radius follows the scale.
void style_pill(QLabel* l, QRgb fill, QRgb text, int radius, int pad) {
  // The colour set here takes the place of the palette colour from make_label. Callers pass half
  // the label's height as the radius, which makes the ends full half circles, so this has to run
  // again whenever the height changes.
  l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: %3px; padding: 0 %4px; }")
                       .arg(QColor(fill).name(), QColor(text).name())
                       .arg(radius)
                       .arg(pad));
}

// mapTo needs root to be an ancestor of w; move_focus passes the window itself, which makes
// centres from different parents comparable.
QPoint centre_in(const QWidget* w, const QWidget* root) { return w->mapTo(root, w->rect().center()); }

}  // namespace

// Holds the model by reference, so the model must outlive the window. The widgets have to exist
// before anything is drawn or laid out, because draw() and place() use them without null checks.
ShowcaseWindow::ShowcaseWindow(showcase::Showcase& model, const QString& asset_dir, QWidget* parent)
    : QWidget(parent), model_(model) {
  setWindowTitle(QString::fromUtf8(showcase::TITLE.data(), qsizetype(showcase::TITLE.size())));
  setMinimumSize(960, 540);
  setProperty("keyboard_focus", false);
  const QString picture =
      QDir(asset_dir).filePath(QString::fromUtf8(showcase::MASCOT_PICTURE.data(), qsizetype(showcase::MASCOT_PICTURE.size())));
  if (!mascot_pixmap_.load(picture))
    qWarning("greylamp-showcase: cannot read the mascot picture %s; its frame stays empty", qPrintable(picture));
  build();
  frames_.setInterval(FRAME_MS);
  connect(&frames_, &QTimer::timeout, this, [this] { frame(); });
  resize(1280, 720);
  // The drawn revision starts at the largest 64-bit value, so this first call draws the full
  // screen. The layout comes after it because the widths of the sort button and the badge are
  // measured from their texts. It is called directly since a hidden window may get its resize
  // event only when it is shown.
  sync();
  place();
  if (!categories_.empty()) categories_.front()->setFocus(Qt::OtherFocusReason);
}

SoftButton* ShowcaseWindow::add_button(SoftButton::Tone tone, QWidget* parent, showcase::Press press) {
  auto* b = new SoftButton(tone, parent);
  b->installEventFilter(this);
  // The press is copied into the handler and stays fixed for the button's life. The parameter
  // hides the method of the same name, hence this->.
  connect(b, &QPushButton::clicked, this, [this, press] { this->press(press); });
  return b;
}

// Adds one button at the end of the grid, without a position: the caller has to run place()
// afterwards. It needs grid_ and close_ to exist already.
SlotButton* ShowcaseWindow::add_slot() {
  auto* b = new SlotButton(grid_);
  b->installEventFilter(this);
  // The item's name is read at the moment of the click, not captured, because draw() gives the
  // same button different items over time. Empty slots send nothing to the model.
  connect(b, &QPushButton::clicked, this, [this, b] {
    if (!b->slot().empty) press({showcase::Press::Slot, b->slot().name});
  });
  // The tab order runs through the grid before the detail panel's button.
  QWidget* before = slots_.empty() ? static_cast<QWidget*>(close_) : slots_.back();
  setTabOrder(before, b);
  // Moving the use button behind each new slot keeps it last: close, A, use becomes close, A, B,
  // use when B is added.
  if (use_) setTabOrder(b, use_);
  slots_.push_back(b);
  // A child added to a parent that is already on screen stays hidden until it is shown, which
  // matters for slots that draw() adds later.
  b->show();
  return b;
}

void ShowcaseWindow::build() {
  panel_ = new Card(tint::card, tint::card_line, this);
  panel_->set_shadow(1.0);
  panel_motion_ = new ui::MotionEffect(panel_);
  // The widget takes ownership of the effect; panel_motion_ is only kept so that frame() can
  // change its state.
  panel_->setGraphicsEffect(panel_motion_);

  sidebar_ = new Card(tint::sidebar, qRgb(0xf8, 0xd6, 0xe1), panel_);
  title_ = make_label(sidebar_, tint::rose_deep);
  subtitle_ = make_label(sidebar_, tint::muted);
  mascot_frame_ = new Card(tint::white, tint::card_line, sidebar_);
  mascot_ = new QLabel(mascot_frame_);
  mascot_->setAlignment(Qt::AlignCenter);
  // These buttons follow the order of CATEGORIES, and draw() matches them to the screen's
  // categories by index alone, so both orders have to agree.
  for (const auto& c : showcase::CATEGORIES)
    categories_.push_back(add_button(SoftButton::Tone::Category, sidebar_, {showcase::Press::Category, std::string(c.key)}));
  money_ = make_label(sidebar_, tint::honey);

  heading_ = make_label(panel_, tint::rose_deep);
  capacity_ = make_label(panel_, tint::muted);
  sort_ = add_button(SoftButton::Tone::Mint, panel_, {showcase::Press::Sort, {}});
  close_ = add_button(SoftButton::Tone::Round, panel_, {showcase::Press::Close, {}});

  scroll_ = new QScrollArea(panel_);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Keeps the scroll area itself out of the tab order, so focus moves straight between the
  // buttons.
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // place() sets the grid's size itself; a resizable widget would be stretched to the viewport
  // instead.
  scroll_->setWidgetResizable(false);
  scroll_->viewport()->setAutoFillBackground(false);
  grid_ = new QWidget;
  // The scroll area takes ownership of grid_, which was made without a parent. This call also
  // turns the widget's background fill on, so switching it off has to come afterwards.
  scroll_->setWidget(grid_);
  // The scroll area fills its widget with the window colour; the card shows through instead.
  grid_->setAutoFillBackground(false);

  detail_ = new Card(tint::detail, tint::detail_line, panel_);
  badge_ = make_label(detail_, tint::rose_deep, Qt::AlignCenter);
  disc_ = new GlyphDisc(detail_);
  name_ = make_label(detail_, tint::ink, Qt::AlignCenter);
  rarity_ = make_label(detail_, tint::muted, Qt::AlignCenter);
  description_ = make_label(detail_, tint::ink, Qt::AlignLeft | Qt::AlignTop);
  description_->setWordWrap(true);
  count_ = make_label(detail_, tint::honey, Qt::AlignCenter);
  use_ = add_button(SoftButton::Tone::Rose, detail_, {showcase::Press::Use, {}});
  // This link comes before the slots are made, since add_slot() threads each one in between these
  // two buttons.
  setTabOrder(close_, use_);
  for (std::size_t i = 0; i < std::size_t(showcase::MIN_SLOTS); ++i) add_slot();

  open_ = add_button(SoftButton::Tone::Open, this, {showcase::Press::Open, {}});
  open_motion_ = new ui::MotionEffect(open_);
  open_->setGraphicsEffect(open_motion_);
  // Card shown and open button hidden is the state drawn_panel_visible_ starts with. draw() acts
  // only on a difference from it, so the two must match.
  open_->hide();

  toast_ = new ToastLine(this);
  // Siblings made later lie on top; raising the toast keeps it above the card and the open button.
  toast_->raise();
}

// Recomputes every position from the window's size. Fonts are set before the heights measured from
// them, and the sidebar and detail panel are placed before the main area, which fills what they
// leave. At 1280×720 that is 624 pixels, from x 288 to 912 within the panel.
void ShowcaseWindow::place() {
  const double s = scale_for(size());
  auto u = [s](double base) { return px(base, s); };

  const int margin = u(18);
  panel_->setGeometry(rect().adjusted(margin, margin, -margin, -margin));
  panel_->set_radius(28 * s);
  // The card's shadow lies inside its widget.
  const int shadow = u(10);
  const QRect inner = panel_->rect().adjusted(shadow, shadow, -shadow, -shadow);
  const int pad = u(16), gap = u(18);

  // Sidebar.
  const int sb_w = u(244);
  sidebar_->setGeometry(inner.left() + pad, inner.top() + pad, sb_w, inner.height() - 2 * pad);
  sidebar_->set_radius(22 * s);
  const int sp = u(18);
  const int sw = sb_w - 2 * sp;
  int y = u(20);
  title_->setFont(soft_font(u(26), true));
  title_->setGeometry(sp, y, sw, QFontMetrics(title_->font()).height());
  y += title_->height() + u(2);
  subtitle_->setFont(soft_font(u(14)));
  subtitle_->setGeometry(sp, y, sw, QFontMetrics(subtitle_->font()).height());
  y += subtitle_->height() + u(14);
  const int button_h = u(42), button_gap = u(8);
  const int money_h = u(40);
  // Height kept free under the mascot for the buttons and the money pill. At scale 1 with four
  // categories it is 16 + 4 × 50 + 10 + 40 + 18 = 284. The frame then takes what is left, at most
  // the sidebar's inner width and at least 60 base pixels.
  const int below = u(16) + int(categories_.size()) * (button_h + button_gap) + u(10) + money_h + u(18);
  const int frame = std::max(u(60), std::min(sw, sidebar_->height() - y - below));
  mascot_frame_->setGeometry(sp + (sw - frame) / 2, y, frame, frame);
  mascot_frame_->set_radius(20 * s);
  const int pic = frame - u(12);
  mascot_->setGeometry(u(6), u(6), pic, pic);
  if (!mascot_pixmap_.isNull()) {
    const qreal dpr = devicePixelRatioF();
    // Scaled to device pixels so the picture stays sharp: 196 wide at a ratio of 2 gives 392 real
    // pixels, and setting the ratio on the result makes it take up 196 again. It always starts
    // from the full picture, so repeated resizing doesn't blur it.
    QPixmap scaled = mascot_pixmap_.scaled(QSize(pic, pic) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    mascot_->setPixmap(scaled);
  }
  y += frame + u(16);
  for (auto* b : categories_) {
    b->setFont(soft_font(u(16), false));
    b->setGeometry(sp, y, sw, button_h);
    y += button_h + button_gap;
  }
  money_->setFont(soft_font(u(16), true));
  money_->setGeometry(sp, sidebar_->height() - u(18) - money_h, sw, money_h);
  style_pill(money_, tint::cream, tint::honey, money_h / 2, u(6));

  // Detail panel.
  const int dt_w = u(288);
  // QRect::right() is the last pixel inside the rectangle, so the true edge is one further; the
  // same + 1 appears wherever a right or bottom edge is used below.
  detail_->setGeometry(inner.right() + 1 - pad - dt_w, inner.top() + pad, dt_w, inner.height() - 2 * pad);
  detail_->set_radius(22 * s);
  place_detail();

  // Main area between them.
  const int x0 = sidebar_->geometry().right() + 1 + gap;
  const int x1 = detail_->geometry().left() - gap;
  const int mw = x1 - x0;
  y = inner.top() + pad + u(6);
  heading_->setFont(soft_font(u(28), true));
  const int heading_h = QFontMetrics(heading_->font()).height();
  heading_->setGeometry(x0 + u(4), y, mw / 2, heading_h);
  capacity_->setFont(soft_font(u(14)));
  const int cap_h = QFontMetrics(capacity_->font()).height();
  const int close_d = u(40);
  sort_->setFont(soft_font(u(16), true));
  const int sort_w = QFontMetrics(sort_->font()).horizontalAdvance(sort_->label()) + u(44);
  close_->setFont(soft_font(u(22), true));
  close_->setGeometry(x1 - close_d, y + (heading_h - close_d) / 2, close_d, close_d);
  sort_->setGeometry(close_->x() - u(10) - sort_w, y + (heading_h - close_d) / 2, sort_w, close_d);
  capacity_->setGeometry(x0 + u(4), y + heading_h + u(2), mw - u(8), cap_h);
  const int grid_top = capacity_->geometry().bottom() + 1 + u(14);
  scroll_->setGeometry(x0, grid_top, mw, inner.bottom() + 1 - pad - grid_top);

  // The grid: four columns; rows keep a floor height and scroll once they stop fitting.
  const int bar = u(10);
  // The width set here is the same bar that the grid leaves room for further down; change them
  // together.
  scroll_->verticalScrollBar()->setStyleSheet(
      QStringLiteral("QScrollBar:vertical { background: transparent; width: %1px; margin: 0; }"
                     "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: %4px; }"
                     "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                     "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
          .arg(bar)
          .arg(QColor(tint::rose_light).name())
          .arg(bar / 2)
          .arg(u(30)));
  const int cols = showcase::GRID_COLUMNS;
  // Rounds up, so a partly filled last row counts: 13 slots in four columns give (13 + 3) / 4 = 4
  // rows.
  const int rows = int((slots_.size() + cols - 1) / cols);
  const int g = u(12);
  const int min_h = u(112);
  // The height each row would get if all of them shared the visible area, gaps taken off first.
  // Without rows it is 0, which avoids dividing by zero.
  const int fit_h = rows > 0 ? (scroll_->height() - (rows - 1) * g) / rows : 0;
  // Room for the scroll bar only when the rows will not fit.
  const int grid_w = fit_h >= min_h ? mw : mw - bar - u(4);
  const int cell_w = (grid_w - (cols - 1) * g) / cols;
  // Cells are slightly flatter than square while there is room: at width 147 the height is at most
  // 139. With a fit of 130 they shrink to 130; with a fit of 100 they stay at the floor of 112 at
  // scale 1, and the grid scrolls.
  const int cell_h = std::max(min_h, std::min(int(cell_w * 0.95), fit_h));
  for (std::size_t i = 0; i < slots_.size(); ++i)
    slots_[i]->setGeometry(int(i % cols) * (cell_w + g), int(i / cols) * (cell_h + g), cell_w, cell_h);
  grid_->resize(grid_w, rows * cell_h + std::max(0, rows - 1) * g);

  // The open button sits where the card was, in the middle of the window.
  open_->setFont(soft_font(u(22), true));
  const int open_w = u(280), open_h = u(72);
  open_->setGeometry((width() - open_w) / 2, (height() - open_h) / 2, open_w, open_h);

  toast_->setGeometry(0, height() - u(150), width(), u(110));
}

// Runs from place() and again from draw(), because the badge's width and the description's height
// depend on their texts. It reads the size of detail_, so that has to be set first.
void ShowcaseWindow::place_detail() {
  const double s = scale_for(size());
  auto u = [s](double base) { return px(base, s); };
  const int dt_w = detail_->width();
  const int dp = u(20), dw = dt_w - 2 * dp;
  badge_->setFont(soft_font(u(13), true));
  const QFontMetrics badge_m(badge_->font());
  const int badge_h = badge_m.height() + u(8);
  badge_->setGeometry(dp, u(20), badge_m.horizontalAdvance(badge_->text()) + u(20), badge_h);
  style_pill(badge_, tint::rose_light, tint::rose_deep, badge_h / 2, u(6));
  const int use_h = u(48);
  use_->setFont(soft_font(u(18), true));
  use_->setGeometry(dp, detail_->height() - u(20) - use_h, dw, use_h);

  name_->setFont(soft_font(u(24), true));
  rarity_->setFont(soft_font(u(15), true));
  description_->setFont(soft_font(u(15)));
  count_->setFont(soft_font(u(16), true));
  const int name_h = QFontMetrics(name_->font()).height();
  const int rarity_h = QFontMetrics(rarity_->font()).height();
  const int count_h = u(36);
  const int top = badge_->geometry().bottom() + 1 + u(12);
  const int room = use_->y() - u(16) - top;
  // Everything stacked below the disc except the description and the gap right under the disc,
  // which the next steps add.
  const int text_h = name_h + u(4) + rarity_h + u(16) + u(14) + count_h;
  // A long description takes room from the disc before the panel would overflow.
  const int desc_want = description_->heightForWidth(dw);
  // With room 400, text 140 and a description of 90 at scale 1, 156 is left and the disc takes its
  // maximum of 128. A description of 210 leaves only 36, so the disc stops at 56 and the
  // description is cut to 400 - 140 - 56 - 14 = 190.
  const int disc = std::clamp(room - text_h - desc_want - u(14), u(56), u(128));
  const int desc_h = std::max(0, std::min(desc_want, room - text_h - disc - u(14)));
  // Spare height is split evenly above and below the stack; when there is none, the stack starts
  // at the top.
  int y = top + std::max(0, (room - (disc + u(14) + text_h + desc_h)) / 2);
  disc_->setGeometry((dt_w - disc) / 2, y, disc, disc);
  y += disc + u(14);
  name_->setGeometry(dp, y, dw, name_h);
  y += name_h + u(4);
  rarity_->setGeometry(dp, y, dw, rarity_h);
  y += rarity_h + u(16);
  description_->setGeometry(dp, y, dw, desc_h);
  y += desc_h + u(14);
  count_->setGeometry(dp, y, dw, count_h);
  style_pill(count_, tint::cream, tint::honey, count_h / 2, u(6));
}

void ShowcaseWindow::draw() {
  const showcase::Screen& s = model_.screen();
  title_->setText(QString::fromStdString(s.title));
  subtitle_->setText(QString::fromStdString(s.subtitle));
  mascot_->setToolTip(QString::fromStdString(s.mascot_tooltip));
  mascot_frame_->setToolTip(QString::fromStdString(s.mascot_tooltip));
  money_->setText(QString::fromStdString(s.money_line));
  // Stops at the shorter of the two lists, so a mismatch in length never reads past either.
  for (std::size_t i = 0; i < categories_.size() && i < s.categories.size(); ++i) {
    categories_[i]->set_label(s.categories[i].text);
    categories_[i]->set_active(s.categories[i].active);
    categories_[i]->setEnabled(s.categories[i].enabled);
  }
  heading_->setText(QString::fromStdString(s.heading));
  capacity_->setText(QString::fromStdString(s.capacity_line));
  sort_->set_label(s.sort_button.text);
  close_->set_label(s.close_button.text);
  open_->set_label(s.open_button.text);

  bool grew = false;
  // Buttons are added but not removed here; those beyond the screen's slots are hidden below and
  // used again later.
  while (slots_.size() < s.slots.size()) {
    add_slot();
    grew = true;
  }
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    slots_[i]->setVisible(i < s.slots.size());
    if (i < s.slots.size()) slots_[i]->set_slot(s.slots[i]);
  }
  // New buttons have no position yet, and an added row may change the height of all the cells.
  if (grew) place();

  const bool has_detail = s.detail.has_value();
  // Only the contents are hidden. The detail card itself stays, so the main area keeps its width.
  for (QWidget* w : {static_cast<QWidget*>(badge_), static_cast<QWidget*>(disc_), static_cast<QWidget*>(name_),
                     static_cast<QWidget*>(rarity_), static_cast<QWidget*>(description_),
                     static_cast<QWidget*>(count_), static_cast<QWidget*>(use_)})
    w->setVisible(has_detail);
  if (has_detail) {
    const showcase::Detail& d = *s.detail;
    const QColor colour = from_hex(d.colour);
    badge_->setText(QString::fromStdString(d.badge));
    disc_->set_glyph(QString::fromStdString(d.glyph), colour);
    name_->setText(QString::fromStdString(d.name));
    rarity_->setText(QString::fromStdString(d.rarity_line));
    // The total share is 0.50, which halves each channel: a red of 238 becomes 119.
    set_text_colour(rarity_, darkened(colour, GLYPH_DARKEN + 0.08).rgb());
    description_->setText(QString::fromStdString(d.description));
    count_->setText(QString::fromStdString(d.count_line));
    use_->set_label(d.use_button.text);
    use_->setEnabled(d.use_button.enabled);
    // Has to follow the texts above, since the layout is measured from them.
    place_detail();
  }

  // Only a change of visibility gets here, so an ordinary redraw neither moves the focus nor
  // restarts the fade.
  if (s.panel_visible != drawn_panel_visible_) {
    drawn_panel_visible_ = s.panel_visible;
    motion_finished_ = false;
    if (s.panel_visible) {
      open_->hide();
      panel_->show();
      // The panel has to be shown first: isVisible() is false while a parent is hidden, and the
      // close button would be chosen every time.
      QWidget* back = focus_before_close_ && focus_before_close_->isVisible() ? focus_before_close_ : close_;
      back->setFocus(Qt::OtherFocusReason);
    } else {
      // Read before the panel is hidden, because hiding it takes the focus away from the buttons
      // inside.
      focus_before_close_ = focusWidget();
      panel_->hide();
      open_->show();
      open_->setFocus(Qt::OtherFocusReason);
    }
  }
  // Applies the look for this moment at once, so a newly shown card or button doesn't wait for the
  // first timer tick.
  frame();
}

void ShowcaseWindow::sync() {
  if (model_.screen().revision != drawn_revision_) {
    drawn_revision_ = model_.screen().revision;
    draw();
  } else {
    frame();
  }
}

void ShowcaseWindow::frame() {
  const showcase::Screen& s = model_.screen();
  const std::int64_t now = model_.now_ms();
  // Once motion is finished, the elapsed time is a value of about 35 years in milliseconds, meant
  // to lie past the end of every fade.
  const std::int64_t since = motion_finished_ ? std::int64_t(1) << 40 : now - s.panel_changed_at_ms;
  bool moving = false;
  if (s.panel_visible) {
    const showcase::Look look = showcase::panel_look(since);
    panel_motion_->set_state(look.opacity, look.scale);
    // The longer of the two durations decides, so neither the fade nor the growth is cut short.
    // The look is applied before this test, so the tick that stops the timer has already drawn the
    // end state.
    moving = since < std::max(showcase::PANEL_FADE_MS, showcase::PANEL_GROW_MS);
  } else {
    const showcase::Look look = showcase::open_button_look(since);
    open_motion_->set_state(look.opacity, look.scale);
    moving = since < showcase::OPEN_BUTTON_MS;
  }
  if (const auto t = model_.live_toast()) {
    const showcase::Look look = showcase::toast_look(now - t->shown_at_ms);
    toast_->set_text(QString::fromStdString(t->text));
    toast_->set_look(look.opacity, look.rise);
    // The timer runs for as long as a toast lives, even if its look is steady, because only
    // another tick can notice that it has gone and clear it.
    moving = true;
  } else {
    toast_->set_look(0, 0);
  }
  // Starting a running timer would begin its interval again, hence the check.
  if (moving && !frames_.isActive()) frames_.start();
  if (!moving && frames_.isActive()) frames_.stop();
}

void ShowcaseWindow::finish_motion() {
  // The flag holds until draw() sees the panel open or close again.
  motion_finished_ = true;
  frame();
}

void ShowcaseWindow::press(const showcase::Press& p) {
  model_.press(p);
  sync();
}

void ShowcaseWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void ShowcaseWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(tint::sky_top));
  sky.setColorAt(1, QColor(tint::sky_bottom));
  p.fillRect(rect(), sky);
  // A few soft bubbles of light behind the card.
  const double s = scale_for(size());
  // x and y are shares of the window, r is in base pixels. At 1920×1080 the first bubble is
  // centred at 153.6, 172.8 with a radius of 140 × 1.5 = 210.
  struct Bubble {
    double x, y, r;
    QRgb c;
  };
  const Bubble bubbles[] = {{0.08, 0.16, 140, tint::rose_light}, {0.92, 0.12, 120, qRgb(0xdc, 0xd3, 0xf6)},
                            {0.86, 0.88, 170, tint::mint}, {0.14, 0.9, 110, tint::cream}};
  for (const Bubble& b : bubbles) {
    const QPointF c(width() * b.x, height() * b.y);
    QRadialGradient glow(c, b.r * s);
    glow.setColorAt(0, with_alpha(b.c, 0.6));
    // The outer stop keeps the bubble's colour with no opacity, so the glow fades without shifting
    // in hue.
    glow.setColorAt(1, with_alpha(b.c, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, b.r * s, b.r * s);
  }
}

void ShowcaseWindow::set_keyboard_focus(bool on) {
  if (property("keyboard_focus").toBool() == on) return;
  setProperty("keyboard_focus", on);
  // A changed dynamic property doesn't repaint a widget, so the focused one is told to.
  if (QWidget* f = focusWidget()) f->update();
}

// Takes a unit step along one axis, such as 1, 0 for right. Slots scrolled out of view still count
// as visible here, so the arrows can reach them, and eventFilter() scrolls them into view once
// they get the focus.
void ShowcaseWindow::move_focus(int dx, int dy) {
  std::vector<QWidget*> candidates(categories_.begin(), categories_.end());
  for (QWidget* w : {static_cast<QWidget*>(sort_), static_cast<QWidget*>(close_), static_cast<QWidget*>(use_),
                     static_cast<QWidget*>(open_)})
    candidates.push_back(w);
  for (auto* slot : slots_) candidates.push_back(slot);
  QWidget* current = focusWidget();
  auto reachable = [](QWidget* w) { return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus; };
  // With no known button focused, any arrow goes to the first reachable one in list order,
  // categories first. While the card is closed, that leaves the open button.
  if (!current || std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
    for (QWidget* w : candidates)
      if (reachable(w)) {
        w->setFocus(Qt::OtherFocusReason);
        return;
      }
    return;
  }
  // The nearest button that way, preferring one in line over one off to the side.
  const QPoint from = centre_in(current, this);
  QWidget* best = nullptr;
  double best_score = 0;
  for (QWidget* w : candidates) {
    if (w == current || !reachable(w)) continue;
    const QPoint v = centre_in(w, this) - from;
    const double along = v.x() * dx + v.y() * dy;
    // Drops buttons that lie behind or level with the current one; the 2 pixels absorb small
    // differences between centres.
    if (along <= 2) continue;
    const double across = std::abs(v.x() * dy) + std::abs(v.y() * dx);
    // Going right, a button 160 ahead in line scores 160, while one 60 ahead and 60 lower scores
    // 60 + 150 = 210 and loses. On a tie the earlier candidate stays.
    const double score = along + 2.5 * across;
    if (!best || score < best_score) {
      best = w;
      best_score = score;
    }
  }
  if (best) best->setFocus(Qt::OtherFocusReason);
}

// Returns true when the key is used up here. False lets Qt go on with it.
bool ShowcaseWindow::handle_key(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
      model_.escape();
      set_keyboard_focus(true);
      sync();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      set_keyboard_focus(true);
      // Clicking goes through the button's own signal, so Enter takes the same path as the mouse.
      // The key counts as used even when nothing can be clicked.
      if (auto* b = qobject_cast<QAbstractButton*>(focusWidget()); b && b->isVisible() && b->isEnabled()) b->click();
      return true;
    case Qt::Key_Left: set_keyboard_focus(true); move_focus(-1, 0); return true;
    case Qt::Key_Right: set_keyboard_focus(true); move_focus(1, 0); return true;
    case Qt::Key_Up: set_keyboard_focus(true); move_focus(0, -1); return true;
    case Qt::Key_Down: set_keyboard_focus(true); move_focus(0, 1); return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    // Only notes that the keyboard is in use; moving the focus by Tab and pressing by Space are
    // left to Qt.
    case Qt::Key_Space: set_keyboard_focus(true); return false;
    default: return false;
  }
}

void ShowcaseWindow::keyPressEvent(QKeyEvent* e) {
  // Gets keys when the window itself has the focus or a child passes them on. Keys the event
  // filter has used up don't arrive here a second time.
  if (!handle_key(e)) QWidget::keyPressEvent(e);
}

// Sees the events of the buttons made by add_button() and add_slot() before they do, so arrows and
// Enter are handled here first. Mouse presses and focus changes are only observed and still reach
// the button.
bool ShowcaseWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (handle_key(static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::MouseButtonPress: set_keyboard_focus(false); break;
    case QEvent::FocusIn:
      // Runs however the slot got its focus, by arrow, Tab or mouse, and leaves a vertical margin
      // of 8 base pixels around it.
      if (auto* slot = dynamic_cast<SlotButton*>(watched)) scroll_->ensureWidgetVisible(slot, 0, px(8, scale_for(size())));
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace greylamp::showcase_ui
