#include "batch/option_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace trelvik {
namespace {

TEST(OptionTable, EveryTargetHasOneRowAndFlagsAreUnique) {
  std::set<std::string_view> flags, boxes;
  std::set<OptionTarget> targets;
  for (const OptionRow& row : OptionTable()) {
    EXPECT_TRUE(targets.insert(row.target).second);
    if (!row.longFlag.empty()) {
      EXPECT_TRUE(flags.insert(row.longFlag).second) << row.longFlag;
    }
    if (!row.shortFlag.empty()) {
      EXPECT_TRUE(flags.insert(row.shortFlag).second) << row.shortFlag;
    }
    if (!row.checkBox.empty()) {
      EXPECT_TRUE(boxes.insert(row.checkBox).second) << row.checkBox;
    }
    EXPECT_FALSE(row.help.empty());
    OptionState state;
    EXPECT_EQ(CheckBoxValue(state, row) != nullptr, row.kind == OptionKind::CheckBox);
  }
}

// Each check box sets a value of its own: two rows on one member would make
// one check box silently steer another's option.
TEST(OptionTable, EveryCheckBoxRowSetsOneValueOfItsOwn) {
  std::set<bool*> values;
  OptionState state;
  for (const OptionRow& row : OptionTable()) {
    const bool hasField = row.transformField != nullptr || row.stateField != nullptr;
    EXPECT_EQ(hasField, row.kind == OptionKind::CheckBox) << row.longFlag;
    EXPECT_FALSE(row.transformField && row.stateField) << row.checkBox;
    if (bool* value = CheckBoxValue(state, row)) {
      EXPECT_TRUE(values.insert(value).second) << row.checkBox;
    }
  }
  EXPECT_EQ(values.size(), 12u);
}

TEST(OptionTable, StoredRowsAreTheFourOfTheSettingsFileInItsOrder) {
  std::vector<std::string_view> keys;
  for (const OptionRow* row : StoredOptionRows()) keys.push_back(row->settingsKey);
  EXPECT_EQ(keys, (std::vector<std::string_view>{"Backup", "Vorschau", "NoComment", "NoPre"}));
  std::size_t withKey = 0;
  for (const OptionRow& row : OptionTable()) withKey += !row.settingsKey.empty();
  EXPECT_EQ(withKey, keys.size());
}

TEST(OptionTable, DefaultsAreThoseOfTheMainWindow) {
  OptionState s = DefaultOptionState();
  EXPECT_TRUE(s.backup);
  EXPECT_TRUE(s.preview);
  EXPECT_TRUE(s.transform.keepSsi);
  EXPECT_FALSE(s.transform.removeDoctype);
  EXPECT_FALSE(s.transform.removeBlanks);
  EXPECT_EQ(OptionRowFor(OptionTarget::Backup).settingsKey, "Backup");
  EXPECT_EQ(OptionRowFor(OptionTarget::Preview).settingsKey, "Vorschau");
  EXPECT_EQ(OptionRowFor(OptionTarget::ProtectComments).settingsKey, "NoComment");
  EXPECT_EQ(OptionRowFor(OptionTarget::ProtectPre).settingsKey, "NoPre");
  EXPECT_EQ(OptionRowFor(OptionTarget::KeepSsi).checkBox, "CheckBox5");
}

TEST(OptionTable, OperationNamesRoundTrip) {
  for (CliOperation op : {CliOperation::Umlauts, CliOperation::Linebreaks, CliOperation::Indent,
                          CliOperation::Spaces, CliOperation::Comments}) {
    CliOperation back;
    ASSERT_TRUE(ParseOperationName(OperationName(op), back));
    EXPECT_EQ(back, op);
  }
  CliOperation ignored;
  EXPECT_FALSE(ParseOperationName("Umlauts", ignored));
}

}  // namespace
}  // namespace trelvik
