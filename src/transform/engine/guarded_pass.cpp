// One pass of the guarded replacement in linear time.
//
// The text at any moment of the pass is out (everything in front of the
// search position; it never changes again) + pending (bytes just inserted
// that the search has to see again) + the unread rest of the input. A match
// is replaced by appending the replacement to out, or by making it the
// pending bytes when the next search starts at the insertion point. Until the
// first replacement the text is the input itself and nothing is copied.

#include "transform/engine/guarded_pass.h"

#include <algorithm>
#include <cmath>

#include "transform/engine/opener_watch.h"
#include "transform/engine/pass_output.h"
#include "transform/engine/region_guard.h"
#include "transform/gauge.h"
#include "transform/simd/byte_find.h"

namespace trelvik::detail {
namespace {

// Bytes the region tests may need from the match position on: a PRE opener
// starting one byte before it reaches four bytes into it.
constexpr std::size_t kLookAhead = 4;

bool StartsWith(const char* data, std::string_view prefix) {
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (data[i] != prefix[i]) return false;
  return true;
}

// The state of one pass; see the comment at the top of this file.
class GuardedPass {
 public:
  GuardedPass(PassBuffers& buffers, std::string_view input, std::string& text,
              std::string_view search, std::string_view replacement, int gaugeTarget,
              bool continueAfterReplacement, const ReplaceProtection& protection,
              Progress& progress)
      : pending_(buffers.pending),
        window_(buffers.window),
        output_(input, text, buffers.second),
        in_(input),
        search_(search),
        replacement_(replacement),
        gaugeTarget_(gaugeTarget),
        continue_(continueAfterReplacement),
        guard_(protection.comments, protection.pre),
        watching_(guard_.active()),
        watch_(input, buffers.starts, buffers.nextStarts),
        progress_(progress),
        gaugeStart_(std::max(0, progress.gauge())) {
    pending_.clear();
    if (watching_) guard_.useKnownStarts(&buffers.nextStarts);
    // A run collapses step by step when the replacement is the beginning of
    // the search text: each further match at the same place then needs only
    // the rest of the search text from the input.
    collapses_ = !continue_ && replacement_.size() < search_.size() &&
                 search_.substr(0, replacement_.size()) == replacement_;
  }

  // Whether the pass replaced anything.
  bool changed() const { return materialized_; }

  // Runs the steps and leaves the result in the text.
  void run() {
    for (;;) {
      bool found = matchInPending();
      if (!found) found = matchInInput();
      if (!endStep(found)) break;
      if (collapses_ && pendingIsReplacement_ && !collapseRun()) break;
    }
    if (!materialized_) return;
    if (watching_) {  // before the output may overwrite the input
      watch_.appendBytes(pending_);
      watch_.appendInput(ip_, in_.size());
    }
    output_.append(pending_);
    output_.append(in_.substr(ip_));
    output_.finish();
  }

 private:
  std::size_t currentLength() const {
    return materialized_ ? output_.size() + pending_.size() + (in_.size() - ip_) : in_.size();
  }

  // Gauge, events and AbortState after a step. Returns whether to go on.
  bool endStep(bool found) {
    if (gaugeTarget_ != kNoGaugeTarget)
      progress_.setGauge(found ? GaugeAt(gaugeStart_, gaugeTarget_, position_, currentLength())
                               : gaugeTarget_);
    progress_.pump();
    return !progress_.abortRequested() && found;
  }

  // Replaces the match at position_ (everything in front of it is in the
  // output) made of the first `pendingUsed` pending bytes and `inputUsed`
  // unread input bytes.
  void replace(std::size_t pendingUsed, std::size_t inputUsed) {
    runEnded_ = false;
    if (continue_) {
      output_.makeRoom(replacement_.size(), in_.data() + ip_ + inputUsed);
      output_.append(replacement_);
      if (pendingUsed > 0) pending_.erase(0, pendingUsed);
      pendingIsReplacement_ = false;
    } else {
      if (pendingUsed == pending_.size())
        pending_.assign(replacement_);
      else
        pending_.replace(0, pendingUsed, replacement_);
      pendingIsReplacement_ = pending_.size() == replacement_.size();
    }
    ip_ += inputUsed;
  }

