#pragma once

#include <functional>
#include <optional>

#include "plotfile/plotfile.h"
#include "reading/resultfile.h"

namespace telk {

// The catalogue of the last variable list of the file; empty when the file has none.
// `progress` is told how far each list's catalogue has come (see BuildCatalogue) and asked
// between lists whether to go on.
std::optional<TCatalogue> ReadCatalogue(TPlotFile& file, const TProgress& progress = {});

// The catalogue of the first variable list of the file, read without walking the rest of it
// (the last list is that one in nearly every file); empty when the file has none.
std::optional<TCatalogue> ReadFirstCatalogue(TPlotFile& file);

// A RELAP5 restart-plot file as a result file.
class TPlotResultFile : public TResultFile {
 public:
  // Throws Error when the file does not open.
  explicit TPlotResultFile(const std::filesystem::path& path);

  TResultKind Kind() const override { return TResultKind::PlotFile; }
  const std::filesystem::path& Path() const override { return file_.Path(); }
  std::optional<TCatalogue> Catalogue(const TProgress& progress) override;
  std::optional<TCatalogue> FirstCatalogue() override;
  std::vector<size_t> ItemsInFileOrder(const TRequest& request) override;
  std::unique_ptr<TResultReading> Read(const TRequest& request) override;
  TFileWindow::Change Refresh() override { return file_.Refresh(); }
  const std::vector<std::string>& Problems() const override { return file_.Problems(); }
  bool EndsInsideRecord() const override { return file_.EndsInsideRecord(); }

 private:
  TPlotFile file_;
};

}  // namespace telk
