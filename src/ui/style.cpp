#include "style.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstring>
#include <vector>

#include "qt_platform.h"
#include "screens/markup.h"
#include "textures.h"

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

// The game's own cuts of the two regular faces (scripts/subset-fonts). Put ahead of the
// full face, a cut gives every character the game's texts use from a file of a few hundred
// kilobytes instead of the 20 MB collection; any other character still comes from the full
// face, next in the list. Without the file, the list is as it was. Both are registered at
// the first font asked for: a face added later would make Qt drop every font it has loaded.
struct Cuts {
  bool serif = false, sans = false;
};

const Cuts& cuts() {
  static const Cuts cuts = [] {
    Cuts c;
    if (!qGuiApp) return c;
    const QString dir = QtPlatform::find_asset_dir() + QStringLiteral("/fonts/");
    const auto add = [&dir](const char* file) {
      const QString path = dir + QLatin1String(file);
      return QFileInfo::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
    };
    c.serif = add("greylamp-serif.otf");
    c.sans = add("greylamp-sans.otf");
    return c;
  }();
  return cuts;
}

// The game's cut of a face first, for the regular face when the cut was found; then the full
// faces, then the generic family.
QStringList families_with_cut(bool cut, bool regular_face, const char* cut_family,
                              std::initializer_list<const char*> full) {
  QStringList families;
  if (cut && regular_face) families << QLatin1String(cut_family);
  for (const char* family : full) families << QLatin1String(family);
  return families;
}

QStringList serif_families(bool regular_face) {
  return families_with_cut(cuts().serif, regular_face, "Greylamp Serif",
                           {"Noto Serif CJK SC", "Source Han Serif SC", "Noto Serif SC", "Noto Sans CJK SC",
                            "WenQuanYi Zen Hei", "serif"});
}

QStringList sans_families(bool regular_face) {
  return families_with_cut(cuts().sans, regular_face, "Greylamp Sans",
                           {"Noto Sans CJK SC", "Source Han Sans SC", "Noto Sans SC", "WenQuanYi Micro Hei",
                            "Noto Serif CJK SC", "sans-serif"});
}

// From this size up Qt draws glyphs as outlines, which it does not embolden.
constexpr int OUTLINED_PX = 64;

// Bold is drawn from the regular face (Qt emboldens it), so start-up opens one face per
// family. Qt draws glyphs of 64 device pixels and more as outlines and does not embolden
// those: large bold text takes the bold face, which the game does not cut.
bool takes_bold_face(int pixel_size, bool bold) {
  const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  return bold && pixel_size * dpr >= OUTLINED_PX;
}

QFont make_font(const QStringList& families, int pixel_size, bool bold) {
  QFont f;
  f.setFamilies(families);
  f.setPixelSize(std::max(1, pixel_size));
  // (Always named: a font that names no style takes its parent's, the regular one.)
  const bool bold_face = takes_bold_face(pixel_size, bold);
  f.setStyleName(bold_face ? QStringLiteral("Bold") : QStringLiteral("Regular"));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

struct Look {
  QRgb fill, border, hover, text;
};

Look look_of(ButtonKind kind) {
  switch (kind) {
    // Light text on the two solid fills: ink on red or green cannot be read.
    case ButtonKind::Primary: return {palette::red, palette::dark_red, qRgb(0xae, 0x4b, 0x50), palette::light};
    case ButtonKind::Secondary: return {palette::green, qRgb(0x4a, 0x5a, 0x45), qRgb(0x73, 0x87, 0x6c), palette::light};
    case ButtonKind::Chosen: return {palette::dark_red, qRgb(0x55, 0x1c, 0x22), qRgb(0x7b, 0x2e, 0x35), palette::light};
    case ButtonKind::Plain: break;
  }
  return {palette::light, qRgb(0xcf, 0xbc, 0x9f), qRgb(0xfb, 0xee, 0xd6), palette::ink};
}

}  // namespace

namespace {
int text_scale_percent = 100;
}  // namespace

void set_text_scale(int percent) { text_scale_percent = std::clamp(percent, 50, 200); }
int text_scale() { return text_scale_percent; }
int text_px(int pixel_size) {
  return text_scale_percent == 100 ? pixel_size : int(std::lround(pixel_size * text_scale_percent / 100.0));
}