  // A match that begins inside the pending bytes.
  bool matchInPending() {
    if (pending_.empty()) return false;
    // After a run: the pending replacement has been tried at its start, and a
    // replacement of one byte has no other place for a match to begin.
    if (runEnded_ && pending_.size() == 1) {
      runEnded_ = false;
      appendBytes(pending_);
      pending_.clear();
      pendingIsReplacement_ = false;
      return false;
    }
    runEnded_ = false;
    window_.assign(pending_);
    window_.append(in_.substr(ip_, search_.size() + kLookAhead));
    const std::size_t k = FindBytes(window_, 0, search_);
    if (k == kNotFound || k >= pending_.size()) {
      appendBytes(pending_);
      pending_.clear();
      pendingIsReplacement_ = false;
      return false;
    }
    appendBytes(std::string_view(pending_).substr(0, k));
    position_ = output_.size();
    pending_.erase(0, k);
    const std::size_t fromPending = std::min(search_.size(), pending_.size());
    const std::size_t fromInput = search_.size() - fromPending;
    if (guard_.active() && isProtected(output_.view(), std::string_view(window_).substr(k))) {
      appendBytes(std::string_view(window_).substr(k, search_.size()));
      pending_.erase(0, fromPending);
      pendingIsReplacement_ = false;
      ip_ += fromInput;
    } else {
      replace(fromPending, fromInput);
    }
    return true;
  }

  // A match in the unread input (nothing pending).
  bool matchInInput() {
    const std::size_t i = FindBytes(in_, ip_, search_);
    if (i == kNotFound) return false;
    // The watch reads the input before the output may overwrite it.
    if (watching_) watch_.appendInput(ip_, i);
    if (materialized_) output_.append(in_.data() + ip_, i - ip_);
    position_ = materialized_ ? output_.size() : i;
    const std::string_view frozen = materialized_ ? output_.view() : in_.substr(0, i);
    if (guard_.active() && isProtected(frozen, in_.substr(i))) {
      if (watching_) watch_.appendInput(i, i + search_.size());
      if (materialized_) output_.append(in_.data() + i, search_.size());
      ip_ = i + search_.size();
      pendingIsReplacement_ = false;  // no run follows a protected match
      return true;
    }
    if (watching_ && continue_) watch_.appendBytes(replacement_);  // else it is pending
    if (!materialized_) materialize(i);
    ip_ = i;
    replace(0, search_.size());
    return true;
  }

  // Bytes other than a piece of the input go to the output.
  void appendBytes(std::string_view bytes) {
    if (watching_) watch_.appendBytes(bytes);
    output_.append(bytes);
  }

  // The region test at the end of `frozen`, with `ahead` the text from there
  // on; skipped while no opener can have appeared since the last test said
  // "outside".
  bool isProtected(std::string_view frozen, std::string_view ahead) {
    if (watching_ && guard_.settledOutside() && watch_.quiet(ahead)) return false;
    const bool answer = guard_.isProtected(frozen, ahead);
    if (watching_) watch_.restart();
    return answer;
  }

  // The first replacement: from now on the result is built in the output.
  void materialize(std::size_t frozenSize) {
    materialized_ = true;
    in_ = output_.start(frozenSize, replacement_.size() > search_.size(), continue_);
    watch_.rebase(in_);  // positions keep their numbers
  }

