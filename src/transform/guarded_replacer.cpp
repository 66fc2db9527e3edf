// One pass of the guarded replacement in linear time.
//
// The text at any moment of the pass is out_ (everything in front of the
// search position; it never changes again) + pending_ (bytes just inserted
// that the search has to see again) + the unread rest of the input. A match
// is replaced by appending the replacement to out_, or by putting it into
// pending_ when the next search starts at the insertion point. Until the first
// replacement the text is the input itself and nothing is copied.

#include <algorithm>
#include <cmath>

#include "transform/byte_find.h"
#include "transform/region_tracker.h"
#include "transform/replace_all.h"

namespace trelvik {
namespace {

// Bytes the region tests may need from the match position on: a PRE opener
// starting one byte before it reaches four bytes into it.
constexpr std::size_t kLookAhead = 4;

// The gauge value of a step: start + trunc((target - start) * r), with r the
// match position over the length of the text after the step, or 1.
int GaugeAt(int start, int target, double ratio) {
  return start + static_cast<int>(std::trunc((target - start) * ratio));
}

class Guard {
 public:
  explicit Guard(const ReplaceProtection& protection) : protection_(protection) {}
  bool active() const { return protection_.comments || protection_.pre; }

  // The comment test is made first; the PRE test only when it did not protect.
  bool isProtected(std::string_view frozen, std::string_view ahead) {
    if (protection_.comments && comments_.inside(frozen, ahead)) return true;
    return protection_.pre && pre_.inside(frozen, ahead);
  }

 private:
  ReplaceProtection protection_;
  detail::RegionTracker comments_{detail::RegionKind::Comment};
  detail::RegionTracker pre_{detail::RegionKind::Pre};
};

}  // namespace

void GuardedReplacer::replaceAll(std::string& text, std::string_view search,
                                 std::string_view replacement, int gaugeTarget,
                                 bool continueAfterReplacement, const ReplaceProtection& protection,
                                 Progress& progress) {
  const bool gauged = gaugeTarget != kNoGaugeTarget;
  const int gaugeStart = std::max(0, progress.gauge());
  const std::size_t searchSize = search.size();
  Guard guard(protection);

  const std::string_view in(text);
  std::size_t ip = 0;         // first unread input byte
  bool materialized = false;  // out_ holds the frozen text (else it is in[0, ip))
  out_.clear();
  pending_.clear();

  for (;;) {
    bool found = false;
    std::size_t p = 0;  // match position in the current text

    // A match that begins inside the pending bytes.
    if (!pending_.empty()) {
      window_.assign(pending_);
      window_.append(in.substr(ip, searchSize + kLookAhead));
      const std::size_t k = detail::FindBytes(window_, 0, search);
      if (k != detail::kNotFound && k < pending_.size()) {
        found = true;
        out_.append(pending_, 0, k);
        p = out_.size();
        const std::size_t fromPending = std::min(searchSize, pending_.size() - k);
        const std::size_t fromInput = searchSize - fromPending;
        const bool isProtected =
            guard.active() && guard.isProtected(out_, std::string_view(window_).substr(k));
        if (isProtected) {
          out_.append(window_, k, searchSize);
          pending_.erase(0, k + fromPending);
        } else if (continueAfterReplacement) {
          out_.append(replacement);
          pending_.erase(0, k + fromPending);
        } else {
          pending_.replace(0, k + fromPending, replacement);
        }
        ip += fromInput;
      } else {
        out_.append(pending_);
        pending_.clear();
      }
    }

    // A match in the unread input.
    if (!found) {
      const std::size_t i = detail::FindBytes(in, ip, search);
      if (i != detail::kNotFound) {
        found = true;
        if (materialized) out_.append(in.data() + ip, i - ip);
        p = materialized ? out_.size() : i;
        const std::string_view frozen = materialized ? std::string_view(out_) : in.substr(0, i);
        const bool isProtected = guard.active() && guard.isProtected(frozen, in.substr(i));
        if (isProtected) {
          if (materialized) out_.append(in.data() + i, searchSize);
        } else {
          if (!materialized) {
            out_.assign(in.data(), i);
            materialized = true;
          }
          if (continueAfterReplacement)
            out_.append(replacement);
          else
            pending_.assign(replacement);
        }
        ip = i + searchSize;
      }
    }

    if (gauged) {
      double ratio = 1.0;
      if (found) {
        const std::size_t length =
            materialized ? out_.size() + pending_.size() + (in.size() - ip) : in.size();
        if (length != 0) ratio = static_cast<double>(p) / static_cast<double>(length);
      }
      progress.setGauge(GaugeAt(gaugeStart, gaugeTarget, ratio));
    }
    progress.pump();
    if (progress.abortRequested() || !found) break;
  }

  if (materialized) {
    out_.append(pending_);
    out_.append(in.substr(ip));
    text.swap(out_);
  }
}

}  // namespace trelvik
