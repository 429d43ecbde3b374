/*
 * Checks how a request item is built from a variable's text and how items move within a list of
 * items.
 */
#include "request/request.h"

#include <gtest/gtest.h>

namespace telk {
namespace {

TEST(Request, ItemFromTheVariableText) {
  // A lone number is the code with an empty name, so the display text, name + ' ' + code, begins
  // with a blank.
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      {"voidg   100010000", "voidg", "100010000", "voidg 100010000"},
      {"  p 1  ", "p", "1", "p 1"},
      {"100010000", "", "100010000", " 100010000"},
      {"", "", "", ""},  // (an empty item shows nothing)
  };
  for (const auto& [text, name, code, display] : cases) {
    const TQuerydata item = QueryItemFromVariableText(text, 1.5f, -2.0f);
    EXPECT_EQ(item.Name, name) << text;
    EXPECT_EQ(item.CodeText, code) << text;
    EXPECT_EQ(item.DisplayText, display) << text;
    EXPECT_EQ(item.Multiplier, 1.5f);
    EXPECT_EQ(item.Addend, -2.0f);
  }
}

TEST(Request, MovingItems) {
  std::vector<TQuerydata> items = {MakeQueryItem("a", "1", 1, 0), MakeQueryItem("b", "2", 1, 0)};
  // A move off either end, or from an index past the list, returns false and leaves the list as it
  // was.
  EXPECT_FALSE(MoveItemUp(items, 0));
  EXPECT_FALSE(MoveItemDown(items, 1));
  EXPECT_FALSE(MoveItemDown(items, 5));
  EXPECT_TRUE(MoveItemDown(items, 0));
  EXPECT_EQ(items[0].Name, "b");
  EXPECT_TRUE(MoveItemUp(items, 1));
  EXPECT_EQ(items[0].Name, "a");
}

}  // namespace
}  // namespace telk
