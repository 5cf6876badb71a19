#pragma once
// The showcase's own soft pastel look: its palette, its fonts and the rounded shapes it
// is drawn from. Nothing here is the game's paper style. Sizes are in the 1280×720 base
// and multiplied by the window's scale.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace greylamp::showcase_ui {

namespace tint {
inline constexpr QRgb sky_top = qRgb(0xfd, 0xee, 0xf3);
inline constexpr QRgb sky_bottom = qRgb(0xe9, 0xf2, 0xfb);
inline constexpr QRgb card = qRgb(0xff, 0xfb, 0xfc);
inline constexpr QRgb card_line = qRgb(0xf6, 0xdc, 0xe5);
inline constexpr QRgb sidebar = qRgb(0xfd, 0xe9, 0xef);
inline constexpr QRgb detail = qRgb(0xf6, 0xf2, 0xfd);
inline constexpr QRgb detail_line = qRgb(0xe4, 0xdc, 0xf6);
inline constexpr QRgb rose = qRgb(0xee, 0x95, 0xae);
inline constexpr QRgb rose_hover = qRgb(0xf3, 0xa7, 0xbc);
inline constexpr QRgb rose_light = qRgb(0xfb, 0xd3, 0xdf);
inline constexpr QRgb rose_deep = qRgb(0xb3, 0x52, 0x76);
inline constexpr QRgb ink = qRgb(0x5e, 0x4b, 0x5a);
inline constexpr QRgb muted = qRgb(0x9e, 0x86, 0x93);
inline constexpr QRgb mint = qRgb(0xd9, 0xf1, 0xe6);
inline constexpr QRgb mint_hover = qRgb(0xc8, 0xea, 0xda);
inline constexpr QRgb mint_deep = qRgb(0x4f, 0x8c, 0x72);
inline constexpr QRgb cream = qRgb(0xff, 0xf3, 0xd9);
inline constexpr QRgb honey = qRgb(0xa8, 0x77, 0x25);
inline constexpr QRgb lilac = qRgb(0xa7, 0x92, 0xe0);  // the keyboard's focus ring
inline constexpr QRgb empty_fill = qRgb(0xfc, 0xf6, 0xf8);
inline constexpr QRgb empty_line = qRgb(0xef, 0xdc, 0xe4);
inline constexpr QRgb white = qRgb(0xff, 0xff, 0xff);
}  // namespace tint

// Glyphs are drawn in their item's colour darkened by this share, so pale tints stay
// readable on the light cards.
inline constexpr double GLYPH_DARKEN = 0.42;
QColor darkened(const QColor& c, double amount);
QColor from_hex(const std::string& hex, QRgb fallback = tint::rose);
QColor with_alpha(QRgb rgb, double alpha);
// `a` moved towards `b` by the share t.
QColor mixed(const QColor& a, const QColor& b, double t);

// The window's scale against the 1280×720 base; up to 4K the layout keeps growing.
double scale_for(QSize size);
int px(double base, double scale, int floor = 1);

// Noto Sans CJK SC, the face the game uses for its interface text, with the same fallbacks.
QFont soft_font(int pixel_size, bool bold = false);

// A rounded card with a soft shadow beneath it.
void paint_card(QPainter& p, const QRectF& r, double radius, QColor fill, QColor line, double scale,
                double shadow = 1.0);
// A disc in the item's light tint with its glyph in the darkened colour.
void paint_glyph_disc(QPainter& p, const QRectF& r, const QString& glyph, const QColor& colour,
                      int glyph_px);
// A small backpack, drawn by hand: the open button's emoji is missing from many machines.
void paint_backpack(QPainter& p, const QRectF& r);

}  // namespace greylamp::showcase_ui
