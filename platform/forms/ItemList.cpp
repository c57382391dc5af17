#include "platform/forms/ItemList.h"

#include <algorithm>

namespace tovik {

ItemList::ItemList(std::initializer_list<std::string_view> items) {
  for (std::string_view item : items) push_back(item);
}

ItemList::ItemList(const std::vector<std::string>& items) {
  std::size_t bytes = 0;
  for (const std::string& item : items) bytes += item.size();
  Reserve(items.size(), bytes);
  for (const std::string& item : items) push_back(item);
}

std::vector<std::string> ItemList::ToStrings() const {
  return std::vector<std::string>(begin(), end());
}

void ItemList::Append(const ItemList& other, std::size_t first, std::size_t count) {
  if (count == 0) return;
  const std::size_t start = first == 0 ? 0 : other.ends_[first - 1];
  const std::size_t end = other.ends_[first + count - 1];
  // Where the items' offsets in `other` move to in this list's bytes.
  const std::size_t shift = bytes_.size() - start;
  bytes_.append(other.bytes_, start, end - start);
  ends_.reserve(ends_.size() + count);
  for (std::size_t i = first; i < first + count; ++i) ends_.push_back(other.ends_[i] + shift);
}

void ItemList::Insert(std::size_t index, std::string_view item) {
  const std::size_t at = index == 0 ? 0 : ends_[index - 1];
  bytes_.insert(at, item.data(), item.size());
  ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(index), at);
  for (std::size_t i = index; i < ends_.size(); ++i) ends_[i] += item.size();
}

void ItemList::Erase(std::size_t index) {
  const std::size_t start = index == 0 ? 0 : ends_[index - 1];
  const std::size_t length = ends_[index] - start;
  bytes_.erase(start, length);
  ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(index));
  for (std::size_t i = index; i < ends_.size(); ++i) ends_[i] -= length;
}

void ItemList::Writer::Grow(std::size_t bytes) {
  std::string& buffer = list_.bytes_;
  const std::size_t wanted = used_ + bytes;
  // Moved to a buffer at least twice as large with its scratch, which may
  // hold the next item's first bytes.
  if (wanted > buffer.capacity()) buffer.reserve(std::max(wanted, 2 * buffer.capacity()));
  // The scratch is made a little at a time, so that no more of the reserved
  // room is filled than the items come to use.
  constexpr std::size_t kStep = 16 * 1024;
  buffer.resize(std::min(buffer.capacity(), std::max(wanted, buffer.size() + kStep)));
}

void ItemList::clear() {
  bytes_.clear();
  ends_.clear();
}

void ItemList::Reserve(std::size_t items, std::size_t bytes) {
  ends_.reserve(ends_.size() + items);
  bytes_.reserve(bytes_.size() + bytes);
}

bool operator==(const ItemList& a, const std::vector<std::string>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace tovik
