#pragma once
// What a screen reader is told. Qt names its own buttons, labels and texts from what they
// show; a widget this window paints itself is told here what it is (a line of text, a
// picture). Names are set where the model changes, never on a frame: each change is an
// event sent to the reader.

#include <QAccessible>
#include <QString>

class QWidget;

namespace greylamp::ui {

// From now on the widget is announced as this role. Set where the widget is made, before
// anything asks after it: a reader's view of a widget is made once and kept.
void set_accessible_role(QWidget* widget, QAccessible::Role role);

// The name and the description a reader announces, each set only when it changes; an
// empty description leaves the reader the tooltip.
void set_accessible_text(QWidget* widget, const QString& name, const QString& description = {});

// A label as it is read out: its lines as one, parted by commas.
QString spoken(const QString& label);

// "小 满" → "小满": the spaces that spread a name or a heading on the paper are not read.
QString unspaced(const QString& text);

}  // namespace greylamp::ui
