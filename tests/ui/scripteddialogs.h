/*
 * Implements the program's dialog interface for tests: each call is appended to asked with its
 * kind, title and text, and its answer is taken from the front of a queue the test fills
 * beforehand. Single open and save questions share fileAnswers, so answers must be queued in the
 * order the dialogs come up. An empty queue gives the cancel value: an empty name or list, false,
 * -1, Cancel or no text. Messages picks the message boxes out of the record.
 */
#pragma once

#include <QStringList>
#include <deque>
#include <vector>

#include "ui/userdialogs.h"

namespace telk::test {

// Answers the windows' dialogs from a script and records what they asked.
class TScriptedDialogs final : public TUserDialogs {
 public:
  struct Asked {
    QString kind;  // "open", "save", "message", "confirm", "choose", "yesnocancel", "text"
    // For messages, confirmations and yes/no/cancel questions this holds the caption.
    QString title;
    QString text;  // proposed file or message text
  };

  std::deque<QString> fileAnswers;          // empty text: the user cancels
  std::deque<QStringList> fileListAnswers;  // none left or empty: the user cancels
  std::deque<bool> confirmAnswers;
  std::deque<int> choiceAnswers;           // none left: the user cancels
  std::deque<TAnswer> yesNoCancelAnswers;  // none left: the user cancels
  std::deque<QString> textAnswers;         // none left: the user cancels
  std::vector<Asked> asked;

  QString OpenFileName(const QString& title, const QString& proposed) override {
    asked.push_back({"open", title, proposed});
    return NextFile();
  }
  // Recorded as "open" like a single-file question, but answered from its own queue.
  QStringList OpenFileNames(const QString& title, const QString& proposed) override {
    asked.push_back({"open", title, proposed});
    if (fileListAnswers.empty()) return {};
    QStringList answer = fileListAnswers.front();
    fileListAnswers.pop_front();
    return answer;
  }
  QString SaveFileName(const QString& title, const QString& proposed) override {
    asked.push_back({"save", title, proposed});
    return NextFile();
  }
  void Message(const QString& text, const QString& caption) override {
    // Messages take no answer and are only recorded.
    asked.push_back({"message", caption, text});
  }
  bool Confirm(const QString& text, const QString& caption) override {
    asked.push_back({"confirm", caption, text});
    // An unscripted confirmation is declined.
    if (confirmAnswers.empty()) return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
  }

  int ChooseItem(const QString& title, const QString& text, const QStringList& items) override {
    // Items are joined after the text so a test can check both in one string.
    asked.push_back({"choose", title, text + ": " + items.join(" | ")});
    if (choiceAnswers.empty()) return -1;
    const int answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
  }

  TAnswer YesNoCancel(const QString& text, const QString& caption) override {
    asked.push_back({"yesnocancel", caption, text});
    if (yesNoCancelAnswers.empty()) return TAnswer::Cancel;
    const TAnswer answer = yesNoCancelAnswers.front();
    yesNoCancelAnswers.pop_front();
    return answer;
  }

  std::optional<QString> AskText(const QString& title, const QString& label,
                                 const QString& proposed) override {
    asked.push_back({"text", title, label + ": " + proposed});
    if (textAnswers.empty()) return std::nullopt;
    QString answer = textAnswers.front();
    textAnswers.pop_front();
    return answer;
  }

  // Built anew on each call, in the order shown, so an earlier result does not see later messages.
  std::vector<Asked> Messages() const {
    std::vector<Asked> messages;
    for (const auto& a : asked) {
      if (a.kind == "message") messages.push_back(a);
    }
    return messages;
  }

 private:
  // Used by both OpenFileName and SaveFileName.
  QString NextFile() {
    if (fileAnswers.empty()) return {};
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  }
};

}  // namespace telk::test
