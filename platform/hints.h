// Control hints: every control may carry a hint; the
// application's current hint is the hint of the control under the mouse or, when it has
// none, of its nearest enclosing control that has one. A HintRouter, installed as an event
// filter on the application, follows the mouse and reports each change of that hint.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Sets a control's hint; with `showAsToolTip` it is also the control's tooltip.
void SetHint(QWidget* widget, const QString& hint, bool showAsToolTip = false);
QString Hint(const QWidget* widget);
// The hint of `widget` or of its nearest ancestor within its window that has one; empty when
// none has one.
QString EffectiveHint(const QWidget* widget);

class HintRouter : public QObject {
  Q_OBJECT

 public:
  explicit HintRouter(QObject* parent = nullptr);

  QString CurrentHint() const { return current_; }

 signals:
  // The current hint changed (reported only when it changes).
  void HintChanged(const QString& hint);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Update(const QString& hint);

  QString current_;
};
