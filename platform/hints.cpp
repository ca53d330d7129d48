#include "hints.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* HintProperty = "palvorHint";
}

void SetHint(QWidget* widget, const QString& hint, bool showAsToolTip) {
  widget->setProperty(HintProperty, hint);
  if (showAsToolTip) widget->setToolTip(hint);
}

QString Hint(const QWidget* widget) { return widget->property(HintProperty).toString(); }

QString EffectiveHint(const QWidget* widget) {
  // The walk ends at the control's own window: a tool window does not show its owner's hint.
  for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    QString h = Hint(w);
    if (!h.isEmpty()) return h;
  }
  return QString();
}

HintRouter::HintRouter(QObject* parent) : QObject(parent) {}

bool HintRouter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
    if (auto* w = qobject_cast<QWidget*>(watched)) {
      // Entering a control shows its hint; leaving one for its parent (which gets no enter
      // event of its own) shows the parent's. Entering a sibling follows the leave.
      if (event->type() == QEvent::Enter) {
        Update(EffectiveHint(w));
      } else if (!w->isWindow()) {
        Update(EffectiveHint(w->parentWidget()));
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

void HintRouter::Update(const QString& hint) {
  if (hint == current_) return;
  current_ = hint;
  emit HintChanged(hint);
}
