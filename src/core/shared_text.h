// An unchanging text that many listed items hold alike (a type name, a date,
// a size, a folder): made once and held by a pointer in each, so that an item
// pays eight bytes for it however long it is.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace orv::core {

class SharedText {
 public:
  SharedText() = default;
  // The empty text holds nothing.
  SharedText(std::string_view text);  // NOLINT(google-explicit-constructor): read and written as a text
  SharedText(const std::string& text) : SharedText(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
  SharedText(const char* text) : SharedText(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
  SharedText(const SharedText& other) noexcept : block_(other.block_) {
    if (block_) block_->holders.fetch_add(1, std::memory_order_relaxed);
  }
  SharedText(SharedText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  SharedText& operator=(SharedText other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~SharedText() { release(); }

  std::string_view view() const { return block_ ? std::string_view(block_->text, block_->size) : std::string_view(); }
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
  bool empty() const { return block_ == nullptr; }
  size_t size() const { return block_ ? block_->size : 0; }
  std::string str() const { return std::string(view()); }
  // Both hold the one text made once (a cheap test before comparing texts).
  bool same(const SharedText& other) const { return block_ == other.block_; }
  void clear() { SharedText().swap(*this); }
  void swap(SharedText& other) noexcept { std::swap(block_, other.block_); }

  const char* begin() const { return view().data(); }
  const char* end() const { return begin() + size(); }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.same(b) || a.view() == b.view(); }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const SharedText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const SharedText& a, const char* b) { return a.view() == b; }

 private:
  struct Block {
    std::atomic<uint32_t> holders;
    uint32_t size;
    char text[1];
  };
  void release() noexcept;
  Block* block_ = nullptr;
};
static_assert(sizeof(SharedText) == sizeof(void*));

}  // namespace orv::core
