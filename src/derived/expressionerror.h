#pragma once

#include <cstddef>
#include <string>

#include "shell/error.h"

namespace telk {

// A wrong expression: the message names the place ("позиция 14: неизвестная переменная …").
class TExpressionError : public Error {
 public:
  TExpressionError(size_t position, const std::string& what)
      : Error("позиция " + std::to_string(position) + ": " + what),
        position_(position),
        what_(what) {}
  size_t Position() const { return position_; }      // 1 for the first character
  const std::string& What() const { return what_; }  // without the place

 private:
  size_t position_;
  std::string what_;
};

}  // namespace telk
