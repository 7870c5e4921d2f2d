#pragma once
// The host add-in interface over the editor window: tool services, modules and the editor,
// reader, writer and view below them, the main menu and its items. Each interface holds its
// window, editor or menu item weakly and fails softly (none, false, a negative count) once that
// is gone.

#include <memory>
#include <string>

#include "platform/ToolsAPI.h"

class QAction;
class QMenuBar;

namespace veltrane::hosteditor {

class EditorWindow;
class SourceEditor;

std::unique_ptr<TIToolServices> NewToolServices(EditorWindow* window);
std::unique_ptr<TIModuleInterface> NewModule(EditorWindow* window, SourceEditor* editor);
std::unique_ptr<TIMainMenuIntf> NewMainMenu(EditorWindow* window);
std::unique_ptr<TIMenuItemIntf> NewMenuItem(EditorWindow* window, QAction* action);

// The property of an item whose choice runs an add-in's handler.
inline constexpr const char* kAddinHandlerProperty = "addinHandler";

// The menu bar as text, one item a line, depth-first: two blanks per depth, then the caption,
// the component name and the shortcut, separated by TABs.
std::string MenuText(const QMenuBar& menuBar);

}  // namespace veltrane::hosteditor
