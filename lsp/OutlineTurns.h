#pragma once
// Outlining holds several times its text's size until it is done, and parsing a message that
// carries a text about twice. Large texts take turns at either, so that their peaks never add
// up: the background indexing, an edit and the client's requests for one large unit would
// otherwise each hold an outline of it at once. Small texts never wait.

#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "lsp/Cancellation.h"

namespace veltrane::lsp {

class OutlineTurns final {
 public:
  static constexpr std::size_t kLargeText = std::size_t{16} << 20;

  // Held while a text is outlined; for a small text it holds nothing.
  class Turn final {
   public:
    Turn(Turn&& other) noexcept : turns_(other.turns_) { other.turns_ = nullptr; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    Turn& operator=(Turn&&) = delete;
    ~Turn();

   private:
    friend class OutlineTurns;
    explicit Turn(OutlineTurns* turns) : turns_(turns) {}
    OutlineTurns* turns_;
  };

  // Waits for the turn of a text of that size. A cancelled wait ends at once, and Cancelled()
  // tells it from a turn.
  Turn Take(std::size_t textSize, const Cancellation* cancel = nullptr);

 private:
  std::mutex mutex_;
  std::condition_variable free_;
  bool busy_ = false;
};

}  // namespace veltrane::lsp
