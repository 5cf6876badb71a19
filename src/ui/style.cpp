#include "style.h"

#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "screens/markup.h"

namespace greylamp::ui {

QColor with_alpha(QRgb rgb, double alpha) {
  QColor c(rgb);
  c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
  return c;
}

QString css(QColor c) {
  if (c.alpha() == 255) return c.name(QColor::HexRgb);
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

double scale_for(QSize size) {
  if (size.width() <= 0 || size.height() <= 0) return 1.0;
  const double s = std::min(size.width() / 1280.0, size.height() / 720.0);
  // Below three quarters Chinese text stops being readable; above two it only wastes space.
  return std::clamp(s, 0.75, 2.0);
}

int px(double base, double scale, int floor) {
  return std::max(floor, int(std::lround(base * scale)));
}

namespace {

QStringList serif_families() {
  return {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Source Han Serif SC"),
          QStringLiteral("Noto Serif SC"), QStringLiteral("Noto Sans CJK SC"),
          QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("serif")};
}

QStringList sans_families() {
  return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
          QStringLiteral("Noto Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
          QStringLiteral("Noto Serif CJK SC"), QStringLiteral("sans-serif")};
}

QFont make_font(const QStringList& families, int pixel_size, bool bold) {
  QFont f;
  f.setFamilies(families);
  f.setPixelSize(std::max(1, pixel_size));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

QString darker(QRgb rgb, int percent) {
  QColor c(rgb);
  return css(QColor(int(c.red() * (100 - percent) / 100.0), int(c.green() * (100 - percent) / 100.0),
                    int(c.blue() * (100 - percent) / 100.0)));
}

struct Look {
  QRgb fill, border, hover, text;
};

Look look_of(ButtonKind kind) {
  switch (kind) {
    // Light text on the two solid fills: ink on red or green cannot be read.
    case ButtonKind::Primary: return {palette::red, palette::dark_red, qRgb(0xae, 0x4b, 0x50), palette::light};
    case ButtonKind::Secondary: return {palette::green, qRgb(0x4a, 0x5a, 0x45), qRgb(0x73, 0x87, 0x6c), palette::light};
    case ButtonKind::Plain: break;
  }
  return {palette::light, qRgb(0xcf, 0xbc, 0x9f), qRgb(0xfb, 0xee, 0xd6), palette::ink};
}

}  // namespace

QFont serif_font(int pixel_size, bool bold) { return make_font(serif_families(), pixel_size, bold); }
QFont sans_font(int pixel_size, bool bold) { return make_font(sans_families(), pixel_size, bold); }

bool has_cjk_fonts() {
  const QStringList installed = QFontDatabase::families();
  return installed.contains(QStringLiteral("Noto Serif CJK SC")) &&
         installed.contains(QStringLiteral("Noto Sans CJK SC"));
}

namespace {

// The rings of a panel's shadow, fading out from its edge and reaching further below than
// above, so the panel seems to float a little over the window.
void paint_shadow_rings(QPainter& p, QRectF panel, double radius, double spread) {
  const QColor base(QColor::fromRgba(palette::shadow));
  const int rings = 14;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (int i = rings; i >= 1; --i) {
    const double t = double(i) / rings;
    const double grow = spread * t;
    QColor c = base;
    c.setAlphaF(float(base.alphaF() * (1.0 - t) * (1.0 - t) * 0.55));
    p.setBrush(c);
    p.drawRoundedRect(panel.adjusted(-grow, -grow * 0.6, grow, grow * 1.4), radius + grow, radius + grow);
  }
  p.restore();
}

// The shadow of a small panel, drawn once per scale. Every ring's corners curve within the
// same distance of the panel's corners whatever its size, so a panel of any size takes its
// shadow as nine slices of this one: the corners as they are, the edges stretched.
struct ShadowTemplate {
  QPixmap pixmap;
  int margin_left = 0, margin_top = 0, margin_bottom = 0;  // the shadow's reach (right = left)
  int corner_x = 0, corner_top = 0, corner_bottom = 0;     // where the rings' curves end
  int panel_w = 0, panel_h = 0;
};

const ShadowTemplate& shadow_template(double scale) {
  static QHash<int, ShadowTemplate> cache;
  const int key = int(std::lround(scale * 1000));
  auto it = cache.find(key);
  if (it != cache.end()) return *it;
  ShadowTemplate t;
  const int radius = px(PANEL_RADIUS, scale), spread = px(26, scale);
  t.margin_left = spread;
  t.margin_top = int(std::ceil(spread * 0.6));
  t.margin_bottom = int(std::ceil(spread * 1.4));
  t.corner_x = radius;
  t.corner_top = radius + int(std::ceil(spread * 0.4));
  t.corner_bottom = radius;
  t.panel_w = 2 * t.corner_x + 4;
  t.panel_h = t.corner_top + t.corner_bottom + 4;
  QImage image(t.panel_w + 2 * t.margin_left, t.panel_h + t.margin_top + t.margin_bottom,
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  paint_shadow_rings(p, QRectF(t.margin_left, t.margin_top, t.panel_w, t.panel_h), radius, spread);
  p.end();
  t.pixmap = QPixmap::fromImage(image);
  return *cache.insert(key, t);
}

}  // namespace

void paint_panel_shadow(QPainter& p, QRectF panel, double scale) {
  const ShadowTemplate& t = shadow_template(scale);
  const QRect r = panel.toAlignedRect();
  if (r.width() < t.panel_w || r.height() < t.panel_h) {
    paint_shadow_rings(p, panel, px(PANEL_RADIUS, scale), px(26, scale));
    return;
  }
  // Columns and rows of the template and of the panel: reach, curve, straight, curve, reach.
  const int sx[4] = {0, t.margin_left + t.corner_x, t.margin_left + t.panel_w - t.corner_x,
                     t.pixmap.width()};
  const int sy[4] = {0, t.margin_top + t.corner_top, t.margin_top + t.panel_h - t.corner_bottom,
                     t.pixmap.height()};
  const int dx[4] = {r.left() - t.margin_left, r.left() + t.corner_x, r.right() + 1 - t.corner_x,
                     r.right() + 1 + t.margin_left};
  const int dy[4] = {r.top() - t.margin_top, r.top() + t.corner_top, r.bottom() + 1 - t.corner_bottom,
                     r.bottom() + 1 + t.margin_bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // A stretched piece takes one column or row from the middle of the straight part.
      const int s_left = col == 1 ? (sx[1] + sx[2]) / 2 : sx[col];
      const int s_width = col == 1 ? 1 : sx[col + 1] - sx[col];
      const int s_top = row == 1 ? (sy[1] + sy[2]) / 2 : sy[row];
      const int s_height = row == 1 ? 1 : sy[row + 1] - sy[row];
      p.drawPixmap(QRect(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]), t.pixmap,
                   QRect(s_left, s_top, s_width, s_height));
    }
  }
}

QString scroll_bar_style(double s) {
  return QStringLiteral(
             "QScrollBar:vertical{background:transparent;width:%1px;margin:0;}"
             "QScrollBar::handle:vertical{background:%2;border-radius:%3px;min-height:%4px;}"
             "QScrollBar::handle:vertical:hover{background:%5;}"
             "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
             "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}")
      .arg(px(8, s, 6))
      .arg(css(with_alpha(palette::dark_red, 0.35)))
      .arg(px(4, s, 3))
      .arg(px(40, s))
      .arg(css(with_alpha(palette::dark_red, 0.6)));
}

void style_button(QPushButton* button, ButtonKind kind, ButtonMetrics m, double scale, bool mobile) {
  const Look l = look_of(kind);
  int height = px(m.min_height, scale);
  int font = px(m.font_px, scale, 12);
  if (mobile) {
    height = std::max(height, px(52, scale));
    font = std::max(font, px(17, scale));
  }
  const int radius = px(12, scale, 4);
  const int pad = px(14, scale, 6);
  // The keyboard's ring: gold and a step wider than any other border, never thinner than
  // three pixels. The style's own dotted focus frame inside the label is switched off.
  const int ring = px(3, scale, 3);
  button->setFont(serif_font(font, kind != ButtonKind::Plain));
  button->setMinimumHeight(height);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral(
          "QPushButton{background:%1;color:%4;border:2px solid %2;border-radius:%5px;padding:2px %6px;"
          "outline:none;}"
          "QPushButton:hover{background:%3;}"
          "QPushButton:pressed{background:%7;border-width:3px;}"
          "QPushButton:focus{background:%3;border:%12px solid %8;}"
          "QPushButton:disabled{background:%9;color:%10;border:2px dashed %11;}")
          .arg(css(QColor(l.fill)), css(QColor(l.border)), css(QColor(l.hover)), css(QColor(l.text)))
          .arg(radius)
          .arg(pad)
          .arg(darker(l.fill, 8), css(QColor(palette::gold)), css(QColor(qRgb(0xe8, 0xdd, 0xc9))),
               css(QColor(qRgb(0xa0, 0x93, 0x95))), css(QColor(qRgb(0xc4, 0xb4, 0x9c))))
          .arg(ring));
}

void set_text_colour(QWidget* w, QColor c) {
  QPalette pal = w->palette();
  if (pal.color(QPalette::WindowText) == c && pal.color(QPalette::Text) == c) return;
  pal.setColor(QPalette::WindowText, c);
  pal.setColor(QPalette::Text, c);
  w->setPalette(pal);
}

void set_fill(QWidget* w, QColor c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, c);
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

QString button_text(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString plain_tooltip(const std::string& text) {
  if (text.empty()) return {};
  QString escaped = QString::fromStdString(text).toHtmlEscaped();
  escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return QStringLiteral("<qt>%1</qt>").arg(escaped);
}

QString markup_to_html(std::string_view text, double scale, int line_height_percent) {
  struct Line {
    QString html;
    bool has_text = false;
    bool center = false;
  };
  std::vector<Line> lines(1);
  for (const Span& span : parse_markup(text)) {
    QString open, close;
    QStringList css_props;
    if (span.color) {
      // The parser only lets "#rrggbb" through; still, nothing but a colour goes out.
      const QColor c(QString::fromStdString(*span.color));
      if (c.isValid()) css_props << QStringLiteral("color:%1").arg(c.name());
    }
    if (span.font_size) css_props << QStringLiteral("font-size:%1px").arg(px(*span.font_size, scale));
    if (span.bold) css_props << QStringLiteral("font-weight:bold");
    if (!css_props.isEmpty()) {
      open = QStringLiteral("<span style=\"%1\">").arg(css_props.join(QLatin1Char(';')));
      close = QStringLiteral("</span>");
    }
    const QStringList parts = QString::fromStdString(span.text).split(QLatin1Char('\n'));
    for (qsizetype k = 0; k < parts.size(); ++k) {
      if (k > 0) lines.emplace_back();
      if (parts[k].isEmpty()) continue;
      Line& line = lines.back();
      line.html += open + parts[k].toHtmlEscaped() + close;
      line.has_text = true;
      line.center = line.center || span.center;
    }
  }
  // An empty line has no alignment of its own; it goes with the text after it, so that a
  // block never ends on a line break.
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (lines[i].has_text) continue;
    if (i + 1 < lines.size()) lines[i].center = lines[i + 1].center;
    else if (i > 0) lines[i].center = lines[i - 1].center;
  }
  const QString block_style =
      line_height_percent > 0
          ? QStringLiteral("white-space:pre-wrap;line-height:%1%").arg(line_height_percent)
          : QStringLiteral("white-space:pre-wrap");
  QString html;
  std::size_t i = 0;
  while (i < lines.size()) {
    const bool center = lines[i].center;
    QStringList group;
    while (i < lines.size() && lines[i].center == center) group << lines[i++].html;
    html += QStringLiteral("<div style=\"%1\"%2>%3</div>")
                .arg(block_style, center ? QStringLiteral(" align=\"center\"") : QString(),
                     group.join(QStringLiteral("<br>")));
  }
  return html;
}

}  // namespace greylamp::ui
