#include "spin_edit.h"

#include <QFontMetrics>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

namespace {

// A spin edit wide enough for about `chars` characters, whatever its range (an unbounded
// range would otherwise make it as wide as its longest possible number).
QSize EditSize(const QAbstractSpinBox* box, int chars) {
  QFontMetrics fm(box->font());
  int w = fm.horizontalAdvance(QString(chars, QLatin1Char('9'))) + 4;
  int h = fm.height() + 4;
  QStyleOptionSpinBox opt;
  opt.initFrom(box);
  opt.buttonSymbols = box->buttonSymbols();
  opt.frame = box->hasFrame();
  opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp |
                    QStyle::SC_SpinBoxDown;
  return box->style()->sizeFromContents(QStyle::CT_SpinBox, &opt, QSize(w, h), box);
}

// A number as typed so far: an optional sign, digits and, where `decimals` allows, a point
// with at most that many digits after it. A sign or a point alone begins one.
bool NumberBeingTyped(const QString& text, int decimals) {
  const QRegularExpression number(decimals > 0 ? QStringLiteral("^[+-]?[0-9]*(\\.[0-9]{0,%1})?$").arg(decimals)
                                               : QStringLiteral("^[+-]?[0-9]*$"));
  return number.match(text).hasMatch();
}

// A number typed to the end: one that has a digit.
bool TypedNumber(const QString& text, int decimals) {
  return NumberBeingTyped(text, decimals) && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Ends the typing in `box` as Enter does: the text is taken, completed or limited to the
// range, and shown as the value it gives (a change is reported as any other).
void TakeTypedText(const QAbstractSpinBox* box) { const_cast<QAbstractSpinBox*>(box)->interpretText(); }

}  // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : SpinEdit(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), parent) {}

SpinEdit::SpinEdit(int step, int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
  setLocale(QLocale::c());
  setRange(minimum, maximum);
  setSingleStep(step);
}

bool SpinEdit::ShowsNumber() const { return TypedNumber(cleanText().trimmed(), 0); }

int SpinEdit::Value() const {
  TakeTypedText(this);
  return value();
}

// Qt refuses a keystroke that takes the number past the range; here it is taken, and the
// end of the typing limits it.
QValidator::State SpinEdit::validate(QString& text, int& pos) const {
  const QValidator::State state = QSpinBox::validate(text, pos);
  if (state == QValidator::Invalid && NumberBeingTyped(text.trimmed(), 0)) return QValidator::Intermediate;
  return state;
}

void SpinEdit::fixup(QString& text) const {
  const QString typed = text.trimmed();
  if (TypedNumber(typed, 0)) {
    bool ok = false;
    const long long v = typed.toLongLong(&ok);
    // Only a number too long for 64 bits fails to convert: it lies beyond the range on its side.
    const long long limited = ok ? std::clamp<long long>(v, minimum(), maximum()) : typed.startsWith('-') ? minimum() : maximum();
    text = textFromValue(static_cast<int>(limited));
    return;
  }
  QSpinBox::fixup(text);
}

QSize SpinEdit::sizeHint() const { return EditSize(this, 7); }
QSize SpinEdit::minimumSizeHint() const { return EditSize(this, 4); }

FloatSpinEdit::FloatSpinEdit(int decimals, double step, QWidget* parent)
    : FloatSpinEdit(decimals, step, -Unbounded, Unbounded, parent) {}

FloatSpinEdit::FloatSpinEdit(int decimals, double step, double minimum, double maximum, QWidget* parent)
    : QDoubleSpinBox(parent) {
  setLocale(QLocale::c());
  setDecimals(decimals);
  setRange(minimum, maximum);
  setSingleStep(step);
}

void FloatSpinEdit::SetValue(double value) {
  const double held = QString::number(std::clamp(value, minimum(), maximum()), 'f', decimals()).toDouble();
  if (held != this->value()) setValue(value);
}

double FloatSpinEdit::Value() const {
  TakeTypedText(this);
  return value();
}

QValidator::State FloatSpinEdit::validate(QString& text, int& pos) const {
  const QValidator::State state = QDoubleSpinBox::validate(text, pos);
  if (state == QValidator::Invalid && NumberBeingTyped(text.trimmed(), decimals())) return QValidator::Intermediate;
  return state;
}

void FloatSpinEdit::fixup(QString& text) const {
  const QString typed = text.trimmed();
  if (TypedNumber(typed, decimals())) {
    bool ok = false;
    const double v = QLocale::c().toDouble(typed, &ok);
    // Only a number too long for a double fails to convert: it lies beyond the range on its side.
    text = textFromValue(ok ? std::clamp(v, minimum(), maximum()) : typed.startsWith('-') ? minimum() : maximum());
    return;
  }
  QDoubleSpinBox::fixup(text);
}

QSize FloatSpinEdit::sizeHint() const { return EditSize(this, 8); }
QSize FloatSpinEdit::minimumSizeHint() const { return EditSize(this, 5); }
