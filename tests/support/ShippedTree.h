#pragma once
#include <cstddef>

namespace testing_support {

// How many sheets the shipped category tree opens (its nodes that call a sheet), the
// same in every language. The tests that walk the tree check that they met this many, so
// a sheet dropped from the tree, or one a walk skips, fails them. A sheet added to the
// tree adds one here, a sheet taken out takes one off: nothing else in the tests changes.
inline constexpr size_t kShippedTreeSheets = 37;

} // namespace testing_support
