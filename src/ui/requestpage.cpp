/*
 * Builds the request page from three panels side by side: the catalogue, the request panel (given
 * the catalogue) and the data table panel (given the request panel), which takes all the spare
 * width.
 */
#include "ui/requestpage.h"

#include <QHBoxLayout>

#include "ui/cataloguepanel.h"
#include "ui/datatablepanel.h"
#include "ui/requestpanel.h"

namespace telk {

TRequestPage::TRequestPage(TPageServices& services) {
  setObjectName(QStringLiteral("TabSheet4"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  CataloguePanel = new TCataloguePanel(services, this);
  RequestPanel = new TRequestPanel(services, *CataloguePanel, this);
  DataTablePanel = new TDataTablePanel(services, *RequestPanel, this);
  layout->addWidget(CataloguePanel);
  layout->addWidget(RequestPanel);
  layout->addWidget(DataTablePanel, 1);
}

}  // namespace telk
