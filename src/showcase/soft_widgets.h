#pragma once
// The showcase's widgets, each drawn by hand in the pastel look: buttons in a few tones, the
// grid's item slots, rounded cards, the detail panel's glyph disc and the toast.

#include <QPushButton>
#include <QWidget>

#include "showcase/showcase.h"

namespace greylamp::showcase_ui {

// The focus ring is only drawn while the player uses the keyboard; the window says when.
bool keyboard_focus_shown(const QWidget* w);

class SoftButton : public QPushButton {
 public:
  enum class Tone { Category, Mint, Round, Rose, Open };
  SoftButton(Tone tone, QWidget* parent = nullptr);

  void set_active(bool active);
  bool active() const { return active_; }
  // The model's label as it stands; '&' is not a mnemonic here.
  void set_label(const std::string& text);
  const QString& label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Tone tone_;
  bool active_ = false;
  QString label_;
};

class SlotButton : public QPushButton {
 public:
  explicit SlotButton(QWidget* parent = nullptr);
  void set_slot(const showcase::Slot& slot);
  const showcase::Slot& slot() const { return slot_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  showcase::Slot slot_;
};

// A rounded card in one fill and line.
class Card : public QWidget {
 public:
  Card(QRgb fill, QRgb line, QWidget* parent = nullptr);
  void set_radius(double r) { radius_ = r; }
  void set_shadow(double s) { shadow_ = s; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRgb fill_, line_;
  double radius_ = 18, shadow_ = 0;
};

class GlyphDisc : public QWidget {
 public:
  explicit GlyphDisc(QWidget* parent = nullptr);
  void set_glyph(const QString& glyph, const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString glyph_;
  QColor colour_;
};

// The toast's line; takes no input.
class ToastLine : public QWidget {
 public:
  explicit ToastLine(QWidget* parent = nullptr);
  void set_text(const QString& text);
  const QString& text() const { return text_; }
  // Opacity 0..1 and the share of its rise still to go.
  void set_look(double opacity, double rise);
  double opacity() const { return opacity_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  double opacity_ = 0, rise_ = 0;
};

}  // namespace greylamp::showcase_ui
