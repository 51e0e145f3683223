#include "registry/edge_parameters.hpp"

#include <gtest/gtest.h>

#include "registry/catalogue.hpp"

namespace velmor::registry {
namespace edge_parameters_test {

// A misspelt or unbuilt name would drop its edge from the suite unseen.
TEST(EdgeParameters, EveryRowNamesABuiltTypeWithItsSignature) {
  for (const auto& edge : edge_parameters()) {
    const auto* e = find_entry(edge.name);
    ASSERT_NE(e, nullptr) << edge.name;
    EXPECT_NE(e->build, nullptr) << edge.name;
    EXPECT_EQ(edge.params.size(), e->signature().size()) << edge.name;
  }
}

}  // namespace
}  // namespace velmor::registry
