#include "plotfile/plotresult.h"

#include <gtest/gtest.h>

#include "plotfilebuilder.h"
#include "tempdir.h"

namespace telk {
namespace {

std::optional<TCatalogue> CatalogueOf(const std::string& bytes, std::vector<int>* bar = nullptr) {
  test::TempDir dir;
  test::WriteBytes(dir / "rstplt", bytes);
  TPlotFile file;
  EXPECT_TRUE(file.Open(dir / "rstplt"));
  return ReadCatalogue(file, [&](int q) {
    if (bar) bar->push_back(q);
  });
}

TEST(Catalogue, DistinctNamesWithTheirCodesInFileOrder) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"x", 1}});
  b.PlotRecord({1.0f, 2.0f});
  b.VariableList({{"p", 20}, {"tempf", 10}, {"p", 10}});  // the last list counts
  std::vector<int> bar;
  const auto catalogue = CatalogueOf(b.Bytes(), &bar);
  ASSERT_TRUE(catalogue.has_value());
  EXPECT_EQ(*catalogue, (TCatalogue{{"p", {20, 10}}, {"tempf", {10}}}));
  EXPECT_EQ(SortedNames(*catalogue), (std::vector<std::string>{"p", "tempf"}));
  EXPECT_EQ(SortedCodeTexts({20, 10}), (std::vector<std::string>{"10", "20"}));
  EXPECT_EQ(bar.back(), 83);  // 50 + 2 * 50 / 3: the bar is left where the last update put it

  EXPECT_FALSE(CatalogueOf(test::TPlotFileBuilder().Bytes()).has_value());
  test::TPlotFileBuilder empty;
  empty.VariableList({});
  EXPECT_EQ(CatalogueOf(empty.Bytes()), TCatalogue{});
}

TEST(Catalogue, CodesSortAsText) {
  EXPECT_EQ(SortedCodeTexts({9, 100010000, -5, 20}),
            (std::vector<std::string>{"-5", "100010000", "20", "9"}));
}

TEST(Catalogue, SearchPicksTheFirstItemNotLess) {
  const std::vector<std::string> names = {"p", "tempf", "voidg"};
  const std::pair<const char*, int> cases[] = {{"te", 1}, {"tempf", 1}, {"zz", 2},
                                               {"", 0},   {"a", 0},     {"q", 1}};
  for (const auto& [key, index] : cases) EXPECT_EQ(FirstNotLess(names, key), index) << key;
  EXPECT_EQ(FirstNotLess({}, "p"), -1);
  EXPECT_EQ(FirstNotLess({"10", "20"}, "2"), 1);
}

TEST(Catalogue, SearchTextSplitsIntoNameAndCode) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"p   20", "p", "20"}, {"  tempf  ", "tempf", ""}, {"p 2", "p", "2"}, {"", "", ""}};
  for (const auto& [text, name, code] : cases) {
    const TSearchKey key = SplitSearchText(text);
    EXPECT_EQ(key.Name, name);
    EXPECT_EQ(key.Code, code);
  }
}

}  // namespace
}  // namespace telk
