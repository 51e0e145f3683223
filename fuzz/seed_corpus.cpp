// Writes one small run_test command per built catalogue type, with its
// sample parameters at a short period, into the folder given: seeds that take the fuzzer into
// every indicator. The files are committed under fuzz/corpus/dispatch:
//   cmake --build <build> --target fuzz_seeds
//   <build>/fuzz/fuzz_seeds fuzz/corpus/dispatch
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "registry/catalogue.hpp"
#include "registry/registry.hpp"
#include "registry/samples.hpp"

namespace {

void put_number(std::string& s, double v) {
  char buf[32];
  s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  using namespace velmor;
  // Twelve bars that rise, fall and gap, in both candle forms.
  const std::string data =
      R"("data":{"d":[[1700000000000,100,101,99,100.5,10],[1700003600000,100.5,102,100,101.5,12],)"
      R"([1700007200000,101.5,103,101,102.5,9],[1700010800000,102.5,103,100,100.2,14],)"
      R"([1700014400000,100.2,101,99.5,100.9,11],[1700018000000,100.9,104,100.9,103.8,20],)"
      R"({"time":1700021600000,"open":103.8,"high":104.2,"low":102,"close":102.1,"volume":8},)"
      R"([1700025200000,102.1,102.3,99,99.4,17],[1700028800000,99.4,100,98.2,98.5,13],)"
      R"([1700032400000,98.6,99.9,98.6,99.7,10],[1700036000000,99.7,101.2,99.5,101,15],)"
      R"([1700039600000,101,101.1,100.1,100.4,9]]}})";
  int written = 0;
  for (const auto& e : registry::catalogue()) {
    if (e.build == nullptr || e.route == registry::Route::Alias) continue;
    // The shortest sample period the type accepts.
    std::optional<std::vector<double>> params;
    for (std::uint64_t n : {3u, 5u, 8u, 14u}) {
      params = registry::sample_params(e.name, n);
      if (params && registry::build_indicator(e.name, *params)) break;
    }
    if (!params) continue;
    std::string s = R"({"cmd":"run_test","test":{"id":"t","strategy":{"symbol":"X","timeframe":"1h",)";
    s += R"("indicators":{"x":{"type":")";
    s += e.name;
    s += R"(","params":[)";
    for (std::size_t i = 0; i < params->size(); ++i) {
      if (i) s += ',';
      put_number(s, (*params)[i]);
    }
    s += R"(]}},"entry":{"gt":["x",{"price":"close"}]},"exit":{"lt":["x",{"price":"close"}]},)";
    s += R"("sizing":{"type":"fixed_qty","qty":1}},"dataset_ref":"d","expected":{"metrics":{"pnl":0}}},)";
    s += data;
    const std::string path = std::string(argv[1]) + "/type_" + std::string(e.name) + ".json";
    std::ofstream out(path, std::ios::binary);
    out << s;
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("wrote %d seeds\n", written);
  return 0;
}
