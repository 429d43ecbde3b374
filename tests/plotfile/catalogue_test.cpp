/*
 * Checks the catalogue a plot file yields: only the last variable list in the file counts, a name
 * listed twice keeps its codes in file order, and names and codes sort as text. It also checks the
 * prefix search over sorted names and how search text splits into a name and a code. CatalogueOf
 * writes the bytes to a temporary file, opens it and passes it to ReadCatalogue, so every case
 * goes through the real file reader.
 */
#include "plotfile/plotresult.h"

#include <gtest/gtest.h>

#include "listof.h"
#include "plotfilebuilder.h"
#include "tempdir.h"

namespace telk {
namespace {

// The temporary directory lives only for this call, but ReadCatalogue has finished with the file
// before the directory is destroyed.
std::optional<TCatalogue> CatalogueOf(const std::string& bytes) {
  test::TempDir dir;
  test::WriteBytes(dir / "rstplt", bytes);
  TPlotFile file;
  EXPECT_TRUE(file.Open(dir / "rstplt"));
  return ReadCatalogue(file);
}

TEST(Catalogue, DistinctNamesWithTheirCodesInFileOrder) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"x", 1}});
  b.PlotRecord({1.0f, 2.0f});
  b.VariableList({{"p", 20}, {"tempf", 10}, {"p", 10}});  // the last list counts
  const auto catalogue = CatalogueOf(b.Bytes());
  ASSERT_TRUE(catalogue.has_value());
  // The first list (time, x) is ignored. "p" appears twice, so its codes stay in file order, 20
  // then 10, and are not sorted.
  EXPECT_EQ(*catalogue, (TCatalogue{{"p", {20, 10}}, {"tempf", {10}}}));
  EXPECT_EQ(SortedNames(*catalogue), (std::vector<std::string>{"p", "tempf"}));
  EXPECT_EQ(SortedCodeTexts({20, 10}), (std::vector<std::string>{"10", "20"}));

  // A file with no variable list gives no catalogue at all. A list with no entries gives a present
  // but empty catalogue.
  EXPECT_FALSE(CatalogueOf(test::TPlotFileBuilder().Bytes()).has_value());
  test::TPlotFileBuilder empty;
  empty.VariableList({});
  EXPECT_EQ(CatalogueOf(empty.Bytes()), TCatalogue{});
}

// Three entries: two passes over them, six steps in all; a progress that says stop at the
// third leaves no catalogue.
TEST(Catalogue, ProgressIsToldOfBothPassesAndStopsThem) {
  const test::TListOf list({{"p", 20}, {"tempf", 10}, {"p", 10}});
  std::vector<std::pair<int64_t, int64_t>> told;
  // Each call reports the steps done so far and the total: 3 entries over two passes is 6, so done
  // runs 0 to 5.
  const auto built = BuildCatalogue(list, [&](int64_t done, int64_t whole) {
    told.emplace_back(done, whole);
    return true;
  });
  EXPECT_EQ(built, (TCatalogue{{"p", {20, 10}}, {"tempf", {10}}}));
  EXPECT_EQ(told, (std::vector<std::pair<int64_t, int64_t>>{
                      {0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}}));
  int calls = 0;
  // Calls one and two return true; the third returns false because 3 < 3 fails. That stops the
  // build before any catalogue is made.
  EXPECT_FALSE(BuildCatalogue(list, [&](int64_t, int64_t) { return ++calls < 3; }));
  EXPECT_EQ(calls, 3);
}

TEST(Catalogue, CodesSortAsText) {
  // Compared character by character, "-5" < "100010000" < "20" < "9", not numeric order.
  EXPECT_EQ(SortedCodeTexts({9, 100010000, -5, 20}),
            (std::vector<std::string>{"-5", "100010000", "20", "9"}));
}

TEST(Catalogue, SearchPicksTheFirstItemNotLess) {
  const std::vector<std::string> names = {"p", "tempf", "voidg"};
  // "te" and "tempf" both land on "tempf" (1), and "q" falls between "p" and "tempf" (1). "zz"
  // lies above every name yet still gives the last index, 2.
  const std::pair<const char*, int> cases[] = {{"te", 1}, {"tempf", 1}, {"zz", 2},
                                               {"", 0},   {"a", 0},     {"q", 1}};
  for (const auto& [key, index] : cases) EXPECT_EQ(FirstNotLess(names, key), index) << key;
  // Only an empty list gives -1.
  EXPECT_EQ(FirstNotLess({}, "p"), -1);
  // As text, "2" < "20", so the first code not less than "2" is at index 1.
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
