#pragma once

#include <QWidget>

namespace telk {

class TCataloguePanel;
class TDataTablePanel;
class TPageServices;
class TRequestPanel;

// The page "Запрос и RSTPLT": its three banners side by side — the variable catalogue, the
// request and the data table. The state lives in the main window; the panels show it and
// run their commands, each reading another's boxes only through its typed getters.
class TRequestPage final : public QWidget {
  Q_OBJECT
 public:
  explicit TRequestPage(TPageServices& services);

  TCataloguePanel* CataloguePanel = nullptr;
  TRequestPanel* RequestPanel = nullptr;
  TDataTablePanel* DataTablePanel = nullptr;
};

}  // namespace telk
