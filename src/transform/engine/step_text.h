#pragma once
// The modified text during the rule passes of one step. It holds the text
// for the step, so that the text changes only through it, together with
// what it knows of the text: where the comment and PRE openers can start,
// found once and carried from each guarded pass to the next. A
// change by other means drops that knowledge at once, so no pass can read
// starts of another text. The working buffers of the passes are kept from
// one pass to the next, so that a step's passes allocate nothing after the
// first. A pass that finds nothing to replace leaves the text untouched.
//
// A step may also start from a text it only reads (the original of a file):
// the first pass that changes something builds its result beside it, so the
// original is never copied just to be edited.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "transform/engine/guarded_pass.h"
#include "transform/engine/replace_all.h"
#include "transform/progress.h"

namespace trelvik {

class StepText {
 public:
  // Takes `text` over for the step; it is handed back when the step ends.
  explicit StepText(std::string& text) : owner_(text), text_(std::move(text)) {}
  // Starts from `original`, which must outlive the step and is never
  // written; `result` receives the text at finish() (a copy of the original
  // if nothing changed it).
  StepText(std::string_view original, std::string& result) : owner_(result), borrowed_(original) {}
  ~StepText() {
    if (!finished_ && !borrowed_) owner_ = std::move(text_);
  }

  // Hands the text to its owner now. Copying an unchanged original may run
  // out of memory, which a destructor could not report.
  void finish() {
    own();
    owner_ = std::move(text_);
    finished_ = true;
  }
  StepText(const StepText&) = delete;
  StepText& operator=(const StepText&) = delete;

  // One guarded replacement pass (see ReplaceAllInModified).
  void replaceAll(std::string_view search, std::string_view replacement, int gaugeTarget,
                  bool continueAfterReplacement, const ReplaceProtection& protection,
                  Progress& progress);

  // Changes the text by other means: change(text).
  template <class Change>
  void change(Change&& change) {
    own();
    startsKnown_ = false;
    std::forward<Change>(change)(text_);
  }

  std::string_view view() const { return borrowed_ ? *borrowed_ : std::string_view(text_); }
  // The text, when it is the step's own to change in place (not an
  // original it only reads); null otherwise.
  std::string* ownText() { return borrowed_ ? nullptr : &text_; }

  // A buffer in which a new text is built while view() is read; it
  // becomes the text with takeSpare().
  std::string& spare() { return buffers_.second; }
  void takeSpare();

 private:
  // The text becomes the step's own: a copy of the original it still reads.
  void own();

  std::string& owner_;
  std::string text_;
  std::optional<std::string_view> borrowed_;  // the original, while nothing changed it
  bool finished_ = false;
  detail::PassBuffers buffers_;
  bool startsKnown_ = false;  // buffers_.starts are those of text_
};

}  // namespace trelvik
