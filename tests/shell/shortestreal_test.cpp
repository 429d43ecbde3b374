#include "shell/shortestreal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace telk {
namespace {

std::string ToChars(float value) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string Shortest(float value) {
  char buffer[kShortestReal32Room];
  return std::string(buffer, WriteShortestReal32(buffer, value));
}

TEST(ShortestReal32, TheStandardLibrarysText) {
  // The forms of the text: fixed or scientific, whichever is shorter; large whole numbers
  // with their exact digits; the values the quick path leaves to the library.
  const std::vector<std::pair<float, std::string>> cases = {
      {0.1f, "0.1"},
      {1.0f, "1"},
      {-2.5f, "-2.5"},
      {100000.0f, "1e+05"},
      {123456.0f, "123456"},
      {0.001f, "0.001"},
      {0.0001f, "1e-04"},
      {0.00001f, "1e-05"},
      {1.5e-7f, "1.5e-07"},
      {123456792.0f, "123456792"},
      {16777216.0f, "16777216"},
      {1e20f, "1e+20"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {1e-40f, "1e-40"},
      {std::numeric_limits<float>::infinity(), "inf"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Shortest(value), text) << text;
  std::string line = "x,";
  AppendShortestReal32(line, 0.3f);
  EXPECT_EQ(line, "x,0.3");
}

TEST(ShortestReal32, AgreesWithTheStandardLibraryOnASampleOfAllValues) {
  std::vector<float> values;
  std::mt19937 random(5);
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 1000000; ++i) {
    const uint32_t word = bits(random);
    float f;
    std::memcpy(&f, &word, sizeof f);
    values.push_back(f);
  }
  // Powers of two and ten and their neighbours: the uneven gaps below a power of two, the
  // ends of the quick path's range, whole numbers beyond 2^24.
  for (int power = -45; power <= 38; ++power) {
    for (float f : {std::ldexp(1.0f, power), std::pow(10.0f, static_cast<float>(power))}) {
      for (int step = 0; step < 20; ++step) f = std::nextafter(f, 0.0f);
      for (int step = 0; step < 40; ++step) values.push_back(f = std::nextafter(f, 1e38f));
    }
  }
  for (int i = 1; i < 200000; ++i) {
    values.push_back(static_cast<float>(i) * 0.001f);
    values.push_back(static_cast<float>(i) * 137.0f);
  }
  for (const float f : values) {
    if (std::isnan(f)) continue;
    for (const float signed_ : {f, -f}) ASSERT_EQ(Shortest(signed_), ToChars(signed_));
  }
}

}  // namespace
}  // namespace telk
