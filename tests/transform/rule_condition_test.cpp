/*
 * Checks a RuleCondition made from zero, one or two option members against six option settings,
 * expecting it to hold only when every option it names is set.
 */
#include <gtest/gtest.h>

#include "transform/engine/rule_table.h"

namespace trelvik::detail {
namespace {

TEST(RuleCondition, HoldsWhenEveryNamedOptionIsSet) {
  // Naming no option, this condition is expected to hold in every row.
  const RuleCondition always{};
  const RuleCondition tabs{&TransformOptions::removeTabs};
  const RuleCondition both{&TransformOptions::removeBlanks, &TransformOptions::tagBlanks};
  struct Case {
    bool removeBlanks, tagBlanks, removeTabs;
    bool always, tabs, both;
  } cases[] = {
      {false, false, false, true, false, false}, {true, false, false, true, false, false},
      {false, true, false, true, false, false},  {true, true, false, true, false, true},
      {false, false, true, true, true, false},   {true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    TransformOptions options;
    options.removeBlanks = c.removeBlanks;
    options.tagBlanks = c.tagBlanks;
    options.removeTabs = c.removeTabs;
    // The three flags, printed as 0s and 1s, identify the failing row.
    SCOPED_TRACE(testing::Message() << c.removeBlanks << c.tagBlanks << c.removeTabs);
    EXPECT_EQ(always.holds(options), c.always);
    EXPECT_EQ(tabs.holds(options), c.tabs);
    // Row {true, true, false} is the one where both holds while tabs does not.
    EXPECT_EQ(both.holds(options), c.both);
  }
}

}  // namespace
}  // namespace trelvik::detail
