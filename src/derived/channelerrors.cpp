#include "derived/channelerrors.h"

#include <algorithm>
#include <string>

namespace telk {
namespace {

// The bytes of the first UTF-8 character of a non-empty text.
size_t Utf8Length(const std::string& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  return std::min(length, text.size());
}

std::string Explain(const mu::Parser::exception_type& fault, const TNode& node, size_t at,
                    std::string_view text) {
  // The user's own text where the fault is: a token of the library may be a variable of ours.
  std::string token = fault.GetToken();
  if (token.rfind("_col", 0) == 0) {
    for (const TNode::TPiece& piece : node.pieces) {
      if (!piece.verbatim && piece.original + 1 == at) {
        token = std::string(text.substr(piece.original, piece.length));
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

}  // namespace

// The user's place (from 1) of a place in a node's text.
size_t OriginalPlace(const TNode& node, size_t at) {
  const TNode::TPiece* piece = nullptr;
  for (const TNode::TPiece& p : node.pieces) {
    if (p.at <= at) piece = &p;
  }
  if (piece == nullptr) return node.pieces.empty() ? 1 : node.pieces.front().original + 1;
  if (!piece->verbatim) return piece->original + 1;
  const size_t inside = std::min(at - piece->at, piece->length);
  return piece->original + inside + 1;
}

TExpressionError ExplainedFault(const mu::Parser::exception_type& fault, const TNode& node,
                                std::string_view text) {
  const size_t at = OriginalPlace(node, static_cast<size_t>(std::max(fault.GetPos(), 0)));
  return TExpressionError(at, Explain(fault, node, at, text));
}

}  // namespace telk
