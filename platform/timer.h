// A timer that fires every interval while it is enabled, and
// enabling a timer that is already enabled leaves it running (it is not restarted, so it
// fires one interval after it was first enabled). QTimer::start() would restart it.
#pragma once

#include <QObject>
#include <QTimer>

class Timer : public QObject {
  Q_OBJECT

 public:
  explicit Timer(int intervalMs, QObject* parent = nullptr);

  // Enabling a running timer changes nothing; disabling stops it.
  void SetEnabled(bool enabled);
  bool Enabled() const { return timer_.isActive(); }
  int Interval() const { return timer_.interval(); }

 signals:
  void Fired();

 private:
  QTimer timer_;
};
