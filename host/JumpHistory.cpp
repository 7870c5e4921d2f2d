#include "host/JumpHistory.h"

#include <algorithm>

namespace veltrane::hosteditor {

void JumpHistory::Jumped(const JumpPlace& from) {
  places_.resize(std::min(at_, places_.size()));
  if (places_.empty() || !SamePlace(places_.back(), from)) places_.push_back(from);
  // The oldest places go first.
  if (places_.size() > limit_) places_.erase(places_.begin());
  at_ = places_.size();
}

std::optional<JumpPlace> JumpHistory::Back(const JumpPlace& here) {
  if (at_ == 0) return std::nullopt;
  if (at_ == places_.size()) {
    // Kept, so that Forward comes back here; unless here is where the last jump started.
    if (SamePlace(places_.back(), here)) {
      if (at_ == 1) return std::nullopt;
      places_.back() = here;
      --at_;
    } else {
      places_.push_back(here);
    }
  } else {
    places_[at_] = here;
  }
  --at_;
  return places_[at_];
}

std::optional<JumpPlace> JumpHistory::Forward(const JumpPlace& here) {
  if (at_ + 1 >= places_.size()) return std::nullopt;
  places_[at_] = here;
  ++at_;
  return places_[at_];
}

void JumpHistory::Unreachable(bool back) {
  if (at_ >= places_.size()) return;
  places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(at_));
  // Back left the user's place just after the dropped one, Forward just before it.
  if (!back && at_ > 0) --at_;
}

}  // namespace veltrane::hosteditor
