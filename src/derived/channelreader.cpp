/*
 * Reads a user's expression into a tree of nodes the expression library can run. Numbers and other
 * characters are copied as they are. A column (a name, a blank and a code), time, ddt, smooth,
 * integral, and sum, max, min or avg over a code pattern each become a variable _colK with a
 * binding; time functions hold their argument as a nested node. Every copy and variable records a
 * piece mapping it to the user's place. Each node is checked by the library as soon as it is read,
 * so faults point into the user's text.
 */
#include "derived/channelreader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "derived/channelerrors.h"

namespace telk {
namespace {

// Depth counts nested time-function arguments from 0 at the root; an argument at depth 33 is
// refused at its first place.
constexpr size_t kDeepestNesting = 32;
constexpr size_t kLongestSmoothing = 1000000;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Whether a code matches a pattern in which '*' stands for any run of characters. (The usual
// walk that returns to the last star: time in proportion to the lengths' product at worst,
// however many stars.)
bool CodeMatches(std::string_view pattern, std::string_view code) {
  // For example "10*" matches the codes "10" and "1001" but not "110". An empty pattern matches
  // only an empty code.
  size_t p = 0, c = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (c < code.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = c;
    } else if (p < pattern.size() && pattern[p] == code[c]) {
      ++p;
      ++c;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      c = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

class TReader {
 public:
  TReader(std::string_view text, const std::vector<std::string>& columns) : text_(text) {
    for (const std::string& column : columns) {
      const size_t space = column.find(' ');
      // A column "p 100010000" gives name "p" and code "100010000"; names are lower-cased, so they
      // match in any case. A column without a blank has an empty code, which only the one-word
      // lookup finds.
      names_.push_back(Lower(column.substr(0, space)));
      codes_.push_back(space == std::string::npos ? std::string() : column.substr(space + 1));
    }
  }

  std::unique_ptr<TNode> Read(size_t begin, size_t end, size_t depth) {
    if (depth > kDeepestNesting) throw TExpressionError(begin + 1, "слишком глубокое вложение");
    auto node = std::make_unique<TNode>();
    size_t i = begin;
    while (i < end) {
      const char c = text_[i];
      // A number is taken whole with its exponent, so the "e" of "2.5e-3" is not read as a name.
      // In "2e" the number stops before the "e", which goes to the name reader.
      if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
        const size_t stop = NumberEnd(i, end);
        Copy(*node, i, stop);
        i = stop;
      } else if (IsNameStart(c)) {
        i = ReadName(*node, i, end, depth);
      } else {
        Copy(*node, i, i + 1);
        ++i;
      }
    }
    CheckWithLibrary(*node, begin);
    return node;
  }

  std::vector<size_t> UsedColumns() const {
    std::vector<size_t> used(used_.begin(), used_.end());
    return used;
  }

 private:
  size_t NumberEnd(size_t i, size_t end) const {
    while (i < end && (std::isdigit(static_cast<unsigned char>(text_[i])) || text_[i] == '.')) ++i;
    if (i < end && (text_[i] == 'e' || text_[i] == 'E')) {
      size_t j = i + 1;
      if (j < end && (text_[j] == '+' || text_[j] == '-')) ++j;
      if (j < end && std::isdigit(static_cast<unsigned char>(text_[j]))) {
        while (j < end && std::isdigit(static_cast<unsigned char>(text_[j]))) ++j;
        return j;
      }
    }
    return i;
  }

  void Copy(TNode& node, size_t from, size_t to) {
    node.pieces.push_back({node.text.size(), from, to - from, true});
    node.text.append(text_.substr(from, to - from));
  }

  void Bind(TNode& node, TBinding binding, size_t from, size_t to) {
    node.pieces.push_back({node.text.size(), from, to - from, false});
    // The variable's index is the binding's position, so the name must be made before the binding
    // is pushed.
    node.text += VariableName(node.bindings.size());
    for (size_t column : binding.columns) used_.insert(column);
    node.bindings.push_back(std::move(binding));
  }

  size_t SkipSpaces(size_t i, size_t end) const {
    while (i < end && IsSpace(text_[i])) ++i;
    return i;
  }

  // The closing parenthesis of the one at `open`.
  size_t Closing(size_t open, size_t end) const {
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
      if (text_[i] == '(') ++depth;
      // Counts every parenthesis from open on. With none closing it before end, the fault points
      // at the opening one.
      if (text_[i] == ')' && --depth == 0) return i;
    }
    throw TExpressionError(open + 1, "не закрыта скобка");
  }

  // A code after a name: digits and '*'; its end, or `from` when there is none.
  size_t CodeEnd(size_t from, size_t end) const {
    size_t i = from;
    while (i < end && (std::isdigit(static_cast<unsigned char>(text_[i])) || text_[i] == '*')) ++i;
    // A code ends where the name of something else could not begin.
    if (i < end && IsNameChar(text_[i])) return from;
    return i;
  }

  std::vector<size_t> Matching(const std::string& name, std::string_view pattern) const {
    std::vector<size_t> found;
    for (size_t k = 0; k < names_.size(); ++k) {
      if (names_[k] == name && CodeMatches(pattern, codes_[k])) found.push_back(k);
    }
    return found;
  }

  size_t ReadName(TNode& node, size_t i, size_t end, size_t depth) {
    size_t j = i;
    while (j < end && IsNameChar(text_[j])) ++j;
    const std::string name = Lower(text_.substr(i, j - i));
    const size_t next = SkipSpaces(j, end);
    // A name before "(" is a function call. ddt, smooth and integral are always read here; sum,
    // max, min and avg only when their argument is a pattern. Any other name is left to the
    // library.
    if (next < end && text_[next] == '(') {
      if (name == "ddt" || name == "smooth" || name == "integral") {
        return ReadTimeFunction(node, name, i, next, end, depth);
      }
      if (name == "sum" || name == "max" || name == "min" || name == "avg") {
        if (const size_t stop = ReadPatternFunction(node, name, i, next, end)) return stop;
      }
      Copy(node, i, j);
      return j;
    }
    // A name, a blank and digits: a column. (A '*' after the digits multiplies; patterns are
    // read only as the argument of sum, max, min and avg.)
    if (next > j && next < end && std::isdigit(static_cast<unsigned char>(text_[next]))) {
      size_t codeEnd = next;
      while (codeEnd < end && std::isdigit(static_cast<unsigned char>(text_[codeEnd]))) ++codeEnd;
      if (codeEnd == end || !IsNameChar(text_[codeEnd])) {
        const std::string_view code = text_.substr(next, codeEnd - next);
        const std::string shown(text_.substr(i, codeEnd - i));
        const std::vector<size_t> found = Matching(name, code);
        if (found.empty()) throw TExpressionError(i + 1, "неизвестная переменная «" + shown + "»");
        Bind(node, {TBindingKind::Column, {found.front()}, nullptr, 0}, i, codeEnd);
        return codeEnd;
      }
    }
    // This check comes after the column lookup, so "time" followed by a blank and digits is read
    // as a column.
    if (name == "time") {
      Bind(node, {TBindingKind::Time, {}, nullptr, 0}, i, j);
      return j;
    }
    // A channel of one word (one of the user's own).
    const std::vector<size_t> found = Matching(name, "");
    if (!found.empty()) {
      Bind(node, {TBindingKind::Column, {found.front()}, nullptr, 0}, i, j);
      return j;
    }
    Copy(node, i, j);  // a function or constant of the library, or a name it will not know
    return j;
  }

  size_t ReadTimeFunction(TNode& node, const std::string& name, size_t i, size_t open, size_t end,
                          size_t depth) {
    const size_t close = Closing(open, end);
    size_t argumentEnd = close;
    TBinding binding;
    binding.kind = name == "ddt"      ? TBindingKind::Derivative
                   : name == "smooth" ? TBindingKind::Smooth
                                      : TBindingKind::Integral;
    if (binding.kind == TBindingKind::Smooth) {
      // The count follows the last top-level comma, so a comma inside a nested call stays in the
      // argument: "smooth(max(a, b), 5)" smooths max(a, b) over 5 records.
      const size_t comma = LastTopLevelComma(open + 1, close);
      if (comma == std::string_view::npos) {
        throw TExpressionError(close + 1, "smooth: нужно число записей - smooth(x, N)");
      }
      binding.count = SmoothingCount(comma + 1, close);
      argumentEnd = comma;
    }
    if (SkipSpaces(open + 1, argumentEnd) == argumentEnd) {
      throw TExpressionError(open + 2, name + ": нет аргумента");
    }
    // The argument becomes its own node one level deeper and is checked on its own. The whole call
    // in the user's text maps to one variable.
    binding.inner = Read(open + 1, argumentEnd, depth + 1);
    Bind(node, std::move(binding), i, close + 1);
    return close + 1;
  }

  // sum(name pattern) and the like over the columns the pattern matches; 0 when the
  // parentheses hold something else (the library's own function then).
  size_t ReadPatternFunction(TNode& node, const std::string& name, size_t i, size_t open,
                             size_t end) {
    const size_t close = Closing(open, end);
    const size_t nameStart = SkipSpaces(open + 1, close);
    size_t nameEnd = nameStart;
    while (nameEnd < close && IsNameChar(text_[nameEnd])) ++nameEnd;
    const size_t codeStart = SkipSpaces(nameEnd, close);
    // Anything but a name, blanks and a code inside the parentheses hands the call back. "max(a,
    // b)" has no blank-separated code and "sum(p 100)" has no "*", so both go to the library, the
    // latter with p 100 read as a column.
    if (nameEnd == nameStart || codeStart == nameEnd || !IsNameStart(text_[nameStart])) return 0;
    const size_t codeEnd = CodeEnd(codeStart, close);
    if (codeEnd == codeStart || SkipSpaces(codeEnd, close) != close) return 0;
    const std::string_view pattern = text_.substr(codeStart, codeEnd - codeStart);
    if (pattern.find('*') == std::string_view::npos) return 0;
    const std::vector<size_t> found =
        Matching(Lower(text_.substr(nameStart, nameEnd - nameStart)), pattern);
    // A pattern that matches no column is an error, not an empty reduction.
    if (found.empty()) {
      throw TExpressionError(nameStart + 1,
                             "нет столбцов по образцу «" +
                                 std::string(text_.substr(nameStart, codeEnd - nameStart)) + "»");
    }
    const TBindingKind kind = name == "sum"   ? TBindingKind::Sum
                              : name == "max" ? TBindingKind::Max
                              : name == "min" ? TBindingKind::Min
                                              : TBindingKind::Avg;
    Bind(node, {kind, found, nullptr, 0}, i, close + 1);
    return close + 1;
  }

  size_t LastTopLevelComma(size_t from, size_t to) const {
    size_t comma = std::string_view::npos;
    int depth = 0;
    for (size_t k = from; k < to; ++k) {
      if (text_[k] == '(') ++depth;
      if (text_[k] == ')') --depth;
      if (text_[k] == ',' && depth == 0) comma = k;
    }
    return comma;
  }

  size_t SmoothingCount(size_t from, size_t to) const {
    const size_t start = SkipSpaces(from, to);
    size_t stop = to;
    while (stop > start && IsSpace(text_[stop - 1])) --stop;
    size_t count = 0;
    // The whole trimmed text must be the number: "5.0" and "-1" are refused, as are 0 and counts
    // above the limit.
    const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + stop, count);
    if (error != std::errc() || end != text_.data() + stop || count == 0 ||
        count > kLongestSmoothing) {
      throw TExpressionError(start + 1, "smooth: число записей - целое от 1 до 1000000");
    }
    return count;
  }

  // The library reads the node's text now, so that a fault is told before any work.
  void CheckWithLibrary(const TNode& node, size_t begin) const {
    // An empty expression, or one of blanks only, is refused at the place where the node begins;
    // an empty user text gives place 1.
    if (node.text.find_first_not_of(" \t") == std::string::npos) {
      throw TExpressionError(begin + 1, "пустое выражение");
    }
    try {
      TCompiled compiled(node);
      // One evaluation with every variable at 0 makes the library report its faults now. A comma
      // list such as "1, 2" runs but gives two results and is refused at its first comma.
      compiled.parser.Eval();
      if (compiled.parser.GetNumResults() != 1) {
        throw TExpressionError(OriginalPlace(node, node.text.find(',')),
                               "выражение даёт несколько значений через запятую");
      }
    } catch (const mu::Parser::exception_type& fault) {
      // Only the library's faults are caught here; the TExpressionError above passes through
      // unchanged.
      throw ExplainedFault(fault, node, text_);
    }
  }

  std::string_view text_;
  std::vector<std::string> names_, codes_;
  std::set<size_t> used_;
};

}  // namespace

TReadChannel ReadChannel(std::string_view text, const std::vector<std::string>& columns) {
  TReader reader(text, columns);
  TReadChannel read;
  // The root covers the whole text at depth 0. The returned column indexes are positions in
  // columns, ascending and without duplicates.
  read.root = reader.Read(0, text.size(), 0);
  read.columns = reader.UsedColumns();
  return read;
}

}  // namespace telk
