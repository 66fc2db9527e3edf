#pragma once
// What an operation's step reports to, and asks of, its surroundings: the
// progress gauge, the moments at which the front end may react to the user,
// the skip/abort state, and messages. The batch frame implements it on top of
// its front end; tests implement it with a recorder.

#include "transform/message.h"

namespace trelvik {

// The skip/abort request of the running batch.
enum AbortStateValue : int { kGoOn = 0, kSkipFile = 1, kAbortRun = 2 };

class StepHost {
 public:
  virtual ~StepHost() = default;
  // The gauge of the progress display, 0..100. Called only when it changes.
  virtual void setGauge(int value) = 0;
  // Let the front end process pending user input (the desktop program runs
  // its event loop here). May change the value returned by abortState().
  virtual void processEvents() = 0;
  // AbortState of the run: 0 go on, 1 skip this file, 2 abort the run.
  virtual int abortState() const = 0;
  // Show a message and wait until it is acknowledged.
  virtual void showMessage(const Message& message) = 0;
};

}  // namespace trelvik
