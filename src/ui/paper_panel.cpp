#include "paper_panel.h"

#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBrowser>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <utility>
#include <vector>

#include "style.h"
#include "textures.h"

namespace greylamp::ui {

PaperPanel::PaperPanel(QRgb fill, QWidget* parent) : QFrame(parent), fill_(fill) {
  setFrameShape(QFrame::NoFrame);
}

namespace {

// The paper's fill with its fibres already on it, opaque.
QImage make_paper_tile(QRgb fill, const QImage& grain) {
  QImage tile(grain.size(), QImage::Format_ARGB32_Premultiplied);
  tile.fill(QColor(fill));
  {
    QPainter p(&tile);
    p.drawImage(0, 0, grain);
  }
  return tile.convertToFormat(QImage::Format_RGB32);
}

QHash<QRgb, QImage>& paper_tiles() {
  static QHash<QRgb, QImage> tiles;  // one a fill
  return tiles;
}

const QImage& paper_tile(QRgb fill) {
  QHash<QRgb, QImage>& tiles = paper_tiles();
  auto it = tiles.constFind(fill);
  if (it != tiles.constEnd()) return *it;
  return *tiles.insert(fill, make_paper_tile(fill, grain_tile()));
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
void draw_whole_card(QPainter& p, const CardShape& c, QRgb fill, const QImage& grain) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(c.outer, c.radius, c.radius);
  p.fillPath(shape, QColor(fill));
  p.fillPath(shape, QBrush(grain));
  p.setPen(QPen(with_alpha(palette::dark_red, 0.55), c.edge));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  p.setPen(QPen(with_alpha(palette::dark_red, 0.2), 1.0));
  p.drawRoundedRect(c.outer.adjusted(c.inset, c.inset, -c.inset, -c.inset), c.radius - c.inset * 0.6,
                    c.radius - c.inset * 0.6);
}

// The rims of cards of the sizes drawn lately: a band along the top and one along the bottom
// (the rounded corners with the edge and the hairline between them) and a strip down each
// side. A card drawn is a copy of its rim and of the paper tile inside it, rather than its
// antialiased edges and fibres worked out over its whole area anew.
struct CardRim {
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

// Qt hands a fill of more than a few dozen runs of pixels to its thread pool, which for parts
// this small costs more in waking the pool than the drawing does: a band is drawn a few rows
// at a time, on this thread.
constexpr int ROWS_AT_A_TIME = 16;

// The card as it lies under `part` (card coordinates), drawn as the whole card is drawn
// there: the painter moved by whole pixels, so every edge and fibre falls where it falls.
QImage card_band(const QRect& part, const CardShape& c, QRgb fill, const QImage& grain) {
  QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  for (int y = 0; y < part.height(); y += ROWS_AT_A_TIME) {
    const int n = std::min(ROWS_AT_A_TIME, part.height() - y);
    QImage rows(image.scanLine(y), image.width(), n, image.bytesPerLine(), image.format());
    QPainter p(&rows);
    p.translate(-part.x(), -part.y() - y);
    draw_whole_card(p, c, fill, grain);
  }
  return image;
}

// A strip down a straight side: drawn across (the card mirrored over its diagonal, so the
// strip's few columns are the picture's few rows, drawn at once) and turned back. It is
// the same every grain tile's height, so that much is drawn and the rest copied.
QImage card_side(const QRect& part, const CardShape& c, QRgb fill, const QImage& grain) {
  const int period = grain.height();
  const int drawn = std::min(part.height(), period);
  QImage across(drawn, part.width(), QImage::Format_ARGB32_Premultiplied);
  across.fill(Qt::transparent);
  {
    QPainter p(&across);
    p.setTransform(QTransform(0, 1, 1, 0, -part.y(), -part.x()));
    draw_whole_card(p, c, fill, grain);
  }
  QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < drawn; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < part.width(); ++x) row[x] = reinterpret_cast<const QRgb*>(across.constScanLine(x))[y];
  }
  for (int y = drawn; y < part.height(); ++y)
    std::memcpy(image.scanLine(y), image.constScanLine(y - period), std::size_t(image.bytesPerLine()));
  return image;
}

bool wants_rim(QRgb fill, QSize size, double s) {
  return !card_rim(fill, size, s) && has_room_for_rim(size, shape_of(size, s));
}

// Touches nothing shared: it may be made on any thread.
CardRim make_rim(QRgb fill, QSize size, double s, const QImage& grain) {
  const CardShape c = shape_of(size, s);
  const int w = size.width(), h = size.height(), b = c.band, e = c.side;
  return {card_band(QRect(0, 0, w, b), c, fill, grain), card_band(QRect(0, h - b, w, b), c, fill, grain),
          card_side(QRect(0, b, e, h - 2 * b), c, fill, grain),
          card_side(QRect(w - e, b, e, h - 2 * b), c, fill, grain)};
}

void store_rim(QRgb fill, QSize size, double s, CardRim rim) {
  constexpr std::size_t KEPT = 12;  // every card of the game screen and the overlays over it
  auto& kept = rims();
  if (kept.size() >= KEPT) kept.erase(kept.begin());
  kept.emplace_back(rim_key(fill, size, s), std::move(rim));
}

void keep_rim(QRgb fill, QSize size, double s) {
  if (wants_rim(fill, size, s)) store_rim(fill, size, s, make_rim(fill, size, s, grain_tile()));
}

}  // namespace

