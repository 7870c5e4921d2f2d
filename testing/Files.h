#pragma once
// Whole files for tests: written from a text, read back into one.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace veltrane::support {

// Creates the file's directory first.
inline void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace veltrane::support
