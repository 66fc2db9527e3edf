#pragma once
// How an operation's step ends.

namespace trelvik {

enum class StepOutcome {
  Done,       // the modified text is complete; the frame goes on (gauge 100)
  Left,       // a check point found skip or abort: leave the file unwritten
  Abandoned,  // the step's own fatal finding (over-long tag, file not readable):
              // it has shown its message; leave the file unwritten
};

}  // namespace trelvik
