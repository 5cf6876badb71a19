#pragma once
// Rich text that types out. The whole text is laid out once and only its first n visible
// characters are painted, so a frame that shows a few more characters repaints only the
// strip they land in, and no word jumps to the next line as the line fills up.

#include <QString>
#include <QTextBrowser>
#include <string>

namespace greylamp::ui {

class TypewriterText : public QTextBrowser {
 public:
  explicit TypewriterText(QWidget* parent);

  // The game's marked-up text, converted at this scale and line height (as for
  // markup_to_html). Setting the same text again keeps the layout and what is revealed.
  void set_markup(const std::string& markup, double scale, int line_height_percent);
  // Shows the first n visible characters (all for anything past the end).
  void reveal(std::size_t visible_chars);
  // The characters shown, as plain text.
  QString shown_text() const;
  // Keeps the newest line in view as it types.
  void follow_revealed();
  // The whole text drawn at this opacity (a page fading in); cheaper than an effect, which
  // would draw the text twice on every frame of the fade.
  void set_opacity(double opacity);
  double opacity() const { return opacity_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int position_of(std::size_t visible_chars) const;
  // The part of the document shown, in document coordinates.
  QRegion revealed_region() const;
  QRect caret_line(int position) const;

  std::string markup_;
  double scale_ = 0.0;
  int line_height_ = 0;
  QString plain_;  // the visible characters, as the document holds them
  std::size_t revealed_chars_ = 0;
  int revealed_pos_ = 0;
  bool whole_ = true;  // the document matches the text character for character
  double opacity_ = 1.0;
};

}  // namespace greylamp::ui
