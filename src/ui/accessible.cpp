#include "accessible.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>
#include <mutex>

namespace greylamp::ui {

namespace {

constexpr char ROLE_PROPERTY[] = "greylamp_accessible_role";

// Consulted before Qt's own for every widget a reader asks after; answers only for those
// given a role here.
QAccessibleInterface* painted_widget(const QString&, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  const QVariant role = object->property(ROLE_PROPERTY);
  if (!role.isValid()) return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
}

}  // namespace

void set_accessible_role(QWidget* widget, QAccessible::Role role) {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(painted_widget); });
  widget->setProperty(ROLE_PROPERTY, int(role));
}

void set_accessible_text(QWidget* widget, const QString& name, const QString& description) {
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
  if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

QString spoken(const QString& label) {
  QStringList lines;
  for (const QString& line : label.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (!line.trimmed().isEmpty()) lines << line.trimmed();
  return lines.join(QStringLiteral("，"));
}

QString unspaced(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A space between two characters of Chinese spreads them; anywhere else it parts words.
    const bool spread = text[i] == QLatin1Char(' ') && i > 0 && i + 1 < text.size() &&
                        text[i - 1].script() == QChar::Script_Han && text[i + 1].script() == QChar::Script_Han;
    if (!spread) out += text[i];
  }
  return out;
}

}  // namespace greylamp::ui
