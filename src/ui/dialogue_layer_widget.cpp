/*
 * Plays one line of dialogue in a panel along the bottom of the layer. On each render the line,
 * speaker, portrait and buttons go into the widgets, a line that is new is told from one still
 * typing out, and the opening and shake cues are requested; frame then moves whichever cue is
 * running by its elapsed time. A mood's colours are worked into the portrait's pixels by a
 * function handed to its scaler, while its opacity, size and shake are applied in painting. Fonts
 * and spacing belong to apply_scale, the panel's rectangle to place_panel, and a resize runs both.
 */
#include "dialogue_layer_widget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "accessible.h"
#include "paper_button.h"
#include "paper_panel.h"
#include "pictures.h"
#include "screens/markup.h"
#include "safe_area.h"
#include "style.h"
#include "textures.h"

namespace greylamp::ui {

namespace {
constexpr QRgb DIALOGUE_BACKDROP = qRgb(0x09, 0x09, 0x10);
// Base-size geometry of the panel.
constexpr int INSET_X = 40, INSET_BOTTOM = 25, PANEL_H = 320;
constexpr int PORTRAIT_W = 270, PORTRAIT_H = 275;
constexpr int TEXT_LINE_HEIGHT = 128;
constexpr double FADE_MS = 180, SLIDE_MS = 200, SLIDE_PX = 18;

// The defaults leave a picture as it is: white multiplies to no change, and nothing is faded,
// enlarged or greyed.
struct MoodLook {
  QRgb tint = qRgb(255, 255, 255);
  double opacity = 1.0;
  double scale = 1.0;
  double desaturate = 0.0;
};

// A mood not listed here, the empty one included, gets the plain defaults.
MoodLook mood_look(const std::string& mood) {
  if (mood == "uneasy") return {qRgb(0xc8, 0xc1, 0xbd), 1.0, 1.0, 0.3};
  if (mood == "alert") return {qRgb(0xf0, 0xc6, 0xb4), 1.0, 1.025, 0.0};
  if (mood == "abnormal") return {qRgb(0xb7, 0xa5, 0xb8), 0.8, 1.0, 0.0};
  if (mood == "warm") return {qRgb(0xff, 0xf0, 0xc9), 1.0, 1.0, 0.0};
  return {};
}

// Asks only about what changes pixels. Opacity and scale are left out because paintEvent applies
// them through the painter.
bool plain_look(const MoodLook& look) { return look.tint == qRgb(255, 255, 255) && look.desaturate == 0.0; }

// Multiplies the picture by the tint and keeps its transparency. Touches nothing shared: it
// may be made on any thread.
QImage tinted(const QImage& picture, const MoodLook& look) {
  if (picture.isNull() || plain_look(look)) return picture;
  QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (look.desaturate > 0.0) {
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = line[x];
        const int grey = qGray(c);
        // Moves a channel part of the way to grey: at 0.3, a value of 200 with a grey of 100
        // becomes 170. In premultiplied pixels neither number exceeds the alpha, so the result
        // does not either.
        auto mix = [&](int v) { return int(v + (grey - v) * look.desaturate); };
        line[x] = qRgba(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c)), qAlpha(c));
      }
    }
  }
  // The opaque fill below also covers the transparent pixels. This copy, which keeps its own
  // pixels once painting starts on the other, holds the alpha that DestinationIn puts back.
  QImage mask = image;
  QPainter p(&image);
  p.setCompositionMode(QPainter::CompositionMode_Multiply);
  p.fillRect(image.rect(), QColor(look.tint));
  p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  p.drawImage(0, 0, mask);
  p.end();
  return image;
}

// The shake of an unsettling line: out to +5, across to −4, back to rest.
double shake_at(std::int64_t ms) {
  if (ms < 0) return 0.0;
  if (ms < 50) return 5.0 * ms / 50.0;
  // Falls 9 units in 60 ms from the 5 reached before: at 80 ms it stands at 5 - 9 * 30 / 60 = 0.5.
  if (ms < 110) return 5.0 - 9.0 * (ms - 50) / 60.0;
  if (ms < 160) return -4.0 + 4.0 * (ms - 110) / 50.0;
  return 0.0;
}
}  // namespace

DialoguePortrait::DialoguePortrait(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  set_accessible_role(this, QAccessible::Graphic);
}

