#pragma once
// The rule language: conditions over operands, their evaluation at a bar of
// the rule history, their look-back and the check of their references.
//
// How the engine backs evaluation
// -------------------------------
// Evaluation reads the history only through three calls: the number of bars,
// the candle of bar i, and the value of a reference at bar i. A reference
// reaches the history as (ref_id, text): `text` is the reference as written
// ("rsi", "bb.upper") and `ref_id` its index in the strategy's reference
// table (`StrategySpec::refs`, filled when the spec is read, see
// `index_refs`). The engine resolves that table once per run (ref_id -> its
// own value slot) and answers `value` from the slots by `ref_id` alone; no
// string is built or compared per bar. `KeyedHistory` below answers by
// `text` from per-bar ordered maps: the plain form, used by tests to show
// that both give identical results.
//
// Either implement `RuleHistory` (one virtual call per lookup) or pass any
// type with the same three members to the templates of rule_eval.hpp, which
// the engine can inline. Evaluation allocates nothing.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backtest/box.hpp"
#include "core/error.hpp"
#include "core/records.hpp"

namespace velmor::backtest {

struct OperandExpr;

struct Operand {
  enum class Kind : std::uint8_t { Ref, Const, Expr };
  Kind kind = Kind::Const;
  double constant = 0.0;     // Const
  std::uint32_t ref_id = 0;  // Ref: index into the strategy's reference table
  std::string ref;           // Ref: the reference text, unchanged
  Box<OperandExpr> expr;     // Expr

  static Operand make_ref(std::string text);
  static Operand make_const(double value);
  static Operand make_expr(OperandExpr expr);
  friend bool operator==(const Operand&, const Operand&) = default;
};

enum class PriceField : std::uint8_t { Open, High, Low, Close, Volume, Hlc3, Ohlc4 };

struct OperandExpr {
  enum class Kind : std::uint8_t { Price, Prev, Add, Sub, Mul, Div };
  Kind kind = Kind::Price;
  PriceField price = PriceField::Close;  // Price
  std::uint32_t n = 0;                   // Prev: bars back
  Operand left;                          // Prev: the operand; arithmetic: left / dividend
  Operand right;                         // arithmetic: right / divisor

  static OperandExpr make_price(PriceField field);
  static OperandExpr make_prev(Operand operand, std::uint32_t n);
  static OperandExpr make_arith(Kind kind, Operand left, Operand right);
  friend bool operator==(const OperandExpr&, const OperandExpr&) = default;
};

enum class CompareOp : std::uint8_t { Gt, Lt, Ge, Le, Eq };

struct Condition {
  enum class Kind : std::uint8_t {
    Gt, Lt, Ge, Le, Eq, Ne, CrossAbove, CrossBelow,
    Between, Rising, Falling, All, Any, Not, InPosition, BarsSinceEntry
  };
  Kind kind = Kind::All;
  // Two-operand kinds: a left, b right. Between: a value, b low, c high.
  // Rising / Falling: a.
  Operand a;
  Operand b;
  Operand c;
  std::uint32_t n = 0;              // Rising, Falling, BarsSinceEntry
  CompareOp op = CompareOp::Gt;     // BarsSinceEntry
  bool flag = false;                // InPosition
  std::vector<Condition> children;  // All, Any
  Box<Condition> inner;             // Not

  static Condition make_binary(Kind kind, Operand left, Operand right);
  static Condition make_between(Operand value, Operand low, Operand high);
  static Condition make_trend(Kind kind, Operand operand, std::uint32_t n);
  static Condition make_list(Kind kind, std::vector<Condition> children);
  static Condition make_not(Condition inner);
  static Condition make_in_position(bool value);
  static Condition make_bars_since_entry(CompareOp op, std::uint32_t n);

  Condition() = default;
  Condition(const Condition&) = default;
  Condition(Condition&&) noexcept = default;
  Condition& operator=(const Condition&) = default;
  Condition& operator=(Condition&&) noexcept = default;
  // Frees chains of "not" in a loop rather than by recursion.
  ~Condition();
  friend bool operator==(const Condition&, const Condition&) = default;
};

// The position state that in_position and bars_since_entry read.
struct RuleContext {
  std::optional<std::uint32_t> bars_since_entry;
  bool in_position = false;
};

// The rule history, oldest bar at index 0; see the header comment.
class RuleHistory {
 public:
  virtual ~RuleHistory() = default;
  virtual std::size_t size() const = 0;
  virtual const core::Candle& candle(std::size_t index) const = 0;
  virtual std::optional<double> value(std::size_t index, std::uint32_t ref_id, std::string_view ref) const = 0;
};

// A bar of the plain history: its candle and its values by key text.
struct KeyedBar {
  core::Candle candle;
  std::map<std::string, double, std::less<>> values;
};

class KeyedHistory final : public RuleHistory {
 public:
  explicit KeyedHistory(std::span<const KeyedBar> bars) : bars_(bars) {}
  std::size_t size() const override { return bars_.size(); }
  const core::Candle& candle(std::size_t index) const override { return bars_[index].candle; }
  std::optional<double> value(std::size_t index, std::uint32_t, std::string_view ref) const override;

 private:
  std::span<const KeyedBar> bars_;
};

std::optional<double> evaluate(const Operand& operand, const RuleHistory& history, std::size_t index);
bool evaluate(const Condition& condition, const RuleHistory& history, std::size_t index, const RuleContext& ctx);

// Bars before `index` that an evaluation at `index` can read.
std::uint64_t lookback(const Operand& operand);
std::uint64_t lookback(const Condition& condition);

// `declared`: the declared indicator names, sorted in byte order.
// Fails with UndeclaredIndicator carrying the whole reference text.
std::expected<void, core::BacktestError> check_refs(const Operand& operand,
                                                    std::span<const std::string_view> declared);
std::expected<void, core::BacktestError> check_refs(const Condition& condition,
                                                    std::span<const std::string_view> declared);

// Distinct reference texts, numbered in order of first appearance.
class RefTable {
 public:
  std::uint32_t intern(std::string_view text);
  const std::vector<std::string>& texts() const { return texts_; }
  std::vector<std::string> take() { return std::move(texts_); }

 private:
  std::vector<std::string> texts_;
  std::map<std::string, std::uint32_t, std::less<>> ids_;
};

// Numbers every reference of the rule in `table` and stores the number in
// the operand's `ref_id`.
void index_refs(Condition& condition, RefTable& table);

}  // namespace velmor::backtest
