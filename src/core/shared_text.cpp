/*
 * Creates and frees the counted block behind a SharedText; header and characters share one
 * allocation.
 */
#include "core/shared_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace orv::core {

SharedText::SharedText(std::string_view text) {
  if (text.empty()) return;
  if (text.size() >= std::numeric_limits<uint32_t>::max()) throw std::length_error("SharedText");
  // A one-byte text needs 10 bytes but a Block typically takes 12, so the larger counts.
  void* room = std::malloc(std::max(sizeof(Block), offsetof(Block, text) + text.size() + 1));
  if (!room) throw std::bad_alloc();
  block_ = new (room) Block{{1}, uint32_t(text.size()), {}};
  std::memcpy(block_->text, text.data(), text.size());
  block_->text[text.size()] = '\0';
}

void SharedText::release() noexcept {
  // Whoever drops the last count frees the block.
  if (block_ && block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block_->~Block();
    std::free(block_);
  }
  block_ = nullptr;
}

}  // namespace orv::core
