// Acting in the innermost open window as a user would: keys, clicks, the tree's nodes, edits,
// check boxes, lists and popup menus.
#include "navigator/FVeltrane.h"
#include "settings/FVeltraneOptions.h"
#include "script/KeyNames.h"
#include "script/Session.h"
#include "script/WindowReach.h"

namespace veltrane::script {

namespace {

// The window the command acts in; none, after printing so, when no window is open.
TForm* Window(Session& session) {
  TForm* form = session.ActiveForm();
  if (!form) session.Print("no window");
  return form;
}

// The window a command other than a key acts in, with any edit in place ended.
TForm* WindowTurnedTo(Session& session) {
  TForm* form = Window(session);
  if (form) session.World().Windows().TurnTo(*form);
  return form;
}

// Fails the script on an unknown name, so callers always get a stroke. It is called before the
// window is looked up, and a misspelt key is therefore an error even when no window is open.
KeyStroke ExpectKey(Session& session, const std::string& name) {
  std::optional<KeyStroke> stroke = KeyByName(name);
  if (!stroke) session.Fail("unknown key \"" + name + "\"");
  return *stroke;
}

// Uses Window and not WindowTurnedTo, so that an edit in place stays open and can receive the key.
void Key(Session& session, Words& words) {
  const KeyStroke stroke = ExpectKey(session, words.Expect("key"));
  words.End();
  if (TForm* form = Window(session)) session.World().Windows().Key(*form, stroke, 1);
}

void KeyHold(Session& session, Words& words) {
  const KeyStroke stroke = ExpectKey(session, words.Expect("key"));
  // The upper bound fits an int, so the cast loses nothing. The count goes to the driver in one
  // call, which makes it a single held key with one key up at the end, unlike repeated key
  // commands.
  const int downs = static_cast<int>(words.ExpectNumber("count", 1, 100000));
  words.End();
  if (TForm* form = Window(session)) session.World().Windows().Key(*form, stroke, downs);
}

void Type(Session& session, Words& words) {
  // Taken as it stands, so quotes and further blanks are typed too.
  const std::string text = words.Rest();
  TForm* form = Window(session);
  if (!form) return;
  for (const KeyStroke& stroke : KeysOfText(text)) {
    session.World().Windows().Key(*form, stroke, 1);
    // A stroke may close the window, as a confirming key can; the remaining characters are then
    // dropped. The strokes are meant for the window that was active when the command began, and
    // form is not looked up again.
    if (Closed(*form)) return;
  }
}

// Fails the script when the window is of another class, so callers can use the result without a
// null check.
TVeltraneForm* Navigator(Session& session, TForm& form) {
  auto* navigator = dynamic_cast<TVeltraneForm*>(&form);
  if (!navigator) session.Fail("the window " + form.ClassName + " has no tree");
  return navigator;
}

// The node that the captions from the root level down name, joined by " > ".
OutlineNode* Node(Session& session, const OutlineTree& tree, const std::string& path) {
  if (path.empty()) session.Fail("missing node path");
  // Each round matches one caption among siblings, then goes down a level. For "A > B" the
  // separator is at 1, so "A" is sought at the root level; four characters are removed, and "B" is
  // sought among the children of A. If it is not there, the message says no "B" below "A". Of
  // siblings with equal captions the first one is taken.
  OutlineNode* node = tree.GetFirstNode();
  std::string_view rest = path;
  std::string reached;
  for (;;) {
    const std::size_t separator = rest.find(" > ");
    const std::string_view caption = rest.substr(0, separator);
    while (node && node->Caption() != caption) node = node->GetNextSibling();
    if (!node) {
      session.Fail("unknown node path \"" + path + "\": no \"" + std::string(caption) + "\"" +
                   (reached.empty() ? " at the root level" : " below \"" + reached + "\""));
    }
    if (separator == std::string_view::npos) return node;
    reached += (reached.empty() ? "" : " > ") + std::string(caption);
    rest.remove_prefix(separator + 3);
    node = node->GetFirstChild();
  }
}

// Shared by the commands that act on a node of TreeView. The path is resolved only after
// WindowTurnedTo, so the node pointer comes from the tree as it is once an edit in place has
// ended. The act runs at once, and the pointer is not kept.
template <class Act>
void OnNode(Session& session, Words& words, Act act) {
  const std::string path = words.Rest();
  TForm* form = WindowTurnedTo(session);
  if (!form) return;
  TVeltraneForm* navigator = Navigator(session, *form);
  act(session.World().Windows(), *navigator, Node(session, navigator->TreeView.Items, path));
}

// While finding everywhere the rows a click lands on are the units and declarations found.
void Select(Session& session, Words& words) {
  // Does not go through OnNode, because that looks for paths in TreeView.Items only, whereas the
  // rows here depend on the navigator's mode.
  const std::string path = words.Rest();
  TForm* form = WindowTurnedTo(session);
  if (!form) return;
  TVeltraneForm* navigator = Navigator(session, *form);
  const OutlineTree& rows = navigator->FindingEverywhere() ? navigator->EverywhereFound().Tree()
                                                           : navigator->TreeView.Items;
  session.World().Windows().Select(*navigator, Node(session, rows, path));
}

void Expand(Session& session, Words& words) {
  OnNode(session, words, [](WindowDriver& windows, TVeltraneForm& form, OutlineNode* node) {
    windows.Expand(form, node);
  });
}

void Collapse(Session& session, Words& words) {
  OnNode(session, words, [](WindowDriver& windows, TVeltraneForm& form, OutlineNode* node) {
    windows.Collapse(form, node);
  });
}

void DblClick(Session& session, Words& words) {
  words.End();
  TForm* form = WindowTurnedTo(session);
  if (!form) return;
  if (auto* options = dynamic_cast<TVeltraneOptions*>(form)) {
    // A list out of reach makes the command do nothing, without failing the script.
    if (!Usable(options->LVLocalLibs)) return;
  } else {
    // Called only for its check: a window that is neither the options dialog nor the navigator
    // fails the script.
    Navigator(session, *form);
  }
  session.World().Windows().DblClick(*form);
}

// An unknown name fails the script, so the result is never null.
TComponent* Component(Session& session, TForm& form, const std::string& name) {
  TComponent* component = form.FindComponent(name);
  if (!component) session.Fail("the window " + form.ClassName + " has no control " + name);
  return component;
}

void Click(Session& session, Words& words) {
  const std::string name = words.Expect("control name");
  words.End();
  TForm* form = WindowTurnedTo(session);
  if (!form) return;
  TComponent* component = Component(session, *form, name);
  // Two cases are kept apart: a component of a kind that takes no click is a mistake in the script
  // and fails, while one that is merely out of reach is passed over silently, as a user's click
  // would have no effect.
  if (!ClickOf(component)) session.Fail(name + " cannot be clicked");
  // Every kind that takes a click is a menu item or a control.
  const auto* item = dynamic_cast<const TMenuItem*>(component);
  const bool reachable = item ? item->Enabled && item->Visible && item->Caption != "-"
                              : Usable(*dynamic_cast<const TControl*>(component));
  if (reachable) session.World().Windows().Click(*form, *component);
}

// With a count of 3 the rows 0 to 2 pass. With a count of 0 the range is 0 to -1, so every number
// fails and only "none" can be accepted, where it is allowed. The -1 for "none" is what SetItem
// takes as no row.
int Row(Session& session, const std::string& text, int count, bool noneAllowed) {
  if (noneAllowed && text == "none") return -1;
  const std::optional<long long> row = ParseNumber(text, 0, count - 1);
  if (!row) {
    session.Fail("no row \"" + text + "\" among " + std::to_string(count) +
                 (noneAllowed ? " (a row from 0, or none)" : " (a row from 0)"));
  }
  return static_cast<int>(*row);
}

void Set(Session& session, Words& words) {
  const std::string name = words.Expect("control name");
  // The rest of the line, so the text for an edit may hold blanks and quotes, or be empty.
  const std::string value = words.Rest();
  TForm* form = WindowTurnedTo(session);
  if (!form) return;
  auto* control = dynamic_cast<TControl*>(Component(session, *form, name));
  if (!control) session.Fail(name + " cannot be set");
  // Applied only after the value has been checked: a bad value fails the script even when the
  // control is out of reach, and a good one is then ignored.
  const bool usable = Usable(*control);
  WindowDriver& windows = session.World().Windows();
  if (dynamic_cast<TEdit*>(control)) {
    if (usable) windows.SetText(*form, *control, value);
  } else if (dynamic_cast<TCheckBox*>(control)) {
    if (value != "on" && value != "off") session.Fail("a check box is set on or off");
    if (usable) windows.SetChecked(*form, *control, value == "on");
  } else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
    const int item = Row(session, value, static_cast<int>(combo->Items.size()), false);
    if (usable) windows.SetItem(*form, *control, item);
  } else if (auto* list = dynamic_cast<TListView*>(control)) {
    // Only a list view may be set to "none"; a combo box needs one of its items.
    const int row = Row(session, value, static_cast<int>(list->Items.size()), true);
    if (usable) windows.SetItem(*form, *control, row);
  } else {
    session.Fail(name + " cannot be set");
  }
}

void Rename(Session& session, Words& words) {
  const std::string name = words.Expect("list view name");
  const std::string rowText = words.Expect("row");
  const std::string text = words.Rest();
  // Not WindowTurnedTo, since that would end the very edit in place that may be waiting for this
  // name.
  TForm* form = Window(session);
  if (!form) return;
  auto* list = dynamic_cast<TListView*>(Component(session, *form, name));
  if (!list) session.Fail(name + " is no list view");
  const int row = Row(session, rowText, static_cast<int>(list->Items.size()), false);
  if (!Usable(*list)) return;
  // An edit the add-in started on this row takes the name; otherwise the user clicks into the
  // row's name, which ends any other edit and starts one here.
  session.World().Windows().Rename(*form, *list, row, text);
}

void Popup(Session& session, Words& words) {
  const std::string name = words.Expect("popup menu name");
  words.End();
  TForm* form = WindowTurnedTo(session);
  if (!form) return;
  auto* menu = dynamic_cast<TPopupMenu*>(Component(session, *form, name));
  if (!menu) session.Fail(name + " is no popup menu");
  // The handler runs before the items are read, so the line shows the names and states it left
  // behind. Items a user could not pick are omitted, separators among them; with nothing to pick
  // the line is just "menu:".
  session.World().Windows().Popup(*form, *menu);
  std::string line = "menu:";
  for (const TMenuItem* item : menu->Items) {
    if (item->Enabled && item->Visible && item->Caption != "-") line += " " + item->Name;
  }
  session.Print(line);
}

// The form is not used after the driver's call, which may have closed it.
void Close(Session& session, Words& words) {
  words.End();
  if (TForm* form = WindowTurnedTo(session)) session.World().Windows().Close(*form);
}

void Deactivate(Session& session, Words& words) {
  words.End();
  if (TForm* form = WindowTurnedTo(session)) session.World().Windows().Deactivate(*form);
}

}  // namespace

// These names are single words, so Execute finds them in its first pass and leaves the rest of the
// line to the handler. Each handler reads its own arguments before it looks for a window, so a
// missing argument is reported whether or not one is open.
void AddWindowCommands(std::vector<Command>& commands) {
  commands.insert(commands.end(), {{"key", Key},
                                   {"keyhold", KeyHold},
                                   {"type", Type},
                                   {"select", Select},
                                   {"expand", Expand},
                                   {"collapse", Collapse},
                                   {"dblclick", DblClick},
                                   {"click", Click},
                                   {"set", Set},
                                   {"rename", Rename},
                                   {"popup", Popup},
                                   {"close", Close},
                                   {"deactivate", Deactivate}});
}

}  // namespace veltrane::script
