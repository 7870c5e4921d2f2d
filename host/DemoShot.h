#pragma once
// The demo's picture: Ctrl+W in the current editor, the sixth root (the project's units)
// expanded, and the editor with the navigator over it saved as a PNG.

#include <string>

class QImage;

namespace veltrane::hosteditor {

class EditorWindow;

// Ctrl+W in the current editor, the sixth root expanded, and the window grabbed with the
// navigator drawn over it where it stands; the navigator is closed again. False, with the reason
// in *err, when no navigator came up.
[[nodiscard]] bool GrabWithNavigator(EditorWindow& window, QImage* shot, std::string* err);

// Needs the window shown and a file open; false, with the reason in *err, when no picture
// was saved.
[[nodiscard]] bool SaveDemoShot(EditorWindow& window, const std::string& file, std::string* err);

}  // namespace veltrane::hosteditor
