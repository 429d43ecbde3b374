/*
 * Splits a line in one left-to-right scan into views of its words, stopping at the first comment
 * character outside quotes.
 */
#include "deck/decktokenizer.h"

#include "shell/trim.h"

namespace telk {
namespace {

bool IsSeparator(char c) { return c == ' ' || c == ','; }
bool IsCommentStart(char c) { return c == '*' || c == '$'; }

}  // namespace

void SplitDeckCard(std::string_view line, TDeckCard& card) {
  // The card is reused across calls, so every field is reset.
  card.CardWord = {};
  card.Data.clear();
  card.CommentFollows = false;
  line = Trim(line);

  bool first = true;
  bool followed = false;  // whether anything stands after the first word
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (IsSeparator(c)) {
      ++i;
      continue;
    }
    if (IsCommentStart(c)) {
      if (!first) followed = true;
      card.CommentFollows = true;
      break;
    }
    std::string_view word;
    if (c == '"') {
      const size_t close = line.find('"', i + 1);
      // A quote left open takes the rest of the line.
      const size_t end = close == line.npos ? line.size() : close;
      word = line.substr(i + 1, end - i - 1);
      i = close == line.npos ? line.size() : close + 1;
    } else {
      size_t end = i;
      while (end < line.size() && !IsSeparator(line[end]) && !IsCommentStart(line[end]) &&
             line[end] != '"') {
        ++end;
      }
      word = line.substr(i, end - i);
      i = end;
    }
    word = Trim(word);
    if (first) {
      card.CardWord = word;
      first = false;
      // Anything left after the first word, even a comma, makes it the card word: "100," gives
      // card word "100", while "100" alone gives none.
      followed = i < line.size();
    } else {
      card.Data.push_back(word);
    }
  }
  if (!followed) card.CardWord = {};
}

}  // namespace telk
