/*
 * Checks the option table's consistency rules. Each target has one row, and every flag, check box
 * and bool member belongs to only one row. The tests also cover the rows written to the settings
 * file, the main window's defaults, and the single blanks dependency. Choice rows must change only
 * their own value, and operation names must parse back to the same operation.
 */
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
    // insert().second is false for a value already present, so a second row for one target fails
    // here.
    EXPECT_TRUE(targets.insert(row.target).second);
    // Long and short flags share one set, so a short flag that equals another row's long flag also
    // fails.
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
    // A default OptionState is enough for this check: CheckBoxValue must give a pointer exactly
    // for check-box rows and null for every other kind.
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
    // A row may point into the transform options or into the state itself, but never both.
    EXPECT_FALSE(row.transformField && row.stateField) << row.checkBox;
    if (bool* value = CheckBoxValue(state, row)) {
      // Two rows resolving to one address would mean two check boxes steering one value.
      EXPECT_TRUE(values.insert(value).second) << row.checkBox;
    }
  }
  // Twelve is the number of check-box rows, so adding or removing one means updating this count.
  EXPECT_EQ(values.size(), 12u);
}

TEST(OptionTable, StoredRowsAreTheFourOfTheSettingsFileInItsOrder) {
  std::vector<std::string_view> keys;
  for (const OptionRow* row : StoredOptionRows()) keys.push_back(row->settingsKey);
  // The order is the settings file's key order: Backup, Vorschau, NoComment, NoPre.
  EXPECT_EQ(keys, (std::vector<std::string_view>{"Backup", "Vorschau", "NoComment", "NoPre"}));
  std::size_t withKey = 0;
  for (const OptionRow& row : OptionTable()) withKey += !row.settingsKey.empty();
  // A row with a settings key that is missing from StoredOptionRows makes withKey larger than
  // keys.size().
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

// "schließt --blanks ein" is one field: the four tag-blank boxes need
// CheckBox1 (the main window greys them without it), and their flags set
// --blanks on the command line. Nothing else depends on anything.
TEST(OptionTable, TheBlanksDependencyIsWrittenOnceInDependsOn) {
  std::set<std::string_view> dependents;
  for (const OptionRow& row : OptionTable()) {
    // The flag and the dependency must agree row by row, so the blanks rule cannot be written in
    // one place and forgotten in the other.
    EXPECT_EQ(row.impliesRemoveBlanks, row.dependsOn == OptionTarget::RemoveBlanks) << row.longFlag;
    if (!row.dependsOn) continue;
    EXPECT_EQ(*row.dependsOn, OptionTarget::RemoveBlanks) << row.longFlag;
    dependents.insert(row.checkBox);
  }
  EXPECT_EQ(dependents,
            (std::set<std::string_view>{"CheckBox2", "CheckBox4", "CheckBox7", "CheckBox8"}));
  // At program start CheckBox1 is unchecked, so its dependents start greyed.
  EXPECT_FALSE(OptionRowFor(OptionTarget::RemoveBlanks).defaultValue);
}

TEST(OptionTable, ChoicesSetTheirValueAndListTheirNames) {
  const OptionRow& encoding = OptionRowFor(OptionTarget::Encoding);
  const OptionRow& eol = OptionRowFor(OptionTarget::Eol);
  // The listed names need not cover every accepted spelling: utf8 is accepted below but only utf-8
  // is listed.
  EXPECT_EQ(OptionValueName(encoding), "auto|cp1252|utf-8");
  EXPECT_EQ(OptionValueName(eol), "auto|crlf|lf");
  EXPECT_EQ(OptionValueName(OptionRowFor(OptionTarget::Filter)), "html|all|MUSTER");
  EXPECT_EQ(OptionValueName(OptionRowFor(OptionTarget::Jobs)), "N");

  struct Case {
    const OptionRow* row;
    std::string_view name;
    TextEncoding encoding;
    EolStyle eol;
  } cases[] = {
      {&encoding, "auto", TextEncoding::Auto, EolStyle::Lf},
      {&encoding, "cp1252", TextEncoding::Cp1252, EolStyle::Lf},
      {&encoding, "utf-8", TextEncoding::Utf8, EolStyle::Lf},
      {&encoding, "utf8", TextEncoding::Utf8, EolStyle::Lf},
      {&eol, "auto", TextEncoding::Cp1252, EolStyle::Auto},
      {&eol, "crlf", TextEncoding::Cp1252, EolStyle::CrLf},
      {&eol, "lf", TextEncoding::Cp1252, EolStyle::Lf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row->longFlag) + "=" + std::string(c.name));
    // The row's own value starts elsewhere; the other row's stays as given.
    OptionState state;
    state.transform.encoding = c.encoding;
    state.transform.eol = c.eol;
    // For example, in the cp1252 case encoding starts as Utf8 and eol as Lf. Applying the choice
    // must turn encoding into Cp1252 and leave eol at Lf.
    if (c.row == &encoding)
      state.transform.encoding =
          c.encoding == TextEncoding::Cp1252 ? TextEncoding::Utf8 : TextEncoding::Cp1252;
    else
      state.transform.eol = c.eol == EolStyle::CrLf ? EolStyle::Lf : EolStyle::CrLf;
    const OptionChoice* choice = FindOptionChoice(*c.row, c.name);
    ASSERT_NE(choice, nullptr);
    choice->apply(state);
    EXPECT_EQ(state.transform.encoding, c.encoding);
    EXPECT_EQ(state.transform.eol, c.eol);
  }
  // Matching is exact and case-sensitive: UTF-8 and Auto are refused, and so are the empty name
  // and unknown values.
  for (std::string_view wrong : {"", "UTF-8", "utf-16", "Auto", "cr"}) {
    EXPECT_EQ(FindOptionChoice(encoding, wrong), nullptr) << wrong;
    EXPECT_EQ(FindOptionChoice(eol, wrong), nullptr) << wrong;
  }
}

TEST(OptionTable, OperationNamesRoundTrip) {
  for (CliOperation op : {CliOperation::Umlauts, CliOperation::Linebreaks, CliOperation::Indent,
                          CliOperation::Spaces, CliOperation::Comments}) {
    CliOperation back;
    ASSERT_TRUE(ParseOperationName(OperationName(op), back));
    EXPECT_EQ(back, op);
  }
  CliOperation ignored;
  // Parsing returns false for the capitalized spelling, so only the names OperationName produces
  // are accepted.
  EXPECT_FALSE(ParseOperationName("Umlauts", ignored));
}

}  // namespace
}  // namespace trelvik
