#pragma once
// The one place for the look of the window: the game's named palette, its fonts, the
// three button looks and the conversion of the game's markup into Qt rich text.
// Sizes are given in the 1280×720 base and multiplied by the window's scale.

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

#include "paper_button.h"
#include "screens/markup.h"

class QPainter;
class QRectF;
class QWidget;

namespace greylamp::ui {

namespace palette {
inline constexpr QRgb ink = qRgb(0x34, 0x2d, 0x35);
inline constexpr QRgb muted = qRgb(0x79, 0x6b, 0x70);
inline constexpr QRgb paper = qRgb(0xf4, 0xea, 0xd7);
inline constexpr QRgb light = qRgb(0xff, 0xf9, 0xeb);
inline constexpr QRgb red = qRgb(0x9d, 0x3e, 0x43);
inline constexpr QRgb dark_red = qRgb(0x6c, 0x25, 0x2c);
inline constexpr QRgb green = qRgb(0x65, 0x78, 0x5f);
inline constexpr QRgb gold = qRgb(0xc6, 0x9a, 0x4b);
inline constexpr QRgb night = qRgb(0x17, 0x18, 0x22);
inline constexpr QRgb shadow = qRgba(0x1a, 0x0e, 0x1e, 102);  // black-purple, 40%
}  // namespace palette

// A palette colour at the given opacity (0..1).
QColor with_alpha(QRgb rgb, double alpha);
// "#rrggbb" for style sheets; "rgba(r,g,b,a)" when it is translucent.
QString css(QColor c);

// The window's scale against the 1280×720 base: the layout shrinks and grows with it.
double scale_for(QSize size);
// A base-size length at the given scale, never below `floor`.
int px(double base, double scale, int floor = 1);

// The player's text size, in percent of the design's (100, 115 or 130): every font made
// below and every [font_size] of the markup is that much larger, so one setting reaches
// every layer. The window sets it when the settings change and has its layers restyle.
void set_text_scale(int percent);
int text_scale();
// A text's pixel size (already at the window's scale) at the player's text size.
int text_px(int pixel_size);

// Noto Serif CJK SC for headings and body, Noto Sans CJK SC for small interface text;
// the lists continue with other CJK faces so a machine without Noto still shows Chinese.
QFont serif_font(int pixel_size, bool bold = false);
QFont sans_font(int pixel_size, bool bold = false);
// True when the preferred faces are installed (else Qt falls back per glyph).
bool has_cjk_fonts();
// Opens every face and size the widgets under `root` are set in and draws the figures in
// each once, so that the first paint of a screen built long before (the day, under the
// chapter's first page) draws only its own words.
void warm_fonts(const QWidget* root);

// Corner radius of cards and panels, in base units.
inline constexpr int PANEL_RADIUS = 18;
// The soft shadow a panel casts on the layer beneath it; painted by that layer.
void paint_panel_shadow(QPainter& painter, QRectF panel, double scale);

// A rounded box filling a widget of `size`: its fill, and an edge of `edge_width` drawn just
// inside its bounds with corners of `radius` (dashed, or not at all when transparent).
struct BoxLook {
  QRgb fill;
  QRgb edge;
  double edge_width;
  double radius;
  bool dashed = false;
  bool operator==(const BoxLook&) const = default;
};
// Copies the rows `source` (device pixels) of `image` to `at` (in the painter's units, at
// the image's pixel ratio) a few dozen rows at a time: Qt hands a taller copy to its thread
// pool, whose waking costs more here than the copy.
void copy_rows(QPainter& painter, QPointF at, const QImage& image, QRect source);
void copy_rows(QPainter& painter, QPointF at, const QPixmap& picture, QRect source);
// A fill of `area` (the painter's units), a few dozen rows at a time for the same reason.
void fill_rows(QPainter& painter, const QRect& area, const QColor& colour);

// Paints the box at the painter's origin from a picture kept for the boxes of the sizes and
// looks painted lately (a row of buttons, the header's cards): the box is worked out once,
// not for every button of a screen on every paint.
void paint_box(QPainter& painter, QSize size, qreal dpr, const BoxLook& look);
// Thin scroll bars in the palette, for rich-text areas on paper.
QString scroll_bar_style(double scale);

// Chosen: the tab on show among tabs that can still be pressed, in a chosen tab's dark red.
enum class ButtonKind { Primary, Secondary, Plain, Chosen };

struct ButtonMetrics {
  int min_height = 40;  // base units
  int font_px = 17;     // base units
};

// Font, height, fill, border and text of one kind on a button (see paper_button.h for its
// hover, pressed, focused and disabled looks); `extra` carries the alignment and the
// chosen look. On phones no button is lower than 52 or set below 17 pixels.
void style_button(PaperButton* button, ButtonKind kind, ButtonMetrics metrics, double scale,
                  bool mobile = false, ButtonLook extra = {});

// A widget's text colour, or its flat fill, through its palette: a style sheet for a colour
// alone makes every widget that carries one slow to build and to polish.
void set_text_colour(QWidget* widget, QColor colour);
void set_fill(QWidget* widget, QColor colour);

// Text for QPushButton::setText: '&' would otherwise start a keyboard mnemonic.
QString button_text(const std::string& text);
// A button's label as the player reads it, for buttons that draw their own words.
QString unescaped_label(const QString& button_text);
// A tooltip that is shown as the plain text it is, never as markup.
QString plain_tooltip(const std::string& text);

// The game's markup as Qt rich text. Every character of text is escaped, so a name read
// from a file is shown as it is and can never become markup; line breaks are kept, and
// [center] lines become centred blocks. [font_size=N] is in base pixels; a line height
// in percent (0: the font's own) spaces the lines of every block. With `blank_line_px` at
// zero or more, an empty line is no line of text but that much space between two blocks.
QString markup_to_html(std::string_view text, double scale = 1.0, int line_height_percent = 0,
                       int blank_line_px = -1);

// The lines of a marked-up text: each its runs of one style (none holding a line break, none
// empty) and whether it is centred. An empty line goes with the text after it (at the end,
// with the one before), so that a block never ends on a line break.
struct MarkupLine {
  std::vector<greylamp::Span> runs;
  bool center = false;
};
std::vector<MarkupLine> markup_lines(std::string_view text);
// A tag's colour, if it is one: the parser lets only "#rrggbb" through, and still nothing
// but a valid colour is taken.
std::optional<QColor> tag_colour(const greylamp::Span& span);

}  // namespace greylamp::ui