// A rim made on a thread of its own, and the paper tile when none was kept for the fill.
struct PaperPanel::RimAhead {
  QSize size;
  double scale;
  std::future<std::pair<CardRim, QImage>> made;
};

PaperPanel::~PaperPanel() = default;  // waits for a rim still being made

void PaperPanel::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  make_rim_ahead();
}

void PaperPanel::make_rim_ahead() {
  // Shown with no rim for its size, the card has it made on another core while the window
  // lays itself out and paints what lies beneath; its first paint takes it.
  if (ahead_ || covered_ || devicePixelRatioF() != 1.0) return;
  const double s = scale_for(window()->size());
  if (!wants_rim(fill_, size(), s)) return;
  const QImage grain = grain_tile();
  const bool tile = !paper_tiles().contains(fill_);
  auto make = [fill = fill_, size = size(), s, grain, tile] {
    return std::pair{make_rim(fill, size, s, grain), tile ? make_paper_tile(fill, grain) : QImage()};
  };
  ahead_ = std::make_unique<RimAhead>(RimAhead{size(), s, std::async(std::launch::async, std::move(make))});
}

void PaperPanel::take_rim_ahead() {
  if (!ahead_) return;
  auto [rim, tile] = ahead_->made.get();
  if (!tile.isNull() && !paper_tiles().contains(fill_)) paper_tiles().insert(fill_, tile);
  if (wants_rim(fill_, ahead_->size, ahead_->scale)) store_rim(fill_, ahead_->size, ahead_->scale, std::move(rim));
  ahead_.reset();
}

QImage whole_card(QRgb fill, QSize size, double scale) {
  QImage card(size, QImage::Format_ARGB32_Premultiplied);
  card.fill(Qt::transparent);
  QPainter p(&card);
  draw_whole_card(p, shape_of(size, scale), fill, grain_tile());
  return card;
}

QRect PaperPanel::paper_inside() const {
  const CardShape c = shape_of(size(), scale_for(window()->size()));
  return QRect(c.side, c.band, width() - 2 * c.side, height() - 2 * c.band);
}

void PaperPanel::draw_card(QPainter& p, double s) const {
  const CardShape c = shape_of(size(), s);
  const CardRim* rim = p.device()->devicePixelRatioF() == 1.0 ? card_rim(fill_, size(), s) : nullptr;
  if (!rim) {
    draw_whole_card(p, c, fill_, grain_tile());
    return;
  }
  const int w = width(), h = height(), b = c.band, e = c.side;
  const QRegion clip = p.hasClipping() ? p.clipRegion() : QRegion(rect());
  // The paper inside, tile by tile from the card's corner, as its fill and fibres would be.
  const QImage& tile = paper_tile(fill_);
  for (const QRect& r : clip & QRegion(e, b, w - 2 * e, h - 2 * b)) {
    p.setClipRect(r);
    const int x0 = r.left() / tile.width() * tile.width(), y0 = r.top() / tile.height() * tile.height();
    for (int y = y0; y <= r.bottom(); y += tile.height()) {
      const int top = std::max(0, r.top() - y), bottom = std::min(tile.height(), r.bottom() + 1 - y);
      for (int x = x0; x <= r.right(); x += tile.width())
        copy_rows(p, QPointF(x, y + top), tile, QRect(0, top, tile.width(), bottom - top));
    }
  }
  // The rim part by part of what is painted, as the paper: through a clip of several parts a
  // row, Qt would share every copy out among its threads.
  for (const QRect& r : clip) {
    p.setClipRect(r);
    copy_rows(p, QPointF(0, 0), rim->top, rim->top.rect());
    copy_rows(p, QPointF(0, h - b), rim->bottom, rim->bottom.rect());
    copy_rows(p, QPointF(0, b), rim->left, rim->left.rect());
    copy_rows(p, QPointF(w - e, b), rim->right, rim->right.rect());
  }
  p.setClipRegion(clip);
}

void PaperPanel::paintEvent(QPaintEvent* event) {
  take_rim_ahead();
  const double s = scale_for(window()->size());
  if (drawn_size_ != size() || drawn_scale_ != s) {
    card_ = QPixmap();
    drawn_size_ = size();
    drawn_scale_ = s;
    drawn_once_ = false;
  }
  const QRect r = event->rect();
  const qreal dpr = devicePixelRatioF();
  // A card is drawn from its rim, made at its first paint at a size; covered, it makes none
  // and draws from one already there or whole.
  if (dpr == 1.0) {
    if (!covered_) keep_rim(fill_, size(), s);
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
  copy_rows(p, r.topLeft(), picture, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr).toRect());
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
