// Strings found by their exact bytes, each with a number: an open-addressing
// table of views into text that outlives it, so adding or finding a string
// allocates nothing per string (the tables grow by doubling).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tovik {

class ViewIndex {
 public:
  // Room for `expected` strings before the first growth.
  explicit ViewIndex(std::size_t expected = 0) {
    std::size_t size = 16;
    while (size < 2 * expected) size *= 2;
    slots_.assign(size, 0);
    views_.reserve(expected);
  }

  // The number kept with `bytes` and false; or, when the index does not hold
  // them yet, adds them with the number `make_value()` gives and returns it and true.
  template <typename MakeValue>
  std::pair<std::uint32_t, bool> FindOrAdd(std::string_view bytes, MakeValue&& make_value) {
    const std::uint32_t hash = HashOf(bytes);
    std::size_t slot = hash & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      const View& seen = views_[slots_[slot] - 1];
      if (seen.hash == hash && seen.bytes == bytes) return {seen.value, false};
    }
    const std::uint32_t value = make_value();
    views_.push_back({bytes, hash, value});
    slots_[slot] = static_cast<std::uint32_t>(views_.size());
    if (views_.size() * 2 > slots_.size()) Grow();
    return {value, true};
  }

 private:
  struct View {
    std::string_view bytes;
    std::uint32_t hash = 0;
    std::uint32_t value = 0;
  };

  static std::uint32_t HashOf(std::string_view bytes) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(bytes));
  }

  // Doubles the slots and places every view anew; never more than half full.
  void Grow() {
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = 0; i < views_.size(); ++i) {
      std::size_t slot = views_[i].hash & mask;
      while (slots_[slot] != 0) slot = (slot + 1) & mask;
      slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
  }

  std::vector<View> views_;
  // 1 + the index into views_ of the view in each slot; 0 for a free slot.
  std::vector<std::uint32_t> slots_;
};

}  // namespace tovik
