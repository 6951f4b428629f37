// A library that leaks what the symbol check must refuse: a global function,
// an internal helper and a standard-library instantiation, next to one
// legitimate qv symbol.
#include <vector>

#define LEAK __attribute__((visibility("default")))

namespace qv {
LEAK int Exported() { return 1; }
namespace detail {
LEAK int InternalHelper() { return 2; }
}  // namespace detail
}  // namespace qv

LEAK int GlobalHelper() { return 3; }

struct LEAK Item {
  int value;
};
LEAK std::size_t Grow(std::vector<Item>& items) {
  items.push_back(Item{4});
  return items.size();
}
