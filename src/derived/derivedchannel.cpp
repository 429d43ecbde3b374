#include "derived/derivedchannel.h"

#include <muParser.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "derived/timefunctions.h"

namespace telk {

TExpressionError::TExpressionError(size_t position, const std::string& what)
    : Error("позиция " + std::to_string(position) + ": " + what),
      position_(position),
      what_(what) {}

namespace {

constexpr size_t kDeepestNesting = 32;
constexpr size_t kLongestSmoothing = 1000000;

enum class TBindingKind { Column, Time, Derivative, Smooth, Integral, Sum, Max, Min, Avg };

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Whether a code matches a pattern in which '*' stands for any run of characters. (The usual
// walk that returns to the last star: time in proportion to the lengths' product at worst,
// however many stars.)
bool CodeMatches(std::string_view pattern, std::string_view code) {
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

}  // namespace

struct TBinding {
  TBindingKind kind = TBindingKind::Column;
  std::vector<size_t> columns;  // one for a column, every match for a sum, max, min or avg
  std::unique_ptr<TDerivedChannel::TNode> inner;
  size_t count = 0;  // records of a smoothing
};

// One expression handed to the expression library: its text, where the variables _colK of the
// text come from, and which piece of the text stands for which place of the user's.
struct TDerivedChannel::TNode {
  std::string text;
  std::vector<TBinding> bindings;
  struct TPiece {
    size_t at;        // in `text`
    size_t original;  // in the user's text
    size_t length;    // of the user's text it stands for
    bool verbatim;    // copied as it is (a place inside it maps one to one)
  };
  std::vector<TPiece> pieces;
};

namespace {

using TNode = TDerivedChannel::TNode;

// The bytes of the first UTF-8 character of a non-empty text.
size_t Utf8Length(const std::string& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size());
}

std::string VariableName(size_t index) { return "_col" + std::to_string(index); }

// The library's reading of a node's text, with a variable for each binding (its value set
// in `values` before each evaluation).
struct TCompiled {
  explicit TCompiled(const TNode& node) : values(node.bindings.size(), 0.0) {
    for (size_t k = 0; k < values.size(); ++k) parser.DefineVar(VariableName(k), &values[k]);
    parser.SetExpr(node.text);
  }
  TCompiled(const TCompiled&) = delete;
  TCompiled& operator=(const TCompiled&) = delete;

  mu::Parser parser;
  std::vector<double> values;
};

class TReader {
 public:
  TReader(std::string_view text, const std::vector<std::string>& columns) : text_(text) {
    for (const std::string& column : columns) {
      const size_t space = column.find(' ');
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
    if (nameEnd == nameStart || codeStart == nameEnd || !IsNameStart(text_[nameStart])) return 0;
    const size_t codeEnd = CodeEnd(codeStart, close);
    if (codeEnd == codeStart || SkipSpaces(codeEnd, close) != close) return 0;
    const std::string_view pattern = text_.substr(codeStart, codeEnd - codeStart);
    if (pattern.find('*') == std::string_view::npos) return 0;
    const std::vector<size_t> found =
        Matching(Lower(text_.substr(nameStart, nameEnd - nameStart)), pattern);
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
    const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + stop, count);
    if (error != std::errc() || end != text_.data() + stop || count == 0 ||
        count > kLongestSmoothing) {
      throw TExpressionError(start + 1, "smooth: число записей - целое от 1 до 1000000");
    }
    return count;
  }

  // The library reads the node's text now, so that a fault is told before any work.
  void CheckWithLibrary(const TNode& node, size_t begin) const {
    if (node.text.find_first_not_of(" \t") == std::string::npos) {
      throw TExpressionError(begin + 1, "пустое выражение");
    }
    try {
      TCompiled compiled(node);
      compiled.parser.Eval();
      if (compiled.parser.GetNumResults() != 1) {
        throw TExpressionError(OriginalPlace(node, node.text.find(',')),
                               "выражение даёт несколько значений через запятую");
      }
    } catch (const mu::Parser::exception_type& fault) {
      const size_t at = OriginalPlace(node, static_cast<size_t>(std::max(fault.GetPos(), 0)));
      throw TExpressionError(at, Explain(fault, node, at));
    }
  }

  // The user's place (from 1) of a place in a node's text.
  size_t OriginalPlace(const TNode& node, size_t at) const {
    const TNode::TPiece* piece = nullptr;
    for (const TNode::TPiece& p : node.pieces) {
      if (p.at <= at) piece = &p;
    }
    if (piece == nullptr) return node.pieces.empty() ? 1 : node.pieces.front().original + 1;
    if (!piece->verbatim) return piece->original + 1;
    const size_t inside = std::min(at - piece->at, piece->length);
    return piece->original + inside + 1;
  }

  std::string Explain(const mu::Parser::exception_type& fault, const TNode& node, size_t at) const {
    // The user's own text where the fault is: a token of the library may be a variable of ours.
    std::string token = fault.GetToken();
    if (token.rfind("_col", 0) == 0) {
      for (const TNode::TPiece& piece : node.pieces) {
        if (!piece.verbatim && piece.original + 1 == at) {
          token = std::string(text_.substr(piece.original, piece.length));
        }
      }
    }
    switch (fault.GetCode()) {
      case mu::ecUNASSIGNABLE_TOKEN:
        if (!token.empty() && IsNameStart(token.front())) {
          return "неизвестная переменная «" + token + "»";
        }
        // The library gives the rest of the text: name its first character (of UTF-8).
        return "непонятный знак «" + token.substr(0, Utf8Length(token)) + "»";
      case mu::ecUNEXPECTED_EOF:
        return "выражение оборвано";
      case mu::ecMISSING_PARENS:
        return "не хватает закрывающей скобки";
      case mu::ecUNEXPECTED_PARENS:
        return "лишняя скобка";
      case mu::ecTOO_MANY_PARAMS:
        return "у функции «" + token + "» слишком много аргументов";
      case mu::ecTOO_FEW_PARAMS:
        return "у функции «" + token + "» слишком мало аргументов";
      case mu::ecEMPTY_EXPRESSION:
        return "пустое выражение";
      case mu::ecMISSING_ELSE_CLAUSE:
        return "у условия «?» нет части «:»";
      case mu::ecIDENTIFIER_TOO_LONG:
      case mu::ecEXPRESSION_TOO_LONG:
        return "выражение слишком длинное";
      case mu::ecINVALID_CHARACTERS_FOUND:
        return "недопустимый знак";
      case mu::ecUNEXPECTED_OPERATOR:
      case mu::ecUNEXPECTED_ARG_SEP:
      case mu::ecUNEXPECTED_ARG:
      case mu::ecUNEXPECTED_VAL:
      case mu::ecUNEXPECTED_VAR:
      case mu::ecUNEXPECTED_FUN:
      case mu::ecUNEXPECTED_STR:
      case mu::ecUNEXPECTED_CONDITIONAL:
      case mu::ecMISPLACED_COLON:
        return "здесь не ожидается «" + token + "»";
      default:
        return "ошибка в выражении";
    }
  }

  std::string_view text_;
  std::vector<std::string> names_, codes_;
  std::set<size_t> used_;
};

using TColumnSource = std::function<const std::vector<double>&(size_t)>;

std::vector<double> Reduce(TBindingKind kind, const std::vector<size_t>& columns, size_t rows,
                           const TColumnSource& column) {
  std::vector<double> result(rows, kind == TBindingKind::Max   ? -HUGE_VAL
                                   : kind == TBindingKind::Min ? HUGE_VAL
                                                               : 0.0);
  for (size_t k : columns) {
    const std::vector<double>& values = column(k);
    for (size_t row = 0; row < rows; ++row) {
      switch (kind) {
        case TBindingKind::Max:
          result[row] = std::max(result[row], values[row]);
          break;
        case TBindingKind::Min:
          result[row] = std::min(result[row], values[row]);
          break;
        default:
          result[row] += values[row];
          break;
      }
    }
  }
  if (kind == TBindingKind::Avg) {
    for (double& value : result) value /= static_cast<double>(columns.size());
  }
  return result;
}

std::vector<double> EvaluateNode(const TNode& node, const std::vector<double>& times,
                                 const TColumnSource& column) {
  const size_t rows = times.size();
  std::vector<std::vector<double>> inputs(node.bindings.size());
  for (size_t b = 0; b < node.bindings.size(); ++b) {
    const TBinding& binding = node.bindings[b];
    switch (binding.kind) {
      case TBindingKind::Column:
        inputs[b] = column(binding.columns.front());
        break;
      case TBindingKind::Time:
        inputs[b] = times;
        break;
      case TBindingKind::Derivative:
        inputs[b] = TimeDerivative(times, EvaluateNode(*binding.inner, times, column));
        break;
      case TBindingKind::Smooth:
        inputs[b] =
            MovingAverage(times, EvaluateNode(*binding.inner, times, column), binding.count);
        break;
      case TBindingKind::Integral:
        inputs[b] = RunningIntegral(times, EvaluateNode(*binding.inner, times, column));
        break;
      default:
        inputs[b] = Reduce(binding.kind, binding.columns, rows, column);
        break;
    }
  }
  TCompiled compiled(node);
  std::vector<double> result(rows);
  for (size_t row = 0; row < rows; ++row) {
    for (size_t b = 0; b < inputs.size(); ++b) compiled.values[b] = inputs[b][row];
    result[row] = compiled.parser.Eval();
  }
  return result;
}

}  // namespace

TDerivedChannel::TDerivedChannel() = default;
TDerivedChannel::TDerivedChannel(TDerivedChannel&&) noexcept = default;
TDerivedChannel& TDerivedChannel::operator=(TDerivedChannel&&) noexcept = default;
TDerivedChannel::~TDerivedChannel() = default;

TDerivedChannel TDerivedChannel::Parse(std::string_view text,
                                       const std::vector<std::string>& columns) {
  TReader reader(text, columns);
  TDerivedChannel channel;
  channel.root_ = reader.Read(0, text.size(), 0);
  channel.columns_ = reader.UsedColumns();
  return channel;
}

std::vector<double> TDerivedChannel::Evaluate(
    const std::vector<double>& times,
    const std::function<std::vector<double>(size_t)>& column) const {
  std::map<size_t, std::vector<double>> cache;
  const TColumnSource cached = [&](size_t k) -> const std::vector<double>& {
    auto found = cache.find(k);
    if (found == cache.end()) {
      std::vector<double> values = column(k);
      values.resize(times.size(), NAN);
      found = cache.emplace(k, std::move(values)).first;
    }
    return found->second;
  };
  return EvaluateNode(*root_, times, cached);
}

}  // namespace telk
