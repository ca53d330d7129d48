#include "spin_edit.h"

#include <QFontMetrics>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionSpinBox>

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

}  // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : SpinEdit(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), parent) {}

SpinEdit::SpinEdit(int step, int minimum, int maximum, QWidget* parent) : QSpinBox(parent) {
  setLocale(QLocale::c());
  setRange(minimum, maximum);
  setSingleStep(step);
}

std::optional<long long> SpinEdit::TextValue() const {
  bool ok = false;
  long long v = cleanText().trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return v;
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

QSize FloatSpinEdit::sizeHint() const { return EditSize(this, 8); }
QSize FloatSpinEdit::minimumSizeHint() const { return EditSize(this, 5); }
