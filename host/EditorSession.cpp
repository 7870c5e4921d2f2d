/*
 * Turns the state of an editor window into a small line-based text and back, and fits windows to
 * the screen. On the way out CaptureSession reads the window, WriteSessionText renders it and
 * SaveSession stores it; on the way in LoadSession reads the bytes, ReadSessionText parses them
 * and RestoreSession reopens what they name. Writer and parser share one format, a fixed header
 * and then one keyword per line, so a change to one needs the same change in the other. Placing
 * the window is a separate step, PlaceWindow, which RestoreSession does not take.
 */
#include "host/EditorSession.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <filesystem>

#include "host/EditorWindow.h"
#include "host/SafeSave.h"
#include "host/SourceEditor.h"
#include "platform/Registry.h"
#include "platform/SourceText.h"

namespace veltrane::hosteditor {

namespace {

constexpr std::string_view kHeader = "veltrane-host session 1";

// The next blank-separated word of rest, taken off it.
std::string_view Word(std::string_view& rest) {
  // Leading blanks are skipped and rest is left at the blank that ended the word: " 3 5 /a" gives
  // "3" and leaves " 5 /a". At the end of the line the word is empty, which the callers use to
  // check that nothing follows.
  const std::size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const std::size_t end = std::min(rest.find(' '), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// The whole word must be a number: "12x" fails because from_chars stops before its end. A minimum
// of INT32_MIN lets negative values through, as a window left of the main screen needs.
bool Number(std::string_view& rest, int minimum, int* value) {
  const std::string_view word = Word(rest);
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value);
  return ec == std::errc() && end == word.data() + word.size() && !word.empty() &&
         *value >= minimum;
}

// What follows the words before it, one blank after them: a path may hold blanks of its own.
std::string_view Path(std::string_view rest) {
  if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

// The text has the line first, then the column, while TEditPos is filled column first. Both count
// from 1, and the column must fit the 16 bits it is cast to.
bool Position(std::string_view& rest, TEditPos* position) {
  int line = 0;
  int column = 0;
  if (!Number(rest, 1, &line) || !Number(rest, 1, &column) || column > INT16_MAX) return false;
  *position = {static_cast<std::int16_t>(column), line};
  return true;
}

}  // namespace

std::string SessionFileName() {
  const std::filesystem::path store = RegistryStore(HKEY_CURRENT_USER).path;
  return (store.parent_path() / "host-session").string();
}

std::string WriteSessionText(const SessionState& state) {
  // Each entry is one line, so a path with a line break would be read back as two.
  auto usable = [](const std::string& path) {
    return !path.empty() && path.find_first_of("\r\n") == std::string::npos;
  };
  std::string out(kHeader);
  out += '\n';
  if (const std::optional<QRect>& g = state.geometry) {
    out += "geometry " + std::to_string(g->x()) + ' ' + std::to_string(g->y()) + ' ' +
           std::to_string(g->width()) + ' ' + std::to_string(g->height()) + '\n';
  }
  if (state.maximized) out += "maximized\n";
  if (usable(state.project)) out += "project " + state.project + '\n';
  // Left-out files shift the ones after them, so the index is counted again over the written
  // lines: with three files, the second without a name and the third current, "current 1" is
  // written. If the current file itself is left out, no such line is written.
  int current = -1;
  int written = 0;
  for (std::size_t i = 0; i < state.files.size(); ++i) {
    const SessionFile& file = state.files[i];
    // A name no line can hold is one the session cannot open again.
    if (!usable(file.path)) continue;
    if (static_cast<int>(i) == state.current) current = written;
    ++written;
    out += "file " + std::to_string(file.cursor.Line) + ' ' + std::to_string(file.cursor.Col) +
           ' ' + std::to_string(file.topLeft.Line) + ' ' + std::to_string(file.topLeft.Col) + ' ' +
           file.path + '\n';
  }
  if (current >= 0) out += "current " + std::to_string(current) + '\n';
  return out;
}

Result<SessionState> ReadSessionText(std::string_view text, const std::string& path) {
  SessionState state;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) -> Result<SessionState> {
    return Error{ErrorKind::Corrupt, path + ":" + std::to_string(lineNumber) + ": " + why};
  };
  int current = -1;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // The last line may lack its line feed, where end + 1 would lie past the text.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;
    if (lineNumber == 1) {
      // The version is part of the header and must match exactly, so a text of another version is
      // refused as a whole.
      if (line != kHeader) return fail("not a session of veltrane-host");
      continue;
    }
    std::string_view rest = line;
    const std::string_view word = Word(rest);
    if (word == "geometry") {
      int x = 0, y = 0, width = 0, height = 0;
      if (!Number(rest, INT32_MIN, &x) || !Number(rest, INT32_MIN, &y) ||
          !Number(rest, 1, &width) || !Number(rest, 1, &height) || !Word(rest).empty())
        return fail("geometry: expected X Y WIDTH HEIGHT");
      state.geometry = QRect(x, y, width, height);
    } else if (word == "maximized") {
      state.maximized = true;
    } else if (word == "project") {
      state.project = std::string(Path(rest));
      if (state.project.empty()) return fail("project: expected a path");
    } else if (word == "file") {
      SessionFile file;
      if (!Position(rest, &file.cursor) || !Position(rest, &file.topLeft))
        return fail("file: expected LINE COLUMN TOPLINE LEFTCOLUMN PATH");
      file.path = std::string(Path(rest));
      if (file.path.empty()) return fail("file: expected a path");
      state.files.push_back(std::move(file));
    } else if (word == "current") {
      if (!Number(rest, 0, &current) || !Word(rest).empty())
        return fail("current: expected the index of a file");
    }
  }
  // No line was read, so the message carries line number 0.
  if (lineNumber == 0) return fail("empty");
  // Checked only after the last line, as "current" may come before the files it counts. With two
  // files, 1 passes and 2 fails; without such a line the value stays -1, for none.
  if (current >= static_cast<int>(state.files.size()))
    return fail("current: no file " + std::to_string(current));
  state.current = current;
  return state;
}

Status SaveSession(const std::string& path, const SessionState& state) {
  std::error_code ec;
  const std::filesystem::path directory = std::filesystem::path(path).parent_path();
  // A bare file name has no directory to create, and one that already exists is no error.
  if (!directory.empty()) std::filesystem::create_directories(directory, ec);
  if (ec) return Error{ErrorKind::NotWritable, directory.string() + ": " + ec.message()};
  return SaveFileSafely(path, WriteSessionText(state));
}

Result<SessionState> LoadSession(const std::string& path) {
  std::string bytes;
  if (const Status read = ReadFileInto(path, &bytes); !read) {
    if (read.error().kind == ErrorKind::NotFound) return SessionState{};
    return read.error();
  }
  return ReadSessionText(bytes, path);
}

SessionState CaptureSession(const EditorWindow& window) {
  SessionState state;
  // The geometry of a maximized window is that of the screen; the normal one is what it goes back
  // to.
  state.geometry =
      window.isMaximized() || window.isFullScreen() ? window.normalGeometry() : window.geometry();
  if (state.geometry->isEmpty()) state.geometry.reset();
  state.maximized = window.isMaximized();
  state.project = window.ProjectName();
  const SourceEditor* current = window.CurrentEditor();
  for (SourceEditor* editor : window.Editors()) {
    // Taken before the push, so the size is the index this editor is about to get.
    if (editor == current) state.current = static_cast<int>(state.files.size());
    state.files.push_back({editor->FileName(), editor->Cursor(), editor->TopLeft()});
  }
  return state;
}

std::vector<std::string> RestoreSession(EditorWindow& window, const SessionState& state) {
  std::vector<std::string> messages;
  // The project comes first, as opening it changes the current directory. If its file is listed
  // again below, OpenFile finds the tab already there.
  if (!state.project.empty()) {
    if (const Status opened = window.OpenProject(state.project); !opened)
      messages.push_back(opened.error().message);
  }
  SourceEditor* current = nullptr;
  for (std::size_t i = 0; i < state.files.size(); ++i) {
    const SessionFile& file = state.files[i];
    const Result<SourceEditor*> opened = window.OpenFile(file.path);
    if (!opened) {
      messages.push_back(opened.error().message);
      continue;
    }
    (*opened)->SetCursor(file.cursor);
    (*opened)->SetTopLeft(file.topLeft);
    if (static_cast<int>(i) == state.current) current = *opened;
  }
  // Each OpenFile brings its own tab to the front, so the current one is shown after all of them.
  if (current) window.ShowEditor(current);
  return messages;
}

QRect FitToScreen(const QRect& wanted, const QRect& available) {
  if (available.isEmpty()) return wanted;
  QRect fitted(wanted.topLeft(), wanted.size().boundedTo(available.size()));
  // The size is already bounded, so the upper limit is not below the lower one, as clamp requires.
  // The + 1 is there because QRect's right() is left + width - 1: on a screen 1920 wide from 0, a
  // window 800 wide gets at most 1919 - 800 + 1 = 1120.
  fitted.moveLeft(
      std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
  fitted.moveTop(
      std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
  return fitted;
}

namespace {

// The middle may lie on no screen, for instance after a monitor was unplugged; the primary screen
// takes over, and the result is null only if there is none.
QScreen* ScreenOf(const QRect& rect) {
  QScreen* screen = QGuiApplication::screenAt(rect.center());
  return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

void PlaceWindow(QWidget& window, const std::optional<QRect>& geometry, bool maximized) {
  if (geometry) {
    // This also sets WA_Moved, by which FitWindowToScreen knows that the place was chosen and may
    // be corrected.
    window.setGeometry(*geometry);
  }
  FitWindowToScreen(window);
  // Last, so that the fitted place is the one the window returns to when it is no longer
  // maximized.
  if (maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void FitWindowToScreen(QWidget& window) {
  const QScreen* screen = ScreenOf(window.geometry());
  if (!screen) return;
  // Once shown, the frame the desktop added must fit as well.
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  // With the frame's top at 100 and the inner top at 130, the top margin is 30. Taking the margins
  // off the screen lets the inner rectangle be fitted alone. An unshown window has no frame to
  // measure yet.
  const QMargins margins =
      window.isVisible() ? QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                    frame.right() - inner.right(), frame.bottom() - inner.bottom())
                         : QMargins();
  QRect available = screen->availableGeometry().marginsRemoved(margins);
  // Scaled, the screen's size in the desktop's pixels is rounded, up as often as down (1280 device
  // pixels at 3 are 427): a pixel less keeps the window on the screen's own.
  if (screen->devicePixelRatio() > 1) available.adjust(0, 0, -1, -1);
  const QRect fitted = FitToScreen(inner, available);
  // Unshown, the desktop chooses the place; only a size that does not fit is changed.
  if (!window.isVisible() && !window.testAttribute(Qt::WA_Moved)) {
    if (fitted.size() != inner.size()) window.resize(fitted.size());
    return;
  }
  if (fitted != inner) window.setGeometry(fitted);
}

}  // namespace veltrane::hosteditor