// Equal cache keys mean the same pixmap, so a render that changes neither picture nor mood costs
// nothing. The arguments given to the scaler here, in resizeEvent and in paintEvent must stay
// alike, so that what is asked for is what is taken.
void DialoguePortrait::set_picture(const QPixmap& picture, const std::string& mood) {
  if (picture.cacheKey() == picture_.cacheKey() && mood == mood_) return;
  picture_ = picture;
  mood_ = mood;
  scaled_.ask(picture_, size(), devicePixelRatioF(), mood_key(), turn());
  update();
}

// A function cannot be compared with another, so the scaler is given this number to go with the
// mood's turn.
std::uint64_t DialoguePortrait::mood_key() const { return std::hash<std::string>{}(mood_); }

// An empty function stands for a picture that needs no colouring. Otherwise the look is captured
// by value and not through this, so the work touches nothing of the widget wherever it runs.
CoverScaler::Turn DialoguePortrait::turn() const {
  const MoodLook look = mood_look(mood_);
  if (plain_look(look)) return {};
  return [look](const QImage& picture) { return tinted(picture, look); };
}

void DialoguePortrait::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scaled_.ask(picture_, size(), devicePixelRatioF(), mood_key(), turn());
}

// The offset is in base units; paintEvent multiplies it by the scale.
void DialoguePortrait::set_shake(double x) {
  if (x == shake_) return;
  shake_ = x;
  update();
}

void DialoguePortrait::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  const MoodLook look = mood_look(mood_);
  const double s = scale_for(window()->size());
  const QPixmap& scaled = scaled_.take(picture_, size(), devicePixelRatioF(), mood_key(), turn());
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(rect()), px(12, s), px(12, s));
  p.setClipPath(clip);
  p.setOpacity(look.opacity);
  const QPointF centre = QRectF(rect()).center();
  // Scaling happens about the centre: the origin goes there first and comes back afterwards. The
  // shake is added before the scale, so a mood's enlargement does not widen it, and the clip was
  // set earlier still, so the rounded frame stays put while the picture moves inside it.
  p.translate(centre + QPointF(shake_ * s, 0));
  p.scale(look.scale, look.scale);
  p.translate(-centre);
  p.drawPixmap(0, 0, scaled);
}

// The button maker reads panel_ and button_row_ only when sync calls it, so both must be set
// before the first render. Nothing in this constructor calls sync.
DialogueLayerWidget::DialogueLayerWidget(bool mobile, PictureCache& pictures, QWidget* parent)
    : BackdropLayerWidget(greylamp::LayerId::Dialogue, with_alpha(DIALOGUE_BACKDROP, 0.45), mobile, parent),
      pictures_(pictures),
      buttons_([this](std::size_t) {
        auto* b = new PaperButton(panel_);
        button_row_->addWidget(b);
        return b;
      }, [this](const greylamp::Button& b) { press(b); }) {
  panel_ = new PaperPanel(palette::light, this);
  panel_->setObjectName(QStringLiteral("dialogue_panel"));
  setAccessibleName(QStringLiteral("对话"));
  // The panel slides in from a picture of itself over a still of the dimmed screen.
  motion_ = new MotionEffect(panel_);
  motion_->keep_source(panel_);
  static_cast<PaperPanel*>(panel_)->keep_picture();
  panel_->setGraphicsEffect(motion_);
  keep_still_beneath();
  auto* row = new QHBoxLayout(panel_);
  portrait_frame_ = new QFrame(panel_);
  portrait_frame_->setObjectName(QStringLiteral("dialogue_portrait_frame"));
  portrait_frame_->setAttribute(Qt::WA_StyledBackground);
  auto* frame_box = new QVBoxLayout(portrait_frame_);
  frame_box->setContentsMargins(0, 0, 0, 0);
  portrait_ = new DialoguePortrait(portrait_frame_);
  portrait_->setObjectName(QStringLiteral("dialogue_portrait"));
  frame_box->addWidget(portrait_);
  row->addWidget(portrait_frame_, 0, Qt::AlignVCenter);
  auto* col = new QVBoxLayout;
  speaker_ = new QLabel(panel_);
  speaker_->setObjectName(QStringLiteral("dialogue_speaker"));
  speaker_->setTextFormat(Qt::PlainText);
  text_ = new QLabel(panel_);
  text_->setObjectName(QStringLiteral("dialogue_text"));
  text_->setTextFormat(Qt::RichText);
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // With both directions ignored the words take the room the column leaves them, and text growing
  // as it types out asks for no new layout.
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  button_row_ = new QHBoxLayout;
  col->addWidget(speaker_);
  col->addWidget(text_, 1);
  col->addLayout(button_row_);
  row->addLayout(col, 1);
  // Presses on the words and the portrait belong to the layer: they advance the line.
  for (QWidget* w : {static_cast<QWidget*>(speaker_), static_cast<QWidget*>(text_),
                     static_cast<QWidget*>(portrait_frame_)})
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
  apply_scale();
}

