#pragma once

#include <stdexcept>
#include <string>

namespace telk {

// An error a user should read: the message is complete, in the program's language,
// and names the file or value concerned. Commands of the windows show it in a box.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace telk
