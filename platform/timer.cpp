#include "timer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <vector>

namespace {

int holds = 0;
std::vector<Timer*>& HeldTicks() {  // in the order they fell due
  static std::vector<Timer*> ticks;
  return ticks;
}

}  // namespace

Timer::Timer(int intervalMs, QObject* parent) : QObject(parent) {
  timer_.setInterval(intervalMs);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &Timer::Tick);
}

Timer::~Timer() { Forget(); }

void Timer::SetEnabled(bool enabled) {
  if (!enabled) {
    timer_.stop();
    Forget();
  } else if (!timer_.isActive()) {
    timer_.start();
  }
}

void Timer::Tick() {
  if (holds > 0) {
    if (!held_) {
      held_ = true;
      HeldTicks().push_back(this);
    }
    return;
  }
  Forget();  // this tick stands for a held one
  emit Fired();
}

void Timer::Forget() {
  if (!held_) return;
  held_ = false;
  std::vector<Timer*>& ticks = HeldTicks();
  ticks.erase(std::find(ticks.begin(), ticks.end(), this));
}

void Timer::FireHeldTicks() {
  // A command fired here may hold the timers again; the ticks left wait for that hold's end.
  std::vector<Timer*>& ticks = HeldTicks();
  while (holds == 0 && !ticks.empty()) {
    Timer* timer = ticks.front();  // still enabled: disabling forgets a held tick
    timer->Forget();
    emit timer->Fired();
  }
}

TimersHeld::TimersHeld() { ++holds; }

TimersHeld::~TimersHeld() {
  if (--holds > 0 || HeldTicks().empty()) return;
  // The held ticks fire when the event loop runs next: after the command that held them has
  // returned, or in a message box it shows.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, [] { Timer::FireHeldTicks(); }, Qt::QueuedConnection);
}
