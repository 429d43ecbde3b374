#pragma once

#include <QFont>
#include <QString>
#include <QStyle>
#include <QToolButton>
#include <functional>
#include <string>
#include <utility>

class QAbstractItemView;
class QLineEdit;
class QListWidget;

namespace telk {

// Marks a change the program makes to a control itself (a list refilled, a row picked), so
// that the control's handler, which is for the user's changes, lets it pass; the mark goes
// when the scope ends, also when it ends by an exception, and a mark set before stays.
class TProgramChange {
 public:
  explicit TProgramChange(bool& changing) : changing_(changing), was_(changing) { changing = true; }
  ~TProgramChange() { changing_ = was_; }
  TProgramChange(const TProgramChange&) = delete;
  TProgramChange& operator=(const TProgramChange&) = delete;

 private:
  bool& changing_;
  bool was_;
};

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

// Runs the command when the user picks a row of the list or grid, with the mouse or the
// keys, as a click does. Rows the program picks itself while *quiet is true run nothing.
void OnPick(QAbstractItemView* view, std::function<void()> command, const bool* quiet = nullptr);

// A text box too narrow for what the program puts in it shows its beginning, and the whole
// text as its hint.
void ShowWholeText(QLineEdit* edit);

// Adds an item of `text` to the list with the hint of the variable `name`: what it is and
// its unit.
void AddVariableItem(QListWidget* list, const std::string& text, const std::string& name);

// The system's fixed-pitch font, or, where that is not truly of one width (some "mono"
// fonts have wide glyphs too), the first installed font that is.
QFont FixedPitchFont();

}  // namespace telk