// Both cases are written out for every button because widgets are reused: one that was last stops
// being last when the row grows, and its stretch must go back to 0.
void DialogueLayerWidget::style_buttons() {
  const double s = scale();
  const auto& ws = buttons_.widgets();
  for (std::size_t i = 0; i < ws.size(); ++i) {
    const bool last = i + 1 == ws.size();
    // The continue button takes the rest of the row.
    style_button(ws[i], last ? ButtonKind::Primary : ButtonKind::Plain, {42, last ? 17 : 15}, s, mobile());
    ws[i]->setMinimumWidth(last ? px(160, s) : px(108, s));
    ws[i]->setSizePolicy(last ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    button_row_->setStretch(int(i), last ? 1 : 0);
  }
}

// The markup is cut first and converted afterwards, so the HTML is built from the visible part
// alone. Phones get a line height of 143 instead of 128.
void DialogueLayerWidget::show_text() {
  const int line_height = mobile() ? TEXT_LINE_HEIGHT + 15 : TEXT_LINE_HEIGHT;
  text_->setText(markup_to_html(greylamp::cut_visible(text_markup_, visible_chars_), scale(), line_height));
}

void DialogueLayerWidget::render(const greylamp::ScreenModel& model) {
  const greylamp::DialogueLayer& d = model.dialogue;
  // Only a render that finds the layer still hidden starts the entrance. The panel is set clear
  // and low at once, so it is not seen in its final place before frame moves it.
  if (d.visible && !isVisible()) {
    open_cue_.request();
    motion_->set_state(0.0, 1.0, {0, SLIDE_PX * scale()});
  }
  speaker_->setText(QString::fromStdString(d.speaker));
  QColor name(QString::fromStdString(d.name_color));
  // A colour that is empty or cannot be read gives an invalid QColor, and the name is then shown
  // in red.
  if (!name.isValid()) name = QColor(palette::red);
  set_text_colour(speaker_, name);

  // The separator keeps neighbouring fields apart: without it, "ab" then "c" would make the same
  // key as "a" then "bc". It also means that no key is empty, so the first render counts as a new
  // line.
  const std::string key = d.dialogue_id + '\x1f' + d.speaker + '\x1f' + d.text + '\x1f' + d.mood;
  // Fewer visible characters than last time means the same line has started over. This must be
  // read before visible_chars_ is overwritten below.
  const bool new_line = key != line_key_ || d.visible_chars < visible_chars_;
  line_key_ = key;
  if (new_line) {
    // The line types out on screen; a reader is given all of it, once.
    set_accessible_text(text_, QString::fromStdString(greylamp::plain_text(d.text)), speaker_->text());
    const QString who = unspaced(speaker_->text());
    set_accessible_text(portrait_, who.isEmpty() ? QStringLiteral("画像") : who + QStringLiteral("的画像"));
  }
  text_markup_ = d.text;
  visible_chars_ = d.visible_chars;
  show_text();
  motion_->source_changed();

  const QPixmap picture = pictures_.picture(d.portrait);
  portrait_frame_->setVisible(!d.portrait.empty());
  portrait_->set_picture(picture, d.mood);
  // Back to rest first, so that a shake cut short by the next line leaves no offset behind.
  if (new_line) {
    portrait_->set_shake(0.0);
    if (d.mood == "abnormal" && !reduced_motion()) shake_cue_.request();
    else shake_cue_.stop();
  }
  // A button's look depends on its place in the row and not on its words, so only added or removed
  // widgets call for styling.
  if (buttons_.sync(d.buttons)) style_buttons();
}

void DialogueLayerWidget::frame(const greylamp::ScreenModel&, std::int64_t now_ms) {
  if (open_cue_.running()) {
    const std::int64_t e = open_cue_.elapsed(now_ms);
    const double fade = progress(0, e, FADE_MS);
    const double slide = ease_out_quad(progress(0, e, SLIDE_MS));
    // Taken before set_state moves the panel: the repaint must cover the shadow's old place as
    // well as its new one, or a strip of it would stay behind.
    const QRect before = shadow_reach(panel_->geometry().translated(motion_->offset().toPoint()), scale());
    motion_->set_state(fade, 1.0, {0, SLIDE_PX * scale() * (1.0 - slide)});
    if (fade >= 1.0 && slide >= 1.0) open_cue_.stop();
    // The shadow comes in with the panel.
    update(before | shadow_reach(panel_->geometry().translated(motion_->offset().toPoint()), scale()));
  }
  if (shake_cue_.running()) {
    const std::int64_t e = shake_cue_.elapsed(now_ms);
    portrait_->set_shake(shake_at(e));
    motion_->source_changed();
    // The same 160 ms at which shake_at returns to 0, so the offset set just above is already the
    // resting one.
    if (e >= 160) shake_cue_.stop();
  }
}

// Every press is accepted so that it does not travel on to the parent widget, but only the left
// button advances the line.
void DialogueLayerWidget::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton && on_click_) on_click_();
}

