#pragma once
// Keeps a test from hanging: when the time runs out it notes that it fired, closes whatever
// modal window is open and ends every running event loop with the code 1, so the test goes on
// and fails on `fired` or on the loop's code.
#include <QTimer>

class Watchdog {
 public:
  explicit Watchdog(int milliseconds = 10000);
  bool fired = false;

 private:
  QTimer timer_;
};