  // Further matches at the same position while the pending bytes are just
  // the replacement and the input goes on with the rest of the search text:
  // each is one step that consumes that rest. Returns whether to go on.
  bool collapseRun() {
    const std::string_view rest = search_.substr(replacement_.size());
    std::size_t steps = 0;
    for (std::size_t j = ip_; in_.size() - j >= rest.size() && StartsWith(in_.data() + j, rest);
         j += rest.size())
      ++steps;
    // The position stays and the text shrinks by the rest at each step, so
    // the gauge moves monotonically: equal at both ends means equal throughout.
    const bool gauged = gaugeTarget_ != kNoGaugeTarget;
    const std::size_t lengthAfterFirst = currentLength() - rest.size();
    const int gaugeFirst =
        gauged ? GaugeAt(gaugeStart_, gaugeTarget_, position_, lengthAfterFirst) : 0;
    const bool gaugeConstant =
        gauged && gaugeFirst == GaugeAt(gaugeStart_, gaugeTarget_, position_,
                                        lengthAfterFirst - (steps - (steps > 0)) * rest.size());
    // The region tests see the same frozen text at every step and the same
    // bytes ahead as long as the run still covers the look-ahead: one answer
    // serves all those steps.
    const std::size_t aheadFromInput =
        pending_.size() < kLookAhead ? kLookAhead - pending_.size() : 0;
    // The steps from 0 to lastSteady (when there are any) see that much.
    const std::size_t unsteadySteps = (aheadFromInput + rest.size() - 1) / rest.size();
    const bool anySteady = steps > unsteadySteps;
    const std::size_t lastSteady = anySteady ? steps - unsteadySteps : 0;
    bool haveSteadyAnswer = false;
    bool steadyAnswer = false;
    for (std::size_t step = 0; step < steps;) {
      // The steps from here on that take the same answer and the same gauge
      // value are made together.
      std::size_t stretch = 1;
      if (guard_.active()) {
        const bool steady = anySteady && step <= lastSteady;
        bool inside = steadyAnswer;
        if (!steady || !haveSteadyAnswer) {
          inside = isProtected(output_.view(), aheadOfPending());
          if (steady) haveSteadyAnswer = true, steadyAnswer = inside;
        } else {
          stretch = lastSteady - step + 1;
        }
        if (inside) return true;  // the general path decides
      } else {
        stretch = steps - step;
      }
      if (gauged && !gaugeConstant) {
        stretch = 1;
        progress_.setGauge(
            GaugeAt(gaugeStart_, gaugeTarget_, position_, currentLength() - rest.size()));
      } else if (gauged) {
        progress_.setGauge(gaugeFirst);
      }
      bool stopped = false;
      const std::size_t made = progress_.steps(stretch, stopped);
      ip_ += made * rest.size();
      step += made;
      if (stopped) return false;
    }
    runEnded_ = true;
    return true;
  }

  // The text from the position on, as far as the region tests look.
  std::string_view aheadOfPending() {
    std::size_t size = 0;
    for (std::size_t i = 0; i < pending_.size() && size < kLookAhead; ++i)
      ahead_[size++] = pending_[i];
    for (std::size_t i = ip_; i < in_.size() && size < kLookAhead; ++i) ahead_[size++] = in_[i];
    return std::string_view(ahead_, size);
  }

  std::string& pending_;
  std::string& window_;
  PassOutput output_;
  std::string_view in_;  // the unread input lies at in_[ip_ ..]
  const std::string_view search_;
  const std::string_view replacement_;
  const int gaugeTarget_;
  const bool continue_;
  RegionGuard guard_;
  // A guarded pass tells the watch every byte that goes to its result.
  const bool watching_;
  OpenerWatch watch_;
  Progress& progress_;
  const int gaugeStart_;
  bool collapses_ = false;
  bool pendingIsReplacement_ = false;
  bool runEnded_ = false;
  char ahead_[kLookAhead] = {};  // collapseRun found no further match at the position
  bool materialized_ = false;    // output_ holds the frozen text (else it is in_[0, ip_))
  std::size_t ip_ = 0;           // first unread input byte
  std::size_t position_ = 0;     // match position of the current step
};

}  // namespace

bool RunGuardedPass(PassBuffers& buffers, std::string_view input, std::string& text,
                    std::string_view search, std::string_view replacement, int gaugeTarget,
                    bool continueAfterReplacement, const ReplaceProtection& protection,
                    Progress& progress) {
  GuardedPass pass(buffers, input, text, search, replacement, gaugeTarget, continueAfterReplacement,
                   protection, progress);
  pass.run();
  return pass.changed();
}

}  // namespace trelvik::detail
