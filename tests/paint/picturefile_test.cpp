#include "paint/picturefile.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
#include <filesystem>

#include "shell/error.h"
#include "tempdir.h"

namespace telk {
namespace {

TEST(PictureKindOf, ByTheEndingOfTheName) {
  const struct {
    const char* path;
    TPictureKind kind;
  } cases[] = {
      {"chart.png", TPictureKind::Png},   {"chart.SVG", TPictureKind::Svg},
      {"a/b.pdf", TPictureKind::Pdf},     {"chart", TPictureKind::Png},
      {"x.svg/chart", TPictureKind::Png}, {"chart.svg.png", TPictureKind::Png},
  };
  for (const auto& c : cases) EXPECT_EQ(PictureKindOf(c.path), c.kind) << c.path;
}

// Lines, a filled shape and a text, as the charts and the schematic have them.
void PaintSample(QPainter& painter) {
  painter.setPen(QPen(Qt::red, 2));
  painter.drawLine(10, 10, 190, 90);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::blue);
  painter.drawPolygon(QPolygon({QPoint(20, 60), QPoint(80, 60), QPoint(50, 95)}));
  painter.drawText(QPoint(110, 30), QStringLiteral("voidg"));
}

class PictureFileTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) new QGuiApplication(argc, argv);
  }
  test::TempDir dir_;
};

// Each kind holds the same picture: the SVG drawn back as pixels is the PNG, all but the
// edges of the antialiased text.
TEST_F(PictureFileTest, PngSvgAndPdfOfOnePicture) {
  const QSize size(200, 100);
  for (const char* name : {"picture.png", "picture.svg", "picture.pdf"}) {
    SavePicture((dir_ / name).string(), size, PaintSample);
  }
  EXPECT_TRUE(test::ReadBytes(dir_ / "picture.png").starts_with("\x89PNG"));
  const std::string svg = test::ReadBytes(dir_ / "picture.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("voidg"), std::string::npos);  // the text as text
  EXPECT_NE(svg.find("<polygon") + svg.find("<path"), 2 * std::string::npos);
  const std::string pdf = test::ReadBytes(dir_ / "picture.pdf");
  EXPECT_TRUE(pdf.starts_with("%PDF")) << pdf.substr(0, 8);

  const QImage png(QString::fromStdString((dir_ / "picture.png").string()));
  QImage drawn(size, QImage::Format_RGB32);
  drawn.fill(Qt::white);
  QSvgRenderer renderer(QString::fromStdString((dir_ / "picture.svg").string()));
  ASSERT_TRUE(renderer.isValid());
  QPainter painter(&drawn);
  renderer.render(&painter);
  painter.end();
  // Block by block (the antialiased edges of the drawn-back lines differ pixel by pixel).
  const QImage a = png.scaled(size / 10, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage b = drawn.scaled(size / 10, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
      EXPECT_LE(std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                    std::abs(p.blue() - q.blue()),
                60)
          << x << ", " << y;
    }
  }
  EXPECT_EQ(png.pixelColor(50, 75), QColor(Qt::blue));
  EXPECT_EQ(drawn.pixelColor(50, 75), QColor(Qt::blue));
}

// A file that cannot be written is named, and nothing is left behind.
TEST_F(PictureFileTest, AFileThatCannotBeWrittenIsNamedAndLeavesNothing) {
  for (const char* name : {"x.svg", "x.pdf", "x.png"}) {
    const std::string path = (dir_ / "no such folder" / name).string();
    try {
      SavePicture(path, QSize(20, 20), PaintSample);
      ADD_FAILURE() << name << " was reported as written";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 0);
}

}  // namespace
}  // namespace telk
