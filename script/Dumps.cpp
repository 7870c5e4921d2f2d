// What a scenario looks at: the navigator's tree, window and memory, the editor, the settings,
// the registry and the host's menu.
#include <string_view>

#include "expert/AboutVeltrane.h"
#include "navigator/FVeltrane.h"
#include "parser/OutlineText.h"
#include "platform/AsciiText.h"
#include "platform/LineList.h"
#include "platform/RegistryStoreFile.h"
#include "platform/ShortCut.h"
#include "script/Session.h"
#include "settings/FVeltraneOptions.h"
#include "settings/LiveSettingsText.h"

namespace veltrane::script {

namespace {

// Prints one line for each line of text. A final newline adds no empty line, but empty lines
// inside are kept: "a\n\nb\n" prints a, an empty line and b.
void PrintText(Session& session, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    session.Print(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// The navigator instance, shown or hidden; none, after printing so, when there is none.
TVeltraneForm* Navigator(Session& session) {
  if (!VeltraneForm) session.Print("no navigator");
  return VeltraneForm.get();
}

void DumpTree(Session& session, Words& words) {
  words.End();
  const TVeltraneForm* form = Navigator(session);
  if (!form) return;
  const TTreeView& tree = form->TreeView;
  std::string text;
  // Nodes are compared by address, so of several nodes with the same caption only the selected one
  // is marked.
  AppendOutlineText(tree.Items, text, [&tree](const OutlineNode& node, std::string& line) {
    if (&node == tree.Selected()) line += "\tselected";
  });
  PrintText(session, text);
}

// Prints a row as tab-separated fields: the caption, indented two spaces a level, the image index
// and the data, then the matches and the selection where there are any. A match is its start and
// length, so runs at 0 of length 3 and at 5 of length 2 print as "match 0+3,5+2".
void PrintViewRow(Session& session, const OutlineNode* selected, const OutlineNode& node,
                  const std::vector<MatchRun>& runs) {
  std::string line(static_cast<std::size_t>(node.Level()) * 2, ' ');
  AppendEscapedText(node.Caption(), line);
  line += '\t' + std::to_string(node.ImageIndex()) + '\t' + std::to_string(node.Data());
  if (!runs.empty()) {
    line += "\tmatch ";
    for (std::size_t k = 0; k < runs.size(); ++k) {
      if (k > 0) line += ',';
      line += std::to_string(runs[k].start) + '+' + std::to_string(runs[k].length);
    }
  }
  if (&node == selected) line += "\tselected";
  session.Print(line);
}

// The rows shown: while finding everywhere, the units and declarations found; while a find text
// is typed, its matches and their ancestors; otherwise the roots and the children of expanded
// shown nodes, in tree order.
void DumpView(Session& session, Words& words) {
  words.End();
  const TVeltraneForm* form = Navigator(session);
  if (!form) return;
  const TTreeView& tree = form->TreeView;
  // Finding everywhere comes before the filter and has its own rows and its own selection, so
  // neither the tree's nodes nor its selected node are used here.
  if (form->FindingEverywhere()) {
    session.Print("everywhere: " + form->EverywhereText());
    for (const EverywhereRows::Row& row : form->EverywhereFound().Rows())
      PrintViewRow(session, form->EverywhereSelected(), *row.node, row.runs);
    return;
  }
  session.Print(form->Finding() ? "filter: " + form->FindText() : std::string("filter: off"));
  // With the find box open but still empty, the heading reads "filter: " with nothing after it and
  // the rows come from the plain walk below.
  if (form->Finding() && !form->FindText().empty()) {
    for (const TVeltraneForm::FindRow& row : form->FindRows()) {
      PrintViewRow(
          session, tree.Selected(), *row.node,
          row.kind == MatchKind::None ? std::vector<MatchRun>{} : form->MatchedRuns(*row.node));
    }
    return;
  }
  for (const OutlineNode* node = tree.FirstVisible(); node; node = TTreeView::NextVisible(node))
    PrintViewRow(session, tree.Selected(), *node, {});
}

void DumpWindow(Session& session, Words& words) {
  words.End();
  TVeltraneForm* form = Navigator(session);
  if (!form) return;
  session.Print("caption: " + form->Caption);
  session.Print("height: " + std::to_string(form->Height));
  session.Print("top: " + std::to_string(form->Top));
  session.Print("width: " + std::to_string(form->Width));
  session.Print(form->PAToolButtons.Visible
                    ? "toolbar: left " + std::to_string(form->PAToolButtons.Left)
                    : std::string("toolbar: hidden"));
  std::string enabled = "enabled:";
  // The names come out in the order of this list, whatever the buttons' places on the toolbar, so
  // the line changes only when a button's state or name does.
  for (const TToolButton* button :
       {&form->TBAbout, &form->TBVCL, &form->TBLocals, &form->TBComps, &form->TBProject,
        &form->TBFuncs, &form->TBProcs, &form->TBImplem, &form->TBInterf, &form->TBClass}) {
    if (button->Enabled) enabled += " " + button->Name;
  }
  session.Print(enabled);
  // Both lines appear only while their mode is on, unlike the view dump, which also says when the
  // filter is off.
  if (form->Finding()) session.Print("filter: " + form->FindText());
  if (form->FindingEverywhere()) session.Print("everywhere: " + form->EverywhereText());
}

void DumpDrills(Session& session, Words& words) {
  words.End();
  const TVeltraneForm* form = Navigator(session);
  if (!form) return;
  // Both headings are printed even when their lists are empty, so the end of one list and the
  // start of the other can be told apart.
  session.Print("drills:");
  for (const std::string& entry : form->FDrills) session.Print(entry);
  session.Print("focused:");
  for (const std::string& entry : form->FFocusedPath) session.Print(entry);
}

void DumpCursor(Session& session, Words& words) {
  words.End();
  const ScriptWorld& world = session.World();
  const std::string file = world.CurrentFile();
  // Having no current file is an ordinary state and is printed; a current file without a view
  // fails the command below.
  if (file.empty()) {
    session.Print("no current file");
    return;
  }
  const std::optional<TEditPos> cursor = world.Cursor(file);
  const std::optional<TEditPos> top = world.Top(file);
  // Fail must not return: the lines below read both positions without another test.
  if (!cursor || !top) session.Fail("the current file " + file + " has no edit view");
  session.Print("file: " + file);
  // Line comes before column here, the reverse of the order of the fields in TEditPos.
  session.Print("cursor: " + std::to_string(cursor->Line) + " " + std::to_string(cursor->Col));
  session.Print("top: " + std::to_string(top->Line) + " " + std::to_string(top->Col));
}

void DumpBuffer(Session& session, Words& words) {
  // The rest of the command is taken as the path, so a path may contain spaces.
  const std::string path = words.Rest();
  const std::optional<std::string> text = session.World().Buffer(path);
  if (!text) session.Fail(path + " is not open");
  for (const std::string& line : SplitLines(*text)) session.Print(line);
}

void DumpSettings(Session& session, Words& words) {
  words.End();
  PrintText(session, LiveSettingsText());
}

void DumpRegistry(Session& session, Words& words) {
  const RegistryRoot root = ExpectScope(session, words);
  const std::string fullKey = RegistryKeyPath(root, words.Rest());
  // Reads the root's store file afresh instead of asking the registry code, so the dump shows what
  // has reached the file. A file that cannot be read and a key that is not there are printed as
  // results, not raised as failures.
  const Result<RegistryDocument> store = ReadStoreFile(session.StorePath(root));
  if (!store) {
    session.Print("unreadable");
  } else if (!store->HasKey(fullKey)) {
    session.Print("no key");
  } else {
    // Dword and string values are the ones printed, in the order the store gives them.
    for (const NamedRegistryValue& value : store->Values(fullKey)) {
      if (value.value.type == RegistryValueType::Dword) {
        session.Print(value.name + " dword " +
                      std::to_string(static_cast<std::int32_t>(value.value.dword)));
      } else if (value.value.type == RegistryValueType::String) {
        session.Print(value.name + " string " + value.value.text);
      }
    }
  }
}

void DumpMenu(Session& session, Words& words) {
  words.End();
  for (const ScriptWorld::MenuLine& entry : session.World().MenuItems()) {
    const std::string shortCut = ShortCutToText(entry.shortCut);
    // The dash stands in for an absent shortcut, so each line still ends in a shortcut field.
    session.Print(entry.name + " \"" + entry.caption + "\" " + (shortCut.empty() ? "-" : shortCut));
  }
}

void DumpState(Session& session, Words& words) {
  words.End();
  auto yesNo = [](bool yes) { return yes ? std::string("yes") : std::string("no"); };
  session.Print("navigator: " + yesNo(VeltraneForm != nullptr));
  session.Print("about: " + yesNo(AboutVeltraneBox != nullptr));
  session.Print("options: " + yesNo(VeltraneOptions != nullptr));
  session.Print(std::string("optionsChanged: ") + (optionsChanged ? "1" : "0"));
  // Holding no buffer prints "none", which differs from holding an empty one, printed as "0
  // lines".
  session.Print(lastBuf ? "lastBuf: " + std::to_string(lastBuf->size()) + " lines"
                        : std::string("lastBuf: none"));
}

}  // namespace

// Adds the dumps after the commands already in the list. A handler reads only what follows its
// two-word name: for "dump buffer PATH", DumpBuffer finds PATH in its words.
void AddDumpCommands(std::vector<Command>& commands) {
  commands.insert(commands.end(), {{"dump tree", DumpTree},
                                   {"dump view", DumpView},
                                   {"dump window", DumpWindow},
                                   {"dump drills", DumpDrills},
                                   {"dump cursor", DumpCursor},
                                   {"dump buffer", DumpBuffer},
                                   {"dump settings", DumpSettings},
                                   {"dump registry", DumpRegistry},
                                   {"dump menu", DumpMenu},
                                   {"dump state", DumpState}});
}

}  // namespace veltrane::script