void DialogueLayerWidget::apply_scale() {
  const double s = scale();
  if (!restyle_due()) return;
  auto* row = static_cast<QHBoxLayout*>(panel_->layout());
  row->setContentsMargins(px(22, s), px(20, s), px(26, s), px(20, s));
  row->setSpacing(px(26, s));
  // Item 1 is the text column, after the portrait frame at 0. The cast relies on the order in
  // which the constructor filled the row.
  auto* col = static_cast<QVBoxLayout*>(row->itemAt(1)->layout());
  col->setSpacing(px(8, s));
  button_row_->setSpacing(px(10, s));
  // A portrait no taller than the panel leaves room for: on a short window it shrinks.
  const int frame_h = std::min(px(PORTRAIT_H, s), px(PANEL_H - 40, s));
  // Multiplied before dividing, since these are integers and 270 / 275 alone would be 0. A height
  // of 220 gives a width of 216.
  portrait_frame_->setFixedSize(frame_h * PORTRAIT_W / PORTRAIT_H, frame_h);
  portrait_frame_->setStyleSheet(QStringLiteral("QFrame#dialogue_portrait_frame{background:%1;border-radius:%2px;}")
                                     .arg(css(QColor(qRgb(0xe9, 0xdc, 0xc4))))
                                     .arg(px(12, s)));
  speaker_->setFont(serif_font(px(28, s, 14), true));
  text_->setFont(serif_font(px(mobile() ? 21 : 22, s, 13)));
  set_text_colour(text_, QColor(palette::ink));
  style_buttons();
  // The HTML was made for the earlier scale, so words already on show are built again. During
  // construction there are none yet.
  if (!text_markup_.empty()) show_text();
}

// The height follows the text size up to what the window leaves, but never drops under the
// design's own. On a desktop window 720 high at scale 1, a text size of 130 gives 416, well within
// the 671 available.
void DialogueLayerWidget::place_panel() {
  const double s = scale();
  int left = px(INSET_X, s), right = left, bottom = px(INSET_BOTTOM, s);
  if (mobile()) {
    // Clear of a notch at either side and of the gesture bar below.
    const QMargins covered = covered_insets(window());
    left = std::max(left, covered.left() + px(18, s));
    right = std::max(right, covered.right() + px(18, s));
    bottom = std::max(bottom, covered.bottom() + px(14, s));
  }
  // A larger text size grows the panel with its lines, as far as the window lets it: the
  // same lines read whole, and it keeps its height from one line to the next.
  const int h = std::min(px(PANEL_H * text_scale() / 100.0, s), std::max(px(PANEL_H, s), height() - bottom - px(24, s)));
  panel_->setGeometry(left, height() - bottom - h, width() - left - right, h);
}

// Placing is not left to apply_scale, which may return early: the panel's rectangle depends on the
// window's size even when the scale stays the same.
void DialogueLayerWidget::resizeEvent(QResizeEvent* event) {
  BackdropLayerWidget::resizeEvent(event);
  apply_scale();
  place_panel();
}

void DialogueLayerWidget::paintEvent(QPaintEvent* event) {
  BackdropLayerWidget::paintEvent(event);
  if (painting_held()) return;
  QPainter p(this);
  // The effect is set on the panel alone, while the shadow is painted by the layer, so it takes
  // its opacity and offset from the effect here.
  if (motion_->isEnabled()) p.setOpacity(motion_->opacity());
  paint_panel_shadow(p, panel_->geometry().translated(motion_->offset().toPoint()), scale());
}

}  // namespace greylamp::ui
