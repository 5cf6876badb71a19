/*
 * Matches widgets to model buttons by position: sync trims or grows the row at its end, keeps a
 * copy of the list, and has show_button refresh every widget from it.
 */
#include "button_group.h"

#include "accessible.h"
#include "style.h"

namespace greylamp::ui {

void show_button(PaperButton* w, const greylamp::Button& b) {
  const QString text = button_text(b.text);
  if (w->text() != text) {
    w->setText(text);
    set_accessible_text(w, spoken(QString::fromStdString(b.text)));
  }
  w->setEnabled(b.enabled);
  w->setToolTip(plain_tooltip(b.tooltip));
}

bool ButtonGroup::sync(const std::vector<greylamp::Button>& buttons) {
  bool changed = false;
  while (widgets_.size() > buttons.size()) {
    delete widgets_.back();
    widgets_.pop_back();
    changed = true;
  }
  while (widgets_.size() < buttons.size()) {
    const std::size_t i = widgets_.size();
    PaperButton* w = make_(i);
    w->setFocusPolicy(Qt::TabFocus);
    // The handler holds an index, so a reused widget presses whatever the last sync stored there.
    // It also holds this: the group must not move while its widgets live.
    QObject::connect(w, &QPushButton::clicked, w, [this, i] {
      if (i < buttons_.size()) press_(buttons_[i]);
    });
    widgets_.push_back(w);
    changed = true;
  }
  buttons_ = buttons;
  for (std::size_t i = 0; i < buttons.size(); ++i) show_button(widgets_[i], buttons[i]);
  return changed;
}

}  // namespace greylamp::ui
