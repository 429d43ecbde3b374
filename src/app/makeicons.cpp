// Writes the program's icon as PNG files for the desktop's icon theme:
//   telk-make-icons FOLDER   ->   FOLDER/SIZExSIZE/apps/telk.png
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "ui/programicon.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "Использование: telk-make-icons ПАПКА\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  // One PNG is written for each of these pixel sizes.
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    const QString file = root.filePath(folder + QStringLiteral("/telk.png"));
    // Writing stops at the first folder or file that fails, with exit code 1; a wrong argument
    // count has already exited with 2.
    if (!root.mkpath(folder) || !telk::ProgramIconImage(size).save(file, "PNG")) {
      std::fprintf(stderr, "Не удалось записать %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
