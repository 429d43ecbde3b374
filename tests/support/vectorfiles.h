#pragma once

#include <QString>
#include <QXmlStreamReader>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace telk::test {

// An SVG read back as XML: how many of its elements draw what, and its texts.
struct TSvgContents {
  bool valid = false;
  QString error;
  size_t paths = 0;  // <path> filled: a shape
  size_t texts = 0;  // <text>
  QString text;      // the texts one after another
  // The straight pieces of the lines drawn, by the colour they are stroked in ("#ff0000"):
  // the writer draws a solid curve as a <polyline> of two points for each piece, a dashed
  // one as an unfilled <path> of them all.
  std::map<std::string, size_t> pieces;
};

inline TSvgContents ReadSvg(const std::string& svg) {
  TSvgContents contents;
  QXmlStreamReader xml(QByteArray::fromStdString(svg));
  // The stroke and fill of the groups around, the innermost last.
  struct TLook {
    std::string stroke, fill;
  };
  std::vector<TLook> looks = {{"none", "none"}};
  const auto attribute = [&](const char* name, const std::string& around) {
    const auto value = xml.attributes().value(QString::fromLatin1(name));
    return value.isEmpty() ? around : value.toString().toStdString();
  };
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement && xml.name() == QStringLiteral("g")) {
      looks.pop_back();
    }
    if (token != QXmlStreamReader::StartElement) continue;
    if (xml.name() == QStringLiteral("g")) {
      looks.push_back(
          {attribute("stroke", looks.back().stroke), attribute("fill", looks.back().fill)});
    }
    if (xml.name() == QStringLiteral("path")) {
      const std::string fill = attribute("fill", looks.back().fill);
      if (fill == "none" && looks.back().stroke != "none") {
        const QString d = xml.attributes().value(QStringLiteral("d")).toString();
        contents.pieces[looks.back().stroke] += static_cast<size_t>(d.count(u'L'));
      } else {
        ++contents.paths;
      }
    }
    if (xml.name() == QStringLiteral("polyline")) {
      const qsizetype points = xml.attributes()
                                   .value(QStringLiteral("points"))
                                   .toString()
                                   .split(u' ', Qt::SkipEmptyParts)
                                   .size();
      contents.pieces[looks.back().stroke] += points > 1 ? points - 1 : 0;
    }
    if (xml.name() == QStringLiteral("text")) {
      ++contents.texts;
      contents.text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
  }
  contents.valid = !xml.hasError();
  contents.error = xml.errorString();
  return contents;
}

// A PDF's pages: each page's size in points (its media box), in the order they stand.
struct TPdfPageSize {
  double width = 0, height = 0;
};
inline std::vector<TPdfPageSize> PdfPageSizes(const std::string& pdf) {
  std::vector<TPdfPageSize> pages;
  static const std::regex box(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
  for (auto found = std::sregex_iterator(pdf.begin(), pdf.end(), box);
       found != std::sregex_iterator(); ++found) {
    pages.push_back({std::atof((*found)[1].str().c_str()), std::atof((*found)[2].str().c_str())});
  }
  return pages;
}

}  // namespace telk::test
