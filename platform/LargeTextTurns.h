#pragma once
// Outlining or scanning a text holds several times its size until it is done, and parsing a
// message that carries a text about twice. Large texts take turns at any of these, so that their
// peaks never add up: the background indexing, an edit and the client's requests for one large
// unit would otherwise each hold a scan of it at once. Small texts never wait.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>

namespace veltrane {

class LargeTextTurns final {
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
    friend class LargeTextTurns;
    explicit Turn(LargeTextTurns* turns) : turns_(turns) {}
    LargeTextTurns* turns_;
  };

  // Waits for the turn of a text of that size. A wait ends early, with no turn, once stopped
  // says so; the caller looks at its own flag to tell that from a turn.
  Turn Take(std::size_t textSize, const std::function<bool()>& stopped = {});

 private:
  std::mutex mutex_;
  std::condition_variable free_;
  bool busy_ = false;
};

}  // namespace veltrane
