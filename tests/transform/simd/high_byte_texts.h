#pragma once
// Texts for the block-wise encoders of bytes above 0x7F.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace trelvik::detail {

// The texts: each length up to past two blocks of 32 in ASCII alone, with a
// byte of a two-byte form or of a three-byte form at each place (the last
// one included), with two such bytes side by side; every byte from 0x80 on
// over and over (more than 255 blocks of 16, where the count's byte lanes
// would overflow); mixed texts of random density.
inline std::vector<std::string> HighByteTexts() {
  std::vector<std::string> texts{""};
  for (std::size_t size = 1; size <= 80; ++size) {
    texts.push_back(std::string(size, 'a'));
    for (std::size_t at = 0; at < size; ++at)
      for (const char* high : {"\xE4", "\x80", "\xE4\x9F"}) {
        std::string t(size, 'a');
        t.replace(at, std::string(high).size(), high);
        texts.push_back(t.substr(0, size));
      }
  }
  std::string allHigh;
  for (int round = 0; round < 40; ++round)
    for (int b = 0x80; b <= 0xFF; ++b) allHigh += static_cast<char>(b);
  texts.push_back(allHigh);
  texts.push_back(allHigh.substr(0, 4079));
  std::mt19937 rng(41);
  for (int round = 0; round < 200; ++round) {
    std::string t(std::uniform_int_distribution<int>(0, 300)(rng), 'x');
    const int density = std::uniform_int_distribution<int>(1, 40)(rng);
    for (char& c : t)
      if (std::uniform_int_distribution<int>(0, density)(rng) == 0)
        c = static_cast<char>(std::uniform_int_distribution<int>(0x80, 0xFF)(rng));
    texts.push_back(t);
  }
  return texts;
}

// Runs `encode(out)` (which returns the end of what it wrote) into a
// buffer of `room` bytes with guard bytes behind it, and checks that it
// wrote `expected` and nothing behind the room.
template <class Encode>
void ExpectEncodedWithinRoom(const std::string& in, std::size_t room, const std::string& expected,
                             Encode encode) {
  constexpr char kGuard = '\x5A';
  constexpr std::size_t kGuardBytes = 64;
  std::vector<char> out(room + kGuardBytes, kGuard);
  const char* end = encode(out.data());
  ASSERT_EQ(static_cast<std::size_t>(end - out.data()), expected.size()) << in.size() << " bytes";
  ASSERT_EQ(std::string(out.data(), expected.size()), expected) << in.size() << " bytes";
  for (std::size_t k = room; k < out.size(); ++k)
    ASSERT_EQ(out[k], kGuard) << "written behind the room at " << k << " of " << in.size();
}

}  // namespace trelvik::detail
