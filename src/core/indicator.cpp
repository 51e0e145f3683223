/*
 * Renders an IndicatorError as text. The kinds with no payload write a fixed sentence and return;
 * every other kind writes a prefix and breaks out so the stored text is appended. Example:
 * invalid_candle("high below low") displays "invalid candle: high below low".
 */
#include "core/indicator.hpp"

namespace velmor::core {

void IndicatorError::fmt(std::string& out) const {
  switch (kind) {
    case Kind::PeriodZero: out += "period must be greater than zero"; return;
    case Kind::InvalidPeriod: out += "invalid period: "; break;
    case Kind::NonFiniteInput: out += "input value must be finite (got NaN or infinity)"; return;
    case Kind::InvalidCandle: out += "invalid candle: "; break;
    case Kind::InvalidTick: out += "invalid tick: "; break;
    case Kind::MultiplierNotPositive: out += "multiplier must be greater than zero"; return;
    case Kind::InvalidOrderBook: out += "invalid order book: "; break;
    case Kind::InvalidTrade: out += "invalid trade: "; break;
    case Kind::InvalidDerivativesTick: out += "invalid derivatives tick: "; break;
    case Kind::InvalidCrossSection: out += "invalid cross-section: "; break;
    case Kind::InvalidParameter: out += "invalid parameter: "; break;
  }
  out += text;
}

}  // namespace velmor::core
