#pragma once
// How the program learns that it is to end from outside its window: SIGTERM (a shutdown, or a
// logout that does not close the windows) and SIGHUP (the terminal went away) end it the way
// Exit does, through the event loop, so the settings are saved as at any other end.
//
// The signal handler only writes a byte into a pipe (all a handler may safely do); the event
// loop reads it (QSocketNotifier) and runs the program's own ending. A signal that comes while
// the program is already ending, or saving, only writes another byte that nobody reads, so it
// cannot break into the save.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace app {

// Installs the handlers of SIGTERM and SIGHUP. Call first thing in main, before anything that
// takes time, so that a signal is never met by the default action (which ends the process at
// once, without saving). False, with errno, when the pipe or a handler cannot be set up.
bool CatchTerminationSignals();

// While it lives, runs `onSignal` on the event loop when one of the signals came (since
// CatchTerminationSignals, also before this existed). Create it after the QApplication.
class TerminationWatcher : public QObject {
 public:
  explicit TerminationWatcher(std::function<void()> onSignal);
  ~TerminationWatcher() override;
  TerminationWatcher(const TerminationWatcher&) = delete;
  TerminationWatcher& operator=(const TerminationWatcher&) = delete;

 private:
  std::function<void()> onSignal_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace app
