#pragma once
// A small strategy and dataset that the engine runs: long while the close
// rises, flat once it falls.
namespace velmor::strategy_ci::testing {

inline constexpr const char* STRATEGY =
    R"({"symbol":"BTC","timeframe":"1h","indicators":{},)"
    R"("entry":{"gt":[{"price":"close"},{"prev":[{"price":"close"},1]}]},)"
    R"("exit":{"lt":[{"price":"close"},{"prev":[{"price":"close"},1]}]},)"
    R"("sizing":{"type":"fixed_qty","qty":1}})";

inline constexpr const char* CANDLES =
    R"([[1700000000000,100,101,99,100.5,10],[1700000060000,100.5,102,100,101.7,12],)"
    R"([1700000120000,101.7,103,101,102.9,8],[1700000180000,102.9,103,99.5,100.1,20],)"
    R"([1700000240000,100.1,101,98,98.6,15]])";

// The strategy as the value writer gives it back: keys in byte order.
inline constexpr const char* STRATEGY_SORTED =
    R"({"entry":{"gt":[{"price":"close"},{"prev":[{"price":"close"},1]}]},)"
    R"("exit":{"lt":[{"price":"close"},{"prev":[{"price":"close"},1]}]},"indicators":{},)"
    R"("sizing":{"qty":1,"type":"fixed_qty"},"symbol":"BTC","timeframe":"1h"})";

}  // namespace velmor::strategy_ci::testing