QFont serif_font(int pixel_size, bool bold) {
  pixel_size = text_px(pixel_size);
  return make_font(serif_families(!takes_bold_face(pixel_size, bold)), pixel_size, bold);
}
QFont sans_font(int pixel_size, bool bold) {
  pixel_size = text_px(pixel_size);
  return make_font(sans_families(!takes_bold_face(pixel_size, bold)), pixel_size, bold);
}

void warm_fonts(const QWidget* root) {
  // Opaque, as a window's backing store is, so the glyphs are kept in the same form.
  static QImage scratch(64, 48, QImage::Format_RGB32);
  QSet<QString> seen;
  QPainter p(&scratch);
  p.setRenderHint(QPainter::TextAntialiasing);
  for (const QWidget* w : root->findChildren<QWidget*>()) {
    const QFont f = w->font();
    if (seen.contains(f.key())) continue;
    seen.insert(f.key());
    p.setFont(f);
    p.drawText(QPointF(0, 40), QStringLiteral("0123456789/"));
  }
}

bool has_cjk_fonts() {
  const QStringList installed = QFontDatabase::families();
  return installed.contains(QStringLiteral("Noto Serif CJK SC")) &&
         installed.contains(QStringLiteral("Noto Sans CJK SC"));
}

namespace {
// A box as kept: its top and bottom rows, with the corners, and between them one row that
// stands for all the rows of the straight sides (a dashed edge is kept whole).
struct KeptBox {
  QSize size;
  qreal dpr;
  BoxLook look;
  QImage picture;
  int band = 0;  // rows kept above and below the middle row; 0 when kept whole
};

KeptBox make_box(QSize size, qreal dpr, const BoxLook& look) {
  QImage image((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double half = look.edge_width / 2.0;
    const QRectF frame = QRectF(QPointF(), QSizeF(size)).adjusted(half, half, -half, -half);
    QPen pen(QColor::fromRgba(look.edge), look.edge_width);
    if (look.dashed) pen.setStyle(Qt::DashLine);
    p.setPen(qAlpha(look.edge) ? pen : QPen(Qt::NoPen));
    p.setBrush(QColor::fromRgba(look.fill));
    p.drawRoundedRect(frame, look.radius, look.radius);
  }
  const int band = int(std::ceil((look.radius + look.edge_width) * dpr)) + 2;
  if (look.dashed || image.height() <= 2 * band + 1) return {size, dpr, look, image, 0};
  QImage kept(image.width(), 2 * band + 1, image.format());
  const auto copy_rows = [&](int from, int to, int count) {
    for (int i = 0; i < count; ++i)
      std::memcpy(kept.scanLine(to + i), image.constScanLine(from + i), std::size_t(image.bytesPerLine()));
  };
  copy_rows(0, 0, band + 1);
  copy_rows(image.height() - band, band + 1, band);
  kept.setDevicePixelRatio(dpr);
  return {size, dpr, look, kept, band};
}
}  // namespace

void paint_box(QPainter& painter, QSize size, qreal dpr, const BoxLook& look) {
  constexpr std::size_t KEPT = 24;  // every button and card of a screen and the window over it
  static std::vector<KeptBox> kept;  // newest last
  auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptBox& k) {
    return k.size == size && k.dpr == dpr && k.look == look;
  });
  if (it == kept.end()) {
    if (kept.size() >= KEPT) kept.erase(kept.begin());
    kept.push_back(make_box(size, dpr, look));
    it = kept.end() - 1;
  } else if (it != kept.end() - 1) {
    std::rotate(it, it + 1, kept.end());
    it = kept.end() - 1;
  }
  const QImage& picture = it->picture;
  const int w = picture.width();
  if (it->band == 0) {
    copy_rows(painter, QPointF(), picture, picture.rect());
    return;
  }
  const int b = it->band, h = int(std::lround(size.height() * dpr));
  copy_rows(painter, QPointF(), picture, QRect(0, 0, w, b));
  // The middle row, repeated down the straight sides, each copy of it exact.
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (int y = b; y < h - b; y += 64) {
    const int n = std::min(64, h - b - y);
    painter.drawImage(QRectF(0, y / dpr, w / dpr, n / dpr), picture, QRectF(0, b, w, 1));
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  copy_rows(painter, QPointF(0, (h - b) / dpr), picture, QRect(0, b + 1, w, b));
}

