#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ui/stringgrid.h"

// What a user does with the mouse and the keys, on controls found by their object names.
namespace telk::test {

// Brings the page that holds the control to the front and lets the window lay it out, so
// that the control is on screen where a user would click it.
inline void BringForward(QWidget* control) {
  for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
    auto* pages = qobject_cast<QTabWidget*>(w->parentWidget());
    if (pages == nullptr && w->parentWidget() != nullptr) {
      pages = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
    }
    if (pages != nullptr && pages->indexOf(w) >= 0) pages->setCurrentWidget(w);
  }
  QApplication::processEvents();
}

// The control of that name and type in the program's windows; fails the test when none is.
template <typename Control>
Control* Find(const char* name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String(name)) {
      if (auto* control = qobject_cast<Control*>(window)) return control;
    }
    if (auto* control = window->findChild<Control*>(QString::fromLatin1(name))) return control;
  }
  qFatal("no control named %s", name);
}

inline void Click(QWidget* control) {
  BringForward(control);
  QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

inline void Click(const char* name) { Click(Find<QWidget>(name)); }

inline void ClickItem(QListWidget* list, int row) {
  BringForward(list);
  QListWidgetItem* item = list->item(row);
  list->scrollToItem(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

inline void ClickItem(const char* list, int row) { ClickItem(Find<QListWidget>(list), row); }

// Clicks a data cell of a grid, in the grid's own numbering (fixed rows included).
inline void ClickCell(TStringGrid* grid, int row, int column = 0, bool twice = false) {
  BringForward(grid);
  const QModelIndex index = grid->model()->index(row - grid->FixedRows(), column);
  grid->scrollTo(index);
  const QPoint at = grid->visualRect(index).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
  if (twice) QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

inline void Key(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  BringForward(control);
  control->setFocus();
  QTest::keyClick(control, key, modifiers);
}

// Replaces the text of an edit box as a user types it.
inline void Type(QLineEdit* edit, const QString& text) {
  BringForward(edit);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

inline void Type(const char* name, const QString& text) { Type(Find<QLineEdit>(name), text); }

// Drags a slider's handle to the position: pressed, moved there, released.
inline void Slide(QSlider* slider, int position) {
  BringForward(slider);
  slider->setSliderDown(true);
  slider->setSliderPosition(position);
  slider->setSliderDown(false);
}

inline QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items.append(list->item(i)->text());
  return items;
}

}  // namespace telk::test
