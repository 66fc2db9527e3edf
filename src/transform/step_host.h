#pragma once
// What an operation's step reports to, and asks of, its surroundings: the
// progress gauge, the moments at which the front end may react to the user,
// the skip/abort state, and messages. The batch frame implements it on top of
// its front end; tests implement it with a recorder.

#include <atomic>

#include "transform/message.h"

namespace trelvik {

// The skip/abort request of the running batch.
enum class AbortState : int { GoOn = 0, SkipFile = 1, AbortRun = 2 };

class StepHost {
 public:
  virtual ~StepHost() = default;
  // The gauge of the progress display, 0..100. Called only when it changes.
  virtual void setGauge(int value) = 0;
  // Let the front end process pending user input (the desktop program runs
  // its event loop here). May change the value returned by abortState().
  virtual void processEvents() = 0;
  // AbortState of the run: go on, skip this file, or abort the run.
  virtual AbortState abortState() const = 0;
  // Where a host keeps AbortState as a plain flag that abortState() only
  // reads, the flag itself: the steps, which ask for it at every
  // replacement, then read it without a call. Null otherwise.
  virtual const std::atomic<AbortState>* abortFlag() const { return nullptr; }
  // Show a message and wait until it is acknowledged.
  virtual void showMessage(const Message& message) = 0;
};

}  // namespace trelvik
