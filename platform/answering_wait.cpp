#include "answering_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <thread>

#include "timer.h"

void RunWhileWindowAnswers(const std::function<void()>& work) {
  if (QCoreApplication::instance() == nullptr) {  // no window to answer for
    work();
    return;
  }
  const TimersHeld held;
  QEventLoop waiting;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Ends the waiting loop once it runs; a quit posted before the loop runs is not lost.
    QMetaObject::invokeMethod(&waiting, [&waiting] { waiting.quit(); }, Qt::QueuedConnection);
  });
  waiting.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  if (failure) std::rethrow_exception(failure);
}
