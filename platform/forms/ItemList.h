#pragma once

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tovik {

// The items of a list or combo box, read as a sequence of strings: their
// bytes are kept end to end in one buffer with where each item ends, so a
// list of many thousand lines costs a few allocations, not one per line.
// The views it hands out stay valid until the list is next changed.
class ItemList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    const_iterator(const ItemList* list, std::size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return (*list_)[index_]; }
    std::string_view operator[](difference_type n) const { return *(*this + n); }
    const_iterator& operator++() { return ++index_, *this; }
    const_iterator operator++(int) { return {list_, index_++}; }
    const_iterator& operator--() { return --index_, *this; }
    const_iterator operator--(int) { return {list_, index_--}; }
    const_iterator& operator+=(difference_type n) { return index_ += n, *this; }
    const_iterator& operator-=(difference_type n) { return index_ -= n, *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const_iterator a, const_iterator b) {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const_iterator a, const_iterator b) { return a.index_ == b.index_; }
    friend auto operator<=>(const_iterator a, const_iterator b) { return a.index_ <=> b.index_; }

   private:
    const ItemList* list_ = nullptr;
    std::size_t index_ = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = std::size_t;

  ItemList() = default;
  ItemList(std::initializer_list<std::string_view> items);
  explicit ItemList(const std::vector<std::string>& items);

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t index) const {
    const std::size_t start = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_.data() + start, ends_[index] - start);
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  // Every item's bytes, one after the other.
  std::string_view bytes() const { return bytes_; }
  // A copy as separate strings, for a caller that keeps them while the list changes.
  std::vector<std::string> ToStrings() const;

  void push_back(std::string_view item) {
    bytes_.append(item.data(), item.size());
    ends_.push_back(bytes_.size());
  }
  // Writes items straight into a list's buffer, for a reader of many lines
  // that would otherwise copy each line twice: Room(n) is where the next item
  // goes, with room for n bytes, and Add(size) makes the first `size` of them
  // an item. Bytes written past an item's end are scratch, written over by
  // the next item. The list takes no other change while its writer lives.
  class Writer {
   public:
    explicit Writer(ItemList& list) : list_(list), used_(list.bytes_.size()) {}
    ~Writer() { list_.bytes_.resize(used_); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    char* Room(std::size_t bytes) {
      if (list_.bytes_.size() - used_ < bytes) Grow(bytes);
      return list_.bytes_.data() + used_;
    }
    void Add(std::size_t size) {
      // The end first: when it cannot be kept, the bytes stay scratch.
      list_.ends_.push_back(used_ + size);
      used_ += size;
    }

   private:
    void Grow(std::size_t bytes);

    ItemList& list_;
    std::size_t used_;  // the bytes of the items; the rest of the buffer is scratch
  };
  // Appends every item of `other`, in order.
  void Append(const ItemList& other) { Append(other, 0, other.size()); }
  // Appends `count` items of `other` from its item `first` on, their bytes in one copy.
  void Append(const ItemList& other, std::size_t first, std::size_t count);
  void Insert(std::size_t index, std::string_view item);
  void Erase(std::size_t index);
  void clear();
  // Room for `items` more items of `bytes` bytes in all.
  void Reserve(std::size_t items, std::size_t bytes);

  friend bool operator==(const ItemList& a, const ItemList& b) {
    return a.ends_ == b.ends_ && a.bytes_ == b.bytes_;
  }
  friend bool operator==(const ItemList& a, const std::vector<std::string>& b);

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;  // the offset in bytes_ just after each item
};

}  // namespace tovik
