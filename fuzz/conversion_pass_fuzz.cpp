// Restructuring's conversion pass against its literal twin on small inputs:
// same text, gauge values, messages and outcome under the option bits of the
// first byte, fed in blocks of a size taken from the second.

#include <cstdint>

#include "fuzz_input.h"
#include "support/option_letters.h"
#include "support/pass_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trelvik;
  fuzz::FuzzInput in = fuzz::SplitInput(data, size, 2);
  const TransformOptions options = testing::OptionBits(in.bits, "btcp2l");
  // Blocks of 1 to 256 bytes: below, at and above the 64 bytes that the
  // stop search takes at a time.
  const std::size_t blockSize = 1 + (in.bits >> 8);

  testing::PassRun fast = testing::RunPass(in.text, options, blockSize);
  testing::PassRun literal = testing::RunReferencePass(in.text, options);
  if (fast.text != literal.text) fuzz::ReportMismatch("conversion text");
  if (fast.status != literal.status) fuzz::ReportMismatch("conversion outcome");
  if (fast.gauges != literal.gauges) fuzz::ReportMismatch("conversion gauge values");
  if (fast.messages != literal.messages) fuzz::ReportMismatch("conversion messages");
  return 0;
}
