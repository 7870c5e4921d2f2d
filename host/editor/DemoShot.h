#pragma once
// The demo's picture: Ctrl+W in the current editor, the sixth root (the project's units)
// expanded, and the editor with the navigator over it saved as a PNG.

#include <string>

namespace veltrane::hosteditor {

class EditorWindow;

// Needs the window shown and a file open; false, with the reason in *err, when no picture
// was saved.
[[nodiscard]] bool SaveDemoShot(EditorWindow& window, const std::string& file, std::string* err);

}  // namespace veltrane::hosteditor
