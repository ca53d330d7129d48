// A timer that fires every interval while it is enabled, and
// enabling a timer that is already enabled leaves it running (it is not restarted, so it
// fires one interval after it was first enabled). QTimer::start() would restart it.
//
// No timer fires while a command waits: while a TimersHeld lives (the command waits for work
// running beside the window) or while a modal window is open (the command waits for the
// user's answer in a dialog or a message box of its own). A timer that falls due meanwhile
// fires once, after the last hold has ended and the last modal window has closed, when the
// event loop runs again, unless it was disabled in between. So nothing a timer starts can
// run inside that command. Modeless windows hold nothing. A timer made to fire while held
// (one that runs no command, such as the end of the splash) is never held.
#pragma once

#include <QObject>
#include <QTimer>

class Timer : public QObject {
  Q_OBJECT

 public:
  enum class WhileHeld { Wait, Fire };

  explicit Timer(int intervalMs, QObject* parent = nullptr, WhileHeld whileHeld = WhileHeld::Wait);
  ~Timer() override;

  // Enabling a running timer changes nothing; disabling stops it (and forgets a held tick).
  void SetEnabled(bool enabled);
  bool Enabled() const { return timer_.isActive(); }
  int Interval() const { return timer_.interval(); }

 signals:
  void Fired();

 private:
  friend class TimersHeld;
  friend class HeldTicksRelease;
  void Tick();
  void Forget();
  static void FireHeldTicks();
  static void FireHeldTicksSoon();

  QTimer timer_;
  const WhileHeld whileHeld_;
  bool held_ = false;  // fell due while timers were held
};

// Holds every Timer while it lives; holds nest.
class TimersHeld {
 public:
  TimersHeld();
  ~TimersHeld();
  TimersHeld(const TimersHeld&) = delete;
  TimersHeld& operator=(const TimersHeld&) = delete;
};
