#pragma once

#include "ui/toolwindow.h"

namespace telk {

class TForm1;

// The model builder window, in which the user arranges the schematic.
class TForm4 final : public TToolWindow {
  Q_OBJECT
 public:
  explicit TForm4(TForm1* main);

 private:
  TForm1* main_;
};

}  // namespace telk
