#pragma once

#include <QString>
#include <filesystem>
#include <memory>

#include "scripteddialogs.h"
#include "tempdir.h"
#include "ui/Unit1.h"
#include "ui/requestpage.h"

namespace telk::test {

// The program started in a folder of its own (with an empty vkt.cfg), its dialogs answered
// from a script; Stop() closes it and goes back to the folder the test started in.
struct TWindowFixture {
  std::unique_ptr<TempDir> dir;
  std::filesystem::path previous;
  TScriptedDialogs dialogs;
  std::unique_ptr<TForm1> form1;

  void Start() {
    previous = std::filesystem::current_path();
    dir = std::make_unique<TempDir>();
    std::filesystem::current_path(dir->path());
    WriteBytes(dir->path() / "vkt.cfg", "");
    dialogs = {};
    form1 = CreateMainWindows(dialogs);
  }
  void Stop() {
    form1.reset();
    std::filesystem::current_path(previous);
    dir.reset();
  }
  QString Path(const char* name) const {
    return QString::fromStdString((dir->path() / name).string());
  }
};

// Puts a data table of these texts (two header rows) into the program, as a fill would.
inline void ShowDataTable(TForm1& form1, const TTableRows& rows) {
  form1.Document.DataTable = TDataTable::FromTexts(rows, 2, '.');
  form1.TabSheet4->ShowDataTable();
}

}  // namespace telk::test
