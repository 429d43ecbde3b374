#include "paint/picturefile.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <filesystem>
#include <fstream>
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
  // Made at once, so that a folder that cannot be written is told here, in the program's
  // words, before the writer warns of it on the console.
  explicit TTemporaryPicture(const std::string& path)
      : path_(path), temporary_(path + ".telk-tmp") {
    if (!std::ofstream(temporary_, std::ios::binary)) Fail();
  }
  ~TTemporaryPicture() {
    std::error_code ignored;
    if (!done_) std::filesystem::remove(temporary_, ignored);
  }
  QString Name() const { return QString::fromStdString(temporary_); }
  const std::string& Path() const { return temporary_; }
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

// The PDF writer stamps the document's information with the time it was written; blanks over
// that entry (the same number of bytes, so every offset the file lists stays right) leave a
// file that depends on its pages alone — a report rendered again can be compared byte for byte.
void BlankCreationDate(const std::string& path) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string head(8192, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(file.gcount()));
  const size_t from = head.find("/CreationDate (");
  const size_t to = from == std::string::npos ? from : head.find(')', from);
  if (to == std::string::npos) return;
  file.clear();
  file.seekp(static_cast<std::streamoff>(from));
  const std::string blanks(to + 1 - from, ' ');
  file.write(blanks.data(), static_cast<std::streamsize>(blanks.size()));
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
    case TPictureKind::Pdf:
      SavePdfPages(path, {}, size, 1, [&](QPainter& painter, size_t) { paint(painter); });
      return;
  }
}

void SavePdfPages(const std::string& path, const std::string& title, QSize size, size_t count,
                  const std::function<void(QPainter&, size_t)>& paint) {
  TTemporaryPicture file(path);
  {
    // Pages the picture's size, a pixel of the image to a dot.
    QPdfWriter pdf(file.Name());
    pdf.setCreator(QStringLiteral("TELK"));
    pdf.setTitle(QString::fromStdString(title));
    const int dpi = ImageDotsPerInch();
    pdf.setResolution(dpi);
    pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / dpi, QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf)) file.Fail();
    for (size_t page = 0; page < count; ++page) {
      if (page > 0 && !pdf.newPage()) file.Fail();
      PaintOnWhite(painter, size, [&](QPainter& on) { paint(on, page); });
    }
    if (!painter.end()) file.Fail();
  }
  BlankCreationDate(file.Path());
  file.PutInPlace();
}

}  // namespace telk
