#include "paper_panel.h"

#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>
#include <vector>

#include "style.h"
#include "textures.h"

namespace greylamp::ui {

PaperPanel::PaperPanel(QRgb fill, QWidget* parent) : QFrame(parent), fill_(fill) {
  setFrameShape(QFrame::NoFrame);
}

namespace {

// The paper's fill with its fibres already on it, opaque, one tile per fill.
const QImage& paper_tile(QRgb fill) {
  static QHash<QRgb, QImage> tiles;
  auto it = tiles.constFind(fill);
  if (it != tiles.constEnd()) return *it;
  const QImage& grain = grain_tile();
  QImage tile(grain.size(), QImage::Format_ARGB32_Premultiplied);
  tile.fill(QColor(fill));
  {
    QPainter p(&tile);
    p.drawImage(0, 0, grain);
  }
  return *tiles.insert(fill, tile.convertToFormat(QImage::Format_RGB32));
}

struct CardShape {
  double radius, edge, inset;
  QRectF outer;
  // How far in from the top and bottom the rounded corners and the hairline reach, and
  // from the sides along the straight edges: inside that a card is its paper alone.
  int band, side;
};

CardShape shape_of(QSize size, double s) {
  CardShape c;
  c.radius = px(PANEL_RADIUS, s);
  c.edge = px(2, s);
  c.inset = px(7, s);
  c.outer = QRectF(QRectF(QPointF(), QSizeF(size))).adjusted(c.edge / 2, c.edge / 2, -c.edge / 2, -c.edge / 2);
  const double hairline_radius = c.radius - c.inset * 0.6;
  c.side = int(std::ceil(c.edge / 2 + c.inset + 0.5)) + 1;
  c.band = std::max({c.side, int(std::ceil(c.edge / 2 + c.inset + hairline_radius)) + 1,
                     int(std::ceil(c.edge / 2 + c.radius)) + 1});
  return c;
}

// The whole card as it is drawn: the fill, the fibres, the edge and the hairline inside it.
void draw_whole_card(QPainter& p, const CardShape& c, QRgb fill) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(c.outer, c.radius, c.radius);
  p.fillPath(shape, QColor(fill));
  p.fillPath(shape, QBrush(grain_tile()));
  p.setPen(QPen(with_alpha(palette::dark_red, 0.55), c.edge));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  p.setPen(QPen(with_alpha(palette::dark_red, 0.2), 1.0));
  p.drawRoundedRect(c.outer.adjusted(c.inset, c.inset, -c.inset, -c.inset), c.radius - c.inset * 0.6,
                    c.radius - c.inset * 0.6);
}

// The rims of cards already drawn whole once: their four corners and the thin strips of
// edge between them, cut from a picture of the card. A card of such a size drawn again is a
// copy of its rim and of the paper inside it, rather than its antialiased edges and fibres
// worked out anew, which cost far more than the copy (Qt spreads each large fill over
// threads) and than a picture of the whole card would in memory.
struct CardRim {
  QImage corners[4];  // top left, top right, bottom left, bottom right
  QImage top, bottom, left, right;
};

struct RimKey {
  QRgb fill;
  int w, h, scale;
  bool operator==(const RimKey&) const = default;
};

std::vector<std::pair<RimKey, CardRim>>& rims() {
  static std::vector<std::pair<RimKey, CardRim>> kept;  // newest last
  return kept;
}

RimKey rim_key(QRgb fill, QSize size, double s) {
  return {fill, size.width(), size.height(), int(std::lround(s * 1000))};
}

const CardRim* card_rim(QRgb fill, QSize size, double s) {
  const RimKey key = rim_key(fill, size, s);
  for (const auto& [k, rim] : rims())
    if (k == key) return &rim;
  return nullptr;
}

bool has_room_for_rim(QSize size, const CardShape& c) {
  return size.width() > 2 * c.band && size.height() > 2 * c.band;
}

// Draws the card whole into a picture and keeps its rim.
void keep_rim(QRgb fill, QSize size, double s) {
  constexpr std::size_t KEPT = 12;  // every card of the game screen and the overlays over it
  const CardShape c = shape_of(size, s);
  if (card_rim(fill, size, s) || !has_room_for_rim(size, c)) return;
  QImage card(size, QImage::Format_ARGB32_Premultiplied);
  card.fill(Qt::transparent);
  {
    QPainter p(&card);
    draw_whole_card(p, c, fill);
  }
  const int w = size.width(), h = size.height(), b = c.band, e = c.side;
  CardRim rim{{card.copy(0, 0, b, b), card.copy(w - b, 0, b, b), card.copy(0, h - b, b, b),
               card.copy(w - b, h - b, b, b)},
              card.copy(b, 0, w - 2 * b, e),
              card.copy(b, h - e, w - 2 * b, e),
              card.copy(0, b, e, h - 2 * b),
              card.copy(w - e, b, e, h - 2 * b)};
  auto& kept = rims();
  if (kept.size() >= KEPT) kept.erase(kept.begin());
  kept.emplace_back(rim_key(fill, size, s), std::move(rim));
}

}  // namespace

