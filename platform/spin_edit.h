// Integer and decimal spin edits. Both report a change (valueChanged)
// whenever the value they show changes, whether the user or the program set it, and nothing
// when set to the value they already show.
//
// A number typed outside the range is taken while it is typed and limited to the range when
// the typing ends (Enter or leaving the edit): 60000 typed into an edit that ends at 49999
// gives 49999, 0.5 typed into one that starts at 1 gives 1, a number too long to convert
// gives the end of the range on its side. What is no number at all brings back the value
// shown before.
//
// Value() is what the program takes: the typing ends there as with Enter, so the value taken
// is the one the edit then shows (value() alone would give the last number typed that was
// inside the range, while the edit still shows what was typed after it).
#pragma once

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <limits>

// Integer spin edit. Without bounds it takes any 32-bit value.
class SpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  explicit SpinEdit(QWidget* parent = nullptr);
  SpinEdit(int step, int minimum, int maximum, QWidget* parent = nullptr);

  // Whether the shown text is a number, inside the range or not; an emptied edit or a lone
  // sign is none.
  bool ShowsNumber() const;
  // The value, after the typed text has been taken as Enter takes it.
  int Value() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;
};

// Floating-point spin edit. It holds its value as the text it shows: a value set is rounded
// to the decimals shown and limited to the range. Without bounds its range is
// +-FloatSpinEdit::Unbounded.
class FloatSpinEdit : public QDoubleSpinBox {
  Q_OBJECT

 public:
  static constexpr double Unbounded = 1e15;

  FloatSpinEdit(int decimals, double step, QWidget* parent = nullptr);
  FloatSpinEdit(int decimals, double step, double minimum, double maximum, QWidget* parent = nullptr);

  // Sets the value as setValue does, except that a value the edit already holds (once rounded
  // to its decimals and limited to its range) leaves it alone: setValue would rewrite the text
  // even then, also while the user is typing it ("12." would become "12.00").
  void SetValue(double value);
  // The value, after the typed text has been taken as Enter takes it.
  double Value() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;
};
