#pragma once
// A few lines of the game's marked-up text, shown whole at the widget's width: each line
// of the text a paragraph of its own, wrapped where it must, its lines a set share of the
// font's height apart. A label's rich text goes through a whole document (its HTML read,
// laid out again at every width a layout asks after); this lays the lines out once a width.

#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace greylamp::ui {

class MarkupText : public QWidget {
 public:
  explicit MarkupText(QWidget* parent);

  // The text, with sizes in its tags at this scale and lines at this percentage of the
  // font's line height (as markup_to_html has them). Announced by a reader as a label is.
  void set_markup(const std::string& markup, double scale, int line_height_percent);
  QString plain_text() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Paragraph {
    QString text;
    QList<QTextLayout::FormatRange> formats;
    bool center = false;
  };
  // Laid out at this width, unless it is so already; the height it takes.
  int lay_out(int width) const;

  std::vector<Paragraph> paragraphs_;
  int line_height_ = 100;
  mutable std::vector<std::unique_ptr<QTextLayout>> layouts_;
  mutable int laid_width_ = -1;
  mutable int height_ = 0;
};

}  // namespace greylamp::ui
