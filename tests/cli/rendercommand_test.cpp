#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"
#include "tempdir.h"

namespace telk::cli {
namespace {

class RenderCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    test::WriteBytes(dir_ / "plant.model",
                     "begin\nseries a voidg 0 1 0 0 0\nvol 1 0 1 1 5 1\nvol 1 0 1 2 5 1\nend\n");
    test::WriteBytes(dir_ / "data.txt", "  0  0  0\r\n  1  1  0.5\r\n  2  0.5  1\r\n");
  }
  int Render(const Arguments& args) {
    std::ostringstream out;
    err_.str("");
    Arguments all = {"--model", (dir_ / "plant.model").string(), "--data",
                     (dir_ / "data.txt").string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunRenderCommand(all, out, err_);
  }
  test::TempDir dir_;
  std::ostringstream err_;
};

TEST_F(RenderCommandTest, AFrameAndASequence) {
  EXPECT_EQ(Render({"--time", "1.5", "-o", (dir_ / "frame.png").string(), "--size", "300x200"}), 0)
      << err_.str();
  EXPECT_TRUE(test::ReadBytes(dir_ / "frame.png").starts_with("\x89PNG"));
  EXPECT_EQ(Render({"--from", "0", "--to", "2", "--step", "0.5", "-o", (dir_ / "frames").string()}),
            0)
      << err_.str();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "frames"), {}), 5);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "frames" / "frame_00005.png"));
}

TEST_F(RenderCommandTest, BadArgumentsSayWhat) {
  EXPECT_NE(Render({"--time", "abc", "-o", (dir_ / "x.png").string()}), 0);
  EXPECT_NE(err_.str().find("abc"), std::string::npos);
  EXPECT_NE(Render({"--time", "1", "--size", "5x5", "-o", (dir_ / "x.png").string()}), 0);
  EXPECT_NE(Render({"--from", "0", "--to", "1", "-o", (dir_ / "f").string()}), 0);  // no step
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x.png"));
}

}  // namespace
}  // namespace telk::cli
