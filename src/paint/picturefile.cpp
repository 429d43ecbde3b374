#include "paint/picturefile.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <filesystem>
#include <memory>

#include "paint/schematicpainter.h"
#include "shell/error.h"
#include "shell/lettercase.h"

namespace telk {

TPictureKind PictureKindOf(const std::string& path) {
  const std::string ending = AsciiLower(std::filesystem::path(path).extension().string());
  if (ending == ".svg") return TPictureKind::Svg;
  if (ending == ".pdf") return TPictureKind::Pdf;
  return TPictureKind::Png;
}

namespace {

// A file beside the target, renamed over it only when the picture is wholly written.
class TTemporaryPicture {
 public:
  explicit TTemporaryPicture(const std::string& path)
      : path_(path), temporary_(path + ".telk-tmp") {}
  ~TTemporaryPicture() {
    std::error_code ignored;
    if (!done_) std::filesystem::remove(temporary_, ignored);
  }
  QString Name() const { return QString::fromStdString(temporary_); }
  void PutInPlace() {
    std::error_code error;
    if (!std::filesystem::exists(temporary_, error)) Fail();
    std::filesystem::rename(temporary_, path_, error);
    if (error) Fail();
    done_ = true;
  }
  [[noreturn]] void Fail() const { throw Error("Не удалось записать файл " + path_); }

 private:
  std::string path_, temporary_;
  bool done_ = false;
};

// The resolution the images are painted at, so that texts (sized in points) stand as large
// against the lines in every kind.
int ImageDotsPerInch() { return QImage(1, 1, QImage::Format_RGB32).logicalDpiY(); }

void PaintOnWhite(QPainter& painter, QSize size, const std::function<void(QPainter&)>& paint) {
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
  paint(painter);
}

}  // namespace

void SavePicture(const std::string& path, QSize size, const std::function<void(QPainter&)>& paint) {
  switch (PictureKindOf(path)) {
    case TPictureKind::Png: {
      QImage image(size, QImage::Format_RGB32);
      {
        QPainter painter(&image);
        PaintOnWhite(painter, size, paint);
      }
      SavePng(image, path);
      return;
    }
    case TPictureKind::Svg: {
      TTemporaryPicture file(path);
      {
        QSvgGenerator svg;
        svg.setFileName(file.Name());
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(ImageDotsPerInch());
        svg.setTitle(QString::fromStdString(std::filesystem::path(path).stem().string()));
        QPainter painter;
        if (!painter.begin(&svg)) file.Fail();
        PaintOnWhite(painter, size, paint);
        if (!painter.end()) file.Fail();
      }
      file.PutInPlace();
      return;
    }
    case TPictureKind::Pdf: {
      TTemporaryPicture file(path);
      {
        // One page the picture's size, a pixel of the image to a dot.
        QPdfWriter pdf(file.Name());
        pdf.setCreator(QStringLiteral("TELK"));
        const int dpi = ImageDotsPerInch();
        pdf.setResolution(dpi);
        pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / dpi, QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf)) file.Fail();
        PaintOnWhite(painter, size, paint);
        if (!painter.end()) file.Fail();
      }
      file.PutInPlace();
      return;
    }
  }
}

}  // namespace telk