namespace {
constexpr int ROWS = 64;  // Qt shares out a blend of 96 rows or more among its threads

template <class Picture, class Draw>
void in_rows(QPointF at, const Picture& picture, QRect source, Draw draw) {
  const qreal dpr = picture.devicePixelRatio();
  source &= picture.rect();
  for (int y = source.top(); y <= source.bottom(); y += ROWS) {
    const QRect rows(source.left(), y, source.width(), std::min(ROWS, source.bottom() + 1 - y));
    draw(QRectF(at.x(), at.y() + (y - source.top()) / dpr, rows.width() / dpr, rows.height() / dpr), rows);
  }
}
}  // namespace

void copy_rows(QPainter& painter, QPointF at, const QImage& image, QRect source) {
  in_rows(at, image, source, [&](const QRectF& to, const QRect& rows) { painter.drawImage(to, image, rows); });
}

void copy_rows(QPainter& painter, QPointF at, const QPixmap& picture, QRect source) {
  in_rows(at, picture, source, [&](const QRectF& to, const QRect& rows) { painter.drawPixmap(to, picture, rows); });
}

void fill_rows(QPainter& painter, const QRect& area, const QColor& colour) {
  for (int y = area.top(); y <= area.bottom(); y += ROWS)
    painter.fillRect(QRect(area.left(), y, area.width(), std::min(ROWS, area.bottom() + 1 - y)), colour);
}

