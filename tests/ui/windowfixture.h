#pragma once

#include <QString>
#include <filesystem>
#include <memory>

#include "scripteddialogs.h"
#include "tempdir.h"
#include "ui/Unit1.h"
#include "ui/datatablepanel.h"
#include "ui/requestpage.h"
#include "useractions.h"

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

  // As a user would: the shared heated channel's deck, the whole plant with its heat
  // structure, its request and the run's records in the data table (start -1 takes the
  // record at 0). False when the shared files are not here.
  bool LoadTheSharedChannelRun() {
    const std::filesystem::path shared = TELK_SHARED_DIR;
    if (!std::filesystem::exists(shared / "rstplt/lm_pwr_rstplt.bin")) return false;
    const auto file = [&](const char* path) {
      return QString::fromStdString((shared / path).string());
    };
    dialogs.fileAnswers = {file("decks/lm_pwr_channel_input.i")};
    Click("BitBtn16");
    Click("CheckBoxWithHeat");
    Click("BitBtnWholePlant");
    Click("BitBtn1");
    Type("Edit2", "-1");
    dialogs.fileAnswers = {file("rstplt/lm_pwr_rstplt.bin")};
    Click("BitBtn22");
    return true;
  }
};

// Puts a data table of these texts (two header rows) into the program, as a fill would.
inline void ShowDataTable(TForm1& form1, const TTableRows& rows) {
  form1.Document.DataTable = TDataTable::FromTexts(rows, 2, '.');
  form1.TabSheet4->DataTablePanel->ShowDataTable();
}

}  // namespace telk::test
