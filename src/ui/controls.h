#pragma once

#include <QString>
#include <QStyle>
#include <QToolButton>
#include <utility>

namespace telk {

// Creates a control with the name users' scripts and tests know it by.
template <typename Widget, typename... Args>
Widget* Named(const char* name, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)...);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A button that shows a standard glyph and says what it does in its hint.
inline QToolButton* GlyphButton(const char* name, const QString& hint, QStyle::StandardPixmap glyph,
                                QWidget* parent) {
  auto* button = Named<QToolButton>(name, parent);
  button->setToolTip(hint);
  button->setIcon(parent->style()->standardIcon(glyph));
  return button;
}

}  // namespace telk
