// Umlaut correction: seven guarded passes, one per character.

#include "transform/operations.h"
#include "transform/replace_all.h"
#include "transform/step_text.h"

namespace trelvik {
namespace {

struct UmlautRow {
  std::string_view cp1252;  // the character's byte in code page 1252
  std::string_view utf8;    // its UTF-8 form
  std::string_view entity;
};

// In this order: Ä ä Ö ö Ü ü ß.
constexpr UmlautRow kUmlauts[] = {
    {"\xC4", "\xC3\x84", "&Auml;"},  {"\xE4", "\xC3\xA4", "&auml;"}, {"\xD6", "\xC3\x96", "&Ouml;"},
    {"\xF6", "\xC3\xB6", "&ouml;"},  {"\xDC", "\xC3\x9C", "&Uuml;"}, {"\xFC", "\xC3\xBC", "&uuml;"},
    {"\xDF", "\xC3\x9F", "&szlig;"},
};

// The step begins with the gauge at 30 and sets 40 .. 90 before passes 2 .. 7.
constexpr int kFirstGauge = 30;
constexpr int kGaugePerPass = 10;

}  // namespace

namespace {

StepOutcome RunUmlauts(StepText& step, const TransformOptions& options, Progress& progress) {
  const ReplaceProtection protection{options.protectComments, options.protectPre};
  const bool utf8 = options.encoding == TextEncoding::Utf8;
  int pass = 0;
  for (const UmlautRow& row : kUmlauts) {
    if (pass > 0) progress.setGauge(kFirstGauge + kGaugePerPass * pass);
    ++pass;
    step.replaceAll(utf8 ? row.utf8 : row.cp1252, row.entity, kNoGaugeTarget, true, protection,
                    progress);
    if (progress.checkPoint()) return StepOutcome::Left;
  }
  return StepOutcome::Done;
}

}  // namespace

StepOutcome UmlautStep(std::string& modified, const TransformOptions& options, Progress& progress) {
  StepText step(modified);
  return RunUmlauts(step, options, progress);
}

StepOutcome UmlautStepFrom(std::string_view original, std::string& modified,
                           const TransformOptions& options, Progress& progress) {
  StepText step(original, modified);
  const StepOutcome outcome = RunUmlauts(step, options, progress);
  step.finish();
  return outcome;
}

}  // namespace trelvik
