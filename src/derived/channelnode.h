#pragma once

// The pieces an expression is read into, shared by its reader, the explanation of its
// faults and its evaluation (the derived folder's own; no one else includes it).

#include <muParser.h>

#include <cctype>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "derived/expressionerror.h"

namespace telk {

struct TChannelNode;

// What a variable _colK of a node's text stands for.
enum class TBindingKind { Column, Time, Derivative, Smooth, Integral, Sum, Max, Min, Avg };

struct TBinding {
  TBindingKind kind = TBindingKind::Column;
  std::vector<size_t> columns;  // one for a column, every match for a sum, max, min or avg
  std::unique_ptr<TChannelNode> inner;
  size_t count = 0;  // records of a smoothing
};

// One expression handed to the expression library: its text, where the variables _colK of the
// text come from, and which piece of the text stands for which place of the user's.
struct TChannelNode {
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

using TNode = TChannelNode;

inline bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
inline bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
inline bool IsSpace(char c) { return c == ' ' || c == '\t'; }

inline std::string VariableName(size_t index) { return "_col" + std::to_string(index); }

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

}  // namespace telk
