#include "timer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <algorithm>
#include <vector>

namespace {

int holds = 0;
std::vector<Timer*>& HeldTicks() {  // in the order they fell due
  static std::vector<Timer*> ticks;
  return ticks;
}

bool ModalWindowOpen() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
         QGuiApplication::modalWindow() != nullptr;
}

bool TimersAreHeld() { return holds > 0 || ModalWindowOpen(); }

}  // namespace

// Watches the application for windows being hidden while ticks are held: the last modal
// window closing lets them fire.
class HeldTicksRelease : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && !HeldTicks().empty()) Timer::FireHeldTicksSoon();
    return QObject::eventFilter(watched, event);
  }
};

namespace {

// Installed on the application once a tick is held.
void WatchModalWindowsClose() {
  static QObject* watchingApp = nullptr;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || watchingApp == app) return;
  watchingApp = app;
  app->installEventFilter(new HeldTicksRelease(app));  // deleted with the application
}

bool fireQueued = false;

}  // namespace

Timer::Timer(int intervalMs, QObject* parent, WhileHeld whileHeld) : QObject(parent), whileHeld_(whileHeld) {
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
  if (whileHeld_ == WhileHeld::Wait && TimersAreHeld()) {
    WatchModalWindowsClose();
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
  while (!TimersAreHeld() && !ticks.empty()) {
    Timer* timer = ticks.front();  // still enabled: disabling forgets a held tick
    timer->Forget();
    emit timer->Fired();
  }
}

void Timer::FireHeldTicksSoon() {
  // The held ticks fire when the event loop runs next: after the command that held them has
  // returned, or in a message box it shows (where they stay held).
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || fireQueued) return;
  fireQueued = true;
  QMetaObject::invokeMethod(
      app,
      [] {
        fireQueued = false;
        FireHeldTicks();
      },
      Qt::QueuedConnection);
}

TimersHeld::TimersHeld() { ++holds; }

TimersHeld::~TimersHeld() {
  if (--holds == 0 && !HeldTicks().empty()) Timer::FireHeldTicksSoon();
}
