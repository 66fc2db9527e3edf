// The scan of the tag and anchor blank rows made in the text's own buffer
// against the same scan into a buffer of its own: same text, same counts,
// for any set of rows made and either protection.

#include "transform/engine/tag_blank_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "differential_support.h"
#include "transform/rules/shared_rows.h"

namespace trelvik {
namespace {

using testing::Printable;
using testing::RandomText;

// The tag blank scan made in the text's own buffer makes the text and the
// counts of the scan into a buffer of its own, for any rules made, with
// long runs that reach across the windows of the edge search.
TEST(TagBlankScan, TagBlankScanInPlaceAgreesWithTheScanIntoABuffer) {
  std::mt19937 rng(19);
  detail::TagBlankRules rules;
  rules.count = 8;
  for (std::size_t i = 0; i < 4; ++i) {
    const detail::TextRow& tag = detail::kTagBlankRows[i];
    const detail::TextRow& anchor = detail::kAnchorBlankRows[i];
    rules.rules[i] = detail::TagBlankRuleOf(tag.search, tag.replacement);
    rules.rules[4 + i] = detail::TagBlankRuleOf(anchor.search, anchor.replacement);
  }
  for (int round = 0; round < 4000; ++round) {
    std::string text = RandomText(rng, 60);
    text.insert(std::uniform_int_distribution<std::size_t>(0, text.size())(rng),
                std::string(std::uniform_int_distribution<std::size_t>(0, 70)(rng), ' '));
    const unsigned bits = std::uniform_int_distribution<unsigned>(1, 255)(rng);
    for (std::size_t i = 0; i < 8; ++i) rules.made[i] = (bits >> i) & 1;
    const ReplaceProtection protection{round % 3 != 1, round % 3 != 0};
    std::string separate;
    const detail::GroupScan expected = detail::ScanTagBlanks(text, rules, protection, separate);
    std::string inPlace = text;
    const detail::GroupScan scan = detail::ScanTagBlanksInPlace(inPlace, rules, protection);
    const std::string what = Printable(text) + " rules " + std::to_string(bits);
    ASSERT_EQ(scan.changed, expected.changed) << what;
    ASSERT_EQ(scan.found, expected.found) << what;
    ASSERT_EQ(inPlace, expected.changed ? separate : text) << what;
  }
}

}  // namespace
}  // namespace trelvik
