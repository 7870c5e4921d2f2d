#pragma once
// The editor's jump history: the places the user jumped from, across files, with a way back and
// forward again, as a browser has. The navigator's warps, finding a declaration, going between
// a declaration and its body, and going to a bookmark are all jumps.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace veltrane::hosteditor {

struct JumpPlace {
  std::string file;
  int line = 1;    // from 1
  int column = 1;  // from 1
  bool operator==(const JumpPlace&) const = default;
};

// The same line again counts as the same place: moving within a line is no jump.
inline bool SamePlace(const JumpPlace& a, const JumpPlace& b) {
  return a.file == b.file && a.line == b.line;
}

class JumpHistory final {
 public:
  explicit JumpHistory(std::size_t limit = 100) : limit_(limit) {}

  // A jump from that place: it is where Back returns to, and what lay forward is gone.
  void Jumped(const JumpPlace& from);
  // Where Back goes from here, which Forward then returns to; none at the oldest place.
  std::optional<JumpPlace> Back(const JumpPlace& here);
  std::optional<JumpPlace> Forward(const JumpPlace& here);
  // The place that Back (or Forward) just gave cannot be reached, its file gone: it is dropped,
  // and the user is where they were before.
  void Unreachable(bool back);

  std::size_t BackCount() const { return at_; }
  std::size_t ForwardCount() const {
    return places_.size() > at_ + 1 ? places_.size() - at_ - 1 : 0;
  }

 private:
  std::size_t limit_;
  std::vector<JumpPlace> places_;
  // Where the user is: places_[at_] once Back or Forward went there, places_.size() while the
  // user is at a place the history does not hold yet.
  std::size_t at_ = 0;
};

}  // namespace veltrane::hosteditor
