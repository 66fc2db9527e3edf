#pragma once
// The modified text during the rule passes of one step. It holds the text
// for the step, so that the text changes only through it, together with
// what it knows of the text: where the comment and PRE openers can start,
// found once and carried from each guarded pass to the next. A
// change by other means drops that knowledge at once, so no pass can read
// starts of another text. The working buffers of the passes are kept from
// one pass to the next, so that a step's passes allocate nothing after the
// first. A pass that finds nothing to replace leaves the text untouched.

#include <string>
#include <string_view>
#include <utility>

#include "transform/guarded_pass.h"
#include "transform/progress.h"
#include "transform/replace_all.h"

namespace trelvik {

class StepText {
 public:
  // Takes `text` over for the step; it is handed back when the step ends.
  explicit StepText(std::string& text) : owner_(text), text_(std::move(text)) {}
  ~StepText() { owner_ = std::move(text_); }
  StepText(const StepText&) = delete;
  StepText& operator=(const StepText&) = delete;

  // One guarded replacement pass (see ReplaceAllInModified).
  void replaceAll(std::string_view search, std::string_view replacement, int gaugeTarget,
                  bool continueAfterReplacement, const ReplaceProtection& protection,
                  Progress& progress);

  // Changes the text by other means: change(text).
  template <class Change>
  void change(Change&& change) {
    startsKnown_ = false;
    std::forward<Change>(change)(text_);
  }

  std::string_view view() const { return text_; }

 private:
  std::string& owner_;
  std::string text_;
  detail::PassBuffers buffers_;
  bool startsKnown_ = false;  // buffers_.starts are those of text_
};

}  // namespace trelvik
