// Which vector width the searches use: the widest one this build and
// processor have, or the one TRELVIK_VECTOR_WIDTH names. When the variable
// is set (ctest runs the operations against their literal twins once per
// width so), every test of this program runs at that width: the run fails
// when the name is unknown or the width not taken, and is skipped, with the
// reason, when this build or processor does not have the width.

#include "transform/simd/vector_width.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "support/vector_width_name.h"

namespace trelvik::detail {
namespace {

bool IsAvailable(VectorWidth width) {
  const auto widths = AvailableVectorWidths();
  return std::find(widths.begin(), widths.end(), width) != widths.end();
}

class RequestedWidth : public ::testing::Environment {
 public:
  void SetUp() override {
    const auto name = RequestedVectorWidthName();
    if (!name) return;
    const auto asked = VectorWidthNamed(*name);
    ASSERT_TRUE(asked.has_value())
        << kVectorWidthVariable << "=" << *name << " names no vector width (scalar, sse2, avx2)";
    if (!IsAvailable(*asked))
      GTEST_SKIP() << testing::VectorWidthName(*asked)
                   << " is not available in this build or on this processor";
    ASSERT_EQ(BestVectorWidth(), *asked) << "the searches do not run at the width asked for";
    std::printf("The searches run at the width %s.\n", testing::VectorWidthName(*asked).c_str());
  }
};

[[maybe_unused]] const ::testing::Environment* const kRequestedWidth =
    ::testing::AddGlobalTestEnvironment(new RequestedWidth);

TEST(VectorWidth, TheBestWidthIsTheWidestAvailableOrTheOneAskedFor) {
  const auto widths = AvailableVectorWidths();
  ASSERT_FALSE(widths.empty());
  EXPECT_EQ(widths.front(), VectorWidth::Scalar);
#if defined(__x86_64__)
  EXPECT_TRUE(IsAvailable(VectorWidth::Sse2));
#endif
  const auto name = RequestedVectorWidthName();
  const auto asked = name ? VectorWidthNamed(*name) : std::nullopt;
  if (asked && IsAvailable(*asked))
    EXPECT_EQ(BestVectorWidth(), *asked);
  else
    EXPECT_EQ(BestVectorWidth(), widths.back());
}

TEST(VectorWidth, NamesAreTakenInAnyCase) {
  const struct {
    const char* name;
    std::optional<VectorWidth> width;
  } cases[] = {
      {"scalar", VectorWidth::Scalar}, {"SSE2", VectorWidth::Sse2}, {"sse2", VectorWidth::Sse2},
      {"Avx2", VectorWidth::Avx2},     {"avx", std::nullopt},       {"", std::nullopt},
      {"sse2 ", std::nullopt},         {"avx512", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(VectorWidthNamed(c.name), c.width) << c.name;
}

}  // namespace
}  // namespace trelvik::detail
