#pragma once

#include <QString>
#include <utility>

namespace telk {

// Creates a control with the name users' scripts and tests know it by.
template <typename Widget, typename... Args>
Widget* Named(const char* name, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)...);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace telk
