#pragma once
// What comes back at the next start: the open files with their cursors and scroll positions, the
// project, and the window's place, kept in a file beside the user's registry store.

#include <QRect>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "platform/ToolsAPI.h"

class QWidget;

namespace veltrane::hosteditor {

class EditorWindow;

struct SessionFile {
  std::string path;
  TEditPos cursor{1, 1};
  TEditPos topLeft{1, 1};
  bool operator==(const SessionFile&) const = default;
};

struct SessionState {
  // The window's place when not maximized, in the desktop's device-independent pixels.
  std::optional<QRect> geometry;
  bool maximized = false;
  std::string project;
  std::vector<SessionFile> files;  // in tab order
  int current = -1;                // into files
  bool operator==(const SessionState&) const = default;
};

// host-session beside HKEY_CURRENT_USER's store: ~/.config/veltrane/host-session, or DIR/
// host-session with --registry DIR.
std::string SessionFileName();

std::string WriteSessionText(const SessionState& state);
// Corrupt, with "PATH:LINE: why", for a text that is no session; lines of words it does not
// know are left out, as a later version may write them.
Result<SessionState> ReadSessionText(std::string_view text, const std::string& path);

// Written safely: a crash leaves the old session or the new one. Creates the directory.
Status SaveSession(const std::string& path, const SessionState& state);
// A missing file is an empty session.
Result<SessionState> LoadSession(const std::string& path);

SessionState CaptureSession(const EditorWindow& window);
// Opens the project and the files again and puts back their positions; a file that cannot be
// opened any more is left out. The messages say which and why, "PATH: why".
std::vector<std::string> RestoreSession(EditorWindow& window, const SessionState& state);

// wanted moved and, where it must be, shrunk into available.
QRect FitToScreen(const QRect& wanted, const QRect& available);
// Gives the window its place from the session (none: its own size, where the desktop puts it),
// fitted, frame and all once it is shown, into the screen that holds its middle.
void PlaceWindow(QWidget& window, const std::optional<QRect>& geometry, bool maximized);
void FitWindowToScreen(QWidget& window);

}  // namespace veltrane::hosteditor
