#pragma once
// The host add-in interface over the editor window: tool services, modules and the editor,
// reader, writer and view below them, the main menu and its items. Each interface holds its
// window, editor or menu item weakly and fails softly (none, false, a negative count) once that
// is gone.

#include <functional>
#include <memory>
#include <string>

#include "platform/ToolsAPI.h"

class QAction;
class QMenuBar;
class QString;
class QWidget;

namespace veltrane::hosteditor {

class EditorWindow;
class SourceEditor;

std::unique_ptr<TIToolServices> NewToolServices(EditorWindow* window);
std::unique_ptr<TIModuleInterface> NewModule(EditorWindow* window, SourceEditor* editor);
std::unique_ptr<TIMainMenuIntf> NewMainMenu(EditorWindow* window);
std::unique_ptr<TIMenuItemIntf> NewMenuItem(EditorWindow* window, QAction* action);

// Visits the items below the menu bar or menu depth-first, in menu order, with their depth (0
// for the bar's own); the first item for which visit returns true, or none.
QAction* WalkMenu(const QWidget& container, const std::function<bool(QAction*, int)>& visit,
                  int depth = 0);
// The first item of that name, depth-first, as the add-in finds items; none when there is none.
QAction* MenuItemNamed(const QWidget& container, const QString& name);

// The property of an item whose choice runs an add-in's handler.
inline constexpr const char* kAddinHandlerProperty = "addinHandler";

// The menu bar as text, one item a line, depth-first: two blanks per depth, then the caption,
// the component name and the shortcut, separated by TABs.
std::string MenuText(const QMenuBar& menuBar);

}  // namespace veltrane::hosteditor