void paint_panel_shadow(QPainter& p, QRectF panel, double scale) {
  if (p.opacity() <= 0.0) return;  // a panel not yet faded in casts none
  const ShadowTemplate& t = shadow_template(scale);
  const QRect r = panel.toAlignedRect();
  if (r.width() < t.panel_w || r.height() < t.panel_h) {
    paint_shadow_rings(p, panel, px(PANEL_RADIUS, scale), px(26, scale));
    return;
  }
  // Columns and rows of the template and of the panel: reach, curve, straight, curve, reach.
  const int sx[4] = {0, t.margin_left + t.corner_x, t.margin_left + t.panel_w - t.corner_x,
                     t.image.width()};
  const int sy[4] = {0, t.margin_top + t.corner_top, t.margin_top + t.panel_h - t.corner_bottom,
                     t.image.height()};
  const int dx[4] = {r.left() - t.margin_left, r.left() + t.corner_x, r.right() + 1 - t.corner_x,
                     r.right() + 1 + t.margin_left};
  const int dy[4] = {r.top() - t.margin_top, r.top() + t.corner_top, r.bottom() + 1 - t.corner_bottom,
                     r.bottom() + 1 + t.margin_bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Under the panel itself, which hides it unless it is fading in. The shadow is even
      // there: a fill, not one pixel stretched.
      if (row == 1 && col == 1) {
        if (p.opacity() < 1.0)
          p.fillRect(QRect(dx[1], dy[1], dx[2] - dx[1], dy[2] - dy[1]),
                     t.image.pixelColor((sx[1] + sx[2]) / 2, (sy[1] + sy[2]) / 2));
        continue;
      }
      if (col == 1) {  // the top or bottom side, strip after strip
        const QImage& side = row == 0 ? t.top : t.bottom;
        for (int x = dx[1]; x < dx[2]; x += side.width())
          copy_rows(p, QPointF(x, dy[row]), side, QRect(0, 0, std::min(side.width(), dx[2] - x), side.height()));
      } else if (row == 1) {  // the left or right side
        const QImage& side = col == 0 ? t.left : t.right;
        for (int y = dy[1]; y < dy[2]; y += side.height())
          copy_rows(p, QPointF(dx[col], y), side, QRect(0, 0, side.width(), std::min(side.height(), dy[2] - y)));
      } else {  // a corner as it is
        copy_rows(p, QPointF(dx[col], dy[row]), t.image,
                  QRect(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]));
      }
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

void style_button(PaperButton* button, ButtonKind kind, ButtonMetrics m, double scale, bool mobile,
                  ButtonLook extra) {
  const Look l = look_of(kind);
  int height = px(m.min_height, scale);
  int font = px(m.font_px, scale, 12);
  if (mobile) {
    height = std::max(height, px(52, scale));
    font = std::max(font, px(17, scale));
  }
  button->setFont(serif_font(font, kind != ButtonKind::Plain));
  button->setMinimumHeight(height);
  extra.fill = l.fill;
  extra.border = l.border;
  extra.hover = l.hover;
  extra.text = l.text;
  extra.radius = px(12, scale, 4);
  extra.pad = px(14, scale, 6);
  // The keyboard's ring: gold and a step wider than any other border, never thinner than
  // three pixels.
  extra.ring = px(3, scale, 3);
  button->set_look(extra);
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

QString unescaped_label(const QString& text) { return QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")); }

QString plain_tooltip(const std::string& text) {
  if (text.empty()) return {};
  QString escaped = QString::fromStdString(text).toHtmlEscaped();
  escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return QStringLiteral("<qt>%1</qt>").arg(escaped);
}

std::vector<MarkupLine> markup_lines(std::string_view text) {
  std::vector<MarkupLine> lines(1);
  for (const Span& span : parse_markup(text)) {
    std::size_t from = 0;
    for (;;) {
      const std::size_t cut = span.text.find('\n', from);
      const std::size_t end = cut == std::string::npos ? span.text.size() : cut;
      if (end > from) {
        Span run = span;
        run.text = span.text.substr(from, end - from);
        lines.back().runs.push_back(std::move(run));
        lines.back().center = lines.back().center || span.center;
      }
      if (cut == std::string::npos) break;
      lines.emplace_back();
      from = cut + 1;
    }
  }
  for (std::size_t i = lines.size(); i-- > 0;) {
    if (!lines[i].runs.empty()) continue;
    if (i + 1 < lines.size()) lines[i].center = lines[i + 1].center;
    else if (i > 0) lines[i].center = lines[i - 1].center;
  }
  return lines;
}

std::optional<QColor> tag_colour(const Span& span) {
  if (!span.color) return std::nullopt;
  const QColor c(QString::fromStdString(*span.color));
  return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

QString markup_to_html(std::string_view text, double scale, int line_height_percent, int blank_line_px) {
  const std::vector<MarkupLine> lines = markup_lines(text);
  const auto line_html = [scale](const MarkupLine& line) {
    QString html;
    for (const Span& run : line.runs) {
      QStringList css_props;
      if (const auto c = tag_colour(run)) css_props << QStringLiteral("color:%1").arg(c->name());
      if (run.font_size) css_props << QStringLiteral("font-size:%1px").arg(text_px(px(*run.font_size, scale)));
      if (run.bold) css_props << QStringLiteral("font-weight:bold");
      const QString escaped = QString::fromStdString(run.text).toHtmlEscaped();
      html += css_props.isEmpty() ? escaped
                                  : QStringLiteral("<span style=\"%1\">%2</span>").arg(css_props.join(QLatin1Char(';')), escaped);
    }
    return html;
  };
  const QString block_style =
      line_height_percent > 0
          ? QStringLiteral("white-space:pre-wrap;line-height:%1%").arg(line_height_percent)
          : QStringLiteral("white-space:pre-wrap");
  const bool gaps = blank_line_px >= 0;
  QString html;
  std::size_t i = 0;
  int gap_above = 0;
  while (i < lines.size()) {
    if (gaps && lines[i].runs.empty()) {
      gap_above += blank_line_px;
      ++i;
      continue;
    }
    const bool center = lines[i].center;
    QStringList group;
    while (i < lines.size() && lines[i].center == center && !(gaps && lines[i].runs.empty()))
      group << line_html(lines[i++]);
    const QString style =
        gap_above > 0 ? block_style + QStringLiteral(";margin-top:%1px").arg(gap_above) : block_style;
    html += QStringLiteral("<div style=\"%1\"%2>%3</div>")
                .arg(style, center ? QStringLiteral(" align=\"center\"") : QString(),
                     group.join(QStringLiteral("<br>")));
    gap_above = 0;
  }
  return html;
}

}  // namespace greylamp::ui
