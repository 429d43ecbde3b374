#pragma once

#include <QSize>
#include <cstddef>
#include <functional>
#include <string>

class QPainter;

namespace telk {

// What a picture is saved as, by the ending of the file's name: a PNG image, or the same
// picture with its lines and text kept as vectors in SVG or PDF (any other name: PNG).
enum class TPictureKind { Png, Svg, Pdf };
TPictureKind PictureKindOf(const std::string& path);

// Writes the picture of the given size that `paint` draws (on a white ground), in the kind
// its name asks for, through a temporary file: nothing is left behind when it cannot be
// written, and Error names the file.
void SavePicture(const std::string& path, QSize size, const std::function<void(QPainter&)>& paint);

// Writes `count` pictures of the same size as the pages of one PDF titled `title`, the k-th
// drawn by `paint(painter, k)` on a white ground, as SavePicture writes one. The file holds no
// time stamp: the same pages give the same bytes.
void SavePdfPages(const std::string& path, const std::string& title, QSize size, size_t count,
                  const std::function<void(QPainter&, size_t)>& paint);

}  // namespace telk
