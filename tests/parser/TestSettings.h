#pragma once
// Parser settings held by a test.

#include <array>
#include <initializer_list>

#include "parser/ParserSettings.h"

namespace veltrane {

class TestSettings final : public ParserSettings {
 public:
  // Starts at the defaults.
  TestSettings() {
    for (int k = 0; k < kParserOptionCount; ++k) {
      on_[k] = DefaultParserOption(static_cast<ParserOption>(k));
    }
  }
  // Exactly the given settings on, all others off.
  explicit TestSettings(std::initializer_list<ParserOption> on) {
    on_.fill(false);
    for (ParserOption option : on) Set(option, true);
  }

  bool IsOn(ParserOption option) const override { return on_[static_cast<int>(option)]; }
  void Set(ParserOption option, bool on) { on_[static_cast<int>(option)] = on; }

 private:
  std::array<bool, kParserOptionCount> on_{};
};

}  // namespace veltrane
