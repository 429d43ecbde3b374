#include "ui/Unit4.h"

#include "ui/Unit1.h"

namespace telk {

TForm4::TForm4(TForm1* main)
    : TToolWindow(main, QStringLiteral("Построение TELK"), QSize(258, 575)), main_(main) {
  setObjectName(QStringLiteral("Form4"));
  move(1000, 100);
}

}  // namespace telk
