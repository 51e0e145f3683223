/*
 * Renders a CiError as a prefix naming its kind, followed by the json error's display or the
 * carried text.
 */
#include "strategy_ci/error.hpp"

namespace velmor::strategy_ci {

std::string CiError::display() const {
  switch (kind) {
    case Kind::Json: return "json error: " + json.display();
    case Kind::BadSpec: return "bad spec: " + text;
    case Kind::Data: return "data error: " + text;
    case Kind::Backtest: return "backtest error: " + text;
  }
  return {};
}

}  // namespace velmor::strategy_ci
