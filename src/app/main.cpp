/*
 * Starts the desktop program: it sets up Qt with the Russian translation of its standard dialog
 * texts when that can be loaded, creates the main windows with Qt-backed dialogs and runs the
 * event loop.
 */
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/Unit1.h"
#include "ui/userdialogs.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("TELK"));

  // The windows speak Russian; so do the standard buttons of Qt's dialogs.
  QTranslator translator;
  if (translator.load(QStringLiteral("qtbase_ru"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&translator);
  }

  telk::TQtDialogs dialogs;
  const auto mainWindow = telk::CreateMainWindows(dialogs);
  // The dialogs get the main window as their parent only once that window exists.
  dialogs.SetParent(mainWindow.get());
  return QApplication::exec();
}