void PaperPanel::draw_card(QPainter& p, double s) const {
  const CardShape c = shape_of(size(), s);
  const CardRim* rim = p.device()->devicePixelRatioF() == 1.0 ? card_rim(fill_, size(), s) : nullptr;
  if (!rim) {
    draw_whole_card(p, c, fill_);
    return;
  }
  const int w = width(), h = height(), b = c.band, e = c.side;
  const QRegion clip = p.hasClipping() ? p.clipRegion() : QRegion(rect());
  const QRegion inside = QRegion(e, b, w - 2 * e, h - 2 * b) + QRegion(b, e, w - 2 * b, h - 2 * e);
  // The paper inside, tile by tile from the card's corner, as its fill and fibres would be.
  const QImage& tile = paper_tile(fill_);
  for (const QRect& r : clip & inside) {
    p.setClipRect(r);
    const int x0 = r.left() / tile.width() * tile.width(), y0 = r.top() / tile.height() * tile.height();
    for (int y = y0; y <= r.bottom(); y += tile.height())
      for (int x = x0; x <= r.right(); x += tile.width()) p.drawImage(x, y, tile);
  }
  p.setClipRegion(clip);
  p.drawImage(0, 0, rim->corners[0]);
  p.drawImage(w - b, 0, rim->corners[1]);
  p.drawImage(0, h - b, rim->corners[2]);
  p.drawImage(w - b, h - b, rim->corners[3]);
  p.drawImage(b, 0, rim->top);
  p.drawImage(b, h - e, rim->bottom);
  p.drawImage(0, b, rim->left);
  p.drawImage(w - e, b, rim->right);
}

void PaperPanel::paintEvent(QPaintEvent* event) {
  const double s = scale_for(window()->size());
  if (drawn_size_ != size() || drawn_scale_ != s) {
    card_ = QPixmap();
    drawn_size_ = size();
    drawn_scale_ = s;
    drawn_once_ = false;
  }
  const QRect r = event->rect();
  const qreal dpr = devicePixelRatioF();
  // Drawn again at its size (or moving in, from its first paint), a card is drawn from its
  // rim, made then; covered, it makes none and draws from one already there or whole.
  if (dpr == 1.0) {
    if ((drawn_once_ || keeps_picture_) && !covered_) keep_rim(fill_, size(), s);
    drawn_once_ = true;
    QPainter p(this);
    p.setClipRect(r);
    draw_card(p, s);
    return;
  }
  // A card on a screen of several pixels to a point keeps a picture of itself instead.
  QPixmap& picture = card_;
  if (picture.isNull() && (drawn_once_ || keeps_picture_) && !covered_) {
    picture = QPixmap(size() * dpr);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    draw_card(p, s);
  }
  drawn_once_ = true;
  QPainter p(this);
  if (picture.isNull()) {
    p.setClipRect(r);
    draw_card(p, s);
    return;
  }
  p.drawPixmap(r, picture, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toRect());
}

void PaperPanel::set_covered(bool covered) {
  covered_ = covered;
  if (covered_) card_ = QPixmap();
}

void PaperPanel::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  card_ = QPixmap();
  drawn_once_ = false;
}

QLabel* make_heading(QWidget* card, const QString& object_name, bool wrap) {
  auto* heading = new QLabel(card);
  heading->setObjectName(object_name);
  heading->setTextFormat(Qt::PlainText);
  heading->setAlignment(Qt::AlignCenter);
  heading->setWordWrap(wrap);
  return heading;
}

QFrame* make_rule(QWidget* card) {
  auto* rule = new QFrame(card);
  rule->setAttribute(Qt::WA_StyledBackground);
  return rule;
}

void style_heading(QLabel* heading, QFrame* rule, int heading_px, double s) {
  heading->setFont(serif_font(heading_px, true));
  set_text_colour(heading, QColor(palette::dark_red));
  rule->setFixedHeight(px(1, s));
  set_fill(rule, with_alpha(palette::dark_red, 0.3));
}

void set_up_reading_text(QTextBrowser* text) {
  text->setFrameShape(QFrame::NoFrame);
  text->setOpenLinks(false);
  text->setFocusPolicy(Qt::NoFocus);
  text->setTextInteractionFlags(Qt::NoTextInteraction);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->viewport()->setAutoFillBackground(false);
}

void style_reading_text(QTextBrowser* text, double s, int margin) {
  text->setStyleSheet(QStringLiteral("QTextBrowser{background:transparent;color:%1;border:none;}")
                          .arg(css(QColor(palette::ink))) +
                      scroll_bar_style(s));
  text->document()->setDocumentMargin(px(margin, s));
}

}  // namespace greylamp::ui
