/*
 * Runs the navigator window inside a memory host and checks what a user would see: size, caption,
 * tree, selection, buttons and title bar. A typical test sets a buffer and settings, then calls
 * Invoke, which shows the form modally, runs the given work and closes it again. One form serves
 * all Invoke calls of a test, so its tree, drills and options carry over from show to show;
 * several tests rely on that, and table-driven ones set their inputs afresh for each case. Nodes
 * are identified by caption, or by address where a rebuild must be told from a kept tree.
 */
#include <gtest/gtest.h>

#include "expert/AboutVeltrane.h"
#include "navigator/TitleBar.h"
#include "tests/navigator/AddinFixture.h"
#include "tests/navigator/TreeText.h"

namespace veltrane {
namespace {

using support::UnitText;

class NavigatorFormTest : public support::AddinFixture {
 protected:
  // Ends each caption with "|", the last one included, so the expected strings do too. The form is
  // created here if no call has made it yet.
  std::string RootCaptions() {
    std::string out;
    const OutlineTree& tree = Navigator().TreeView.Items;
    for (OutlineNode* node = tree.GetFirstNode(); node; node = node->GetNextSibling())
      out += node->Caption() + "|";
    return out;
  }
  // "none" stands for no selection, which lets a table expect that case like any caption.
  std::string SelectedCaption() {
    const OutlineNode* node = Navigator().TreeView.Selected();
    return node ? node->Caption() : "none";
  }
};

TEST_F(NavigatorFormTest, heightAndTopFollowTheScreenAndTheFullHeightSetting) {
  struct Case {
    bool fullHeight;
    int screen, height, top;
  };
  // Full height leaves 15 pixels above and below: 768 - 30 = 738. Otherwise the window takes two
  // thirds and is centred: 900 gives 600 and (900 - 600) / 2 = 150. Both divisions round down, as
  // 769 shows with 512 and 128. A screen of 31 still leaves a height of 1.
  const Case cases[] = {{true, 768, 738, 15},
                        {false, 768, 512, 128},
                        {false, 900, 600, 150},
                        {false, 769, 512, 128},
                        {true, 31, 1, 15}};
  host.SetBuffer("U.pas", "unit U;");
  for (const Case& c : cases) {
    toolkit.screenHeight = c.screen;
    // The options come into being with the form, so it has to exist before the check box can be
    // set.
    Navigator();
    VeltraneOptions->CBHeight.SetChecked(c.fullHeight);
    Invoke();
    EXPECT_EQ(Navigator().Height, c.height) << c.screen;
    EXPECT_EQ(Navigator().Top, c.top) << c.screen;
    EXPECT_EQ(Navigator().Width, 528);
  }
}

TEST_F(NavigatorFormTest, captionNamesTheProjectAndTheActiveFile) {
  struct Case {
    const char* project;
    const char* current;  // none: no file is current
    const char* caption;
  };
  // Directories are dropped from both names. As soon as one name is known the blanks and the dash
  // are there, so a missing project leaves two blanks in front: " " + "" + " - " + "types.pp".
  const Case cases[] = {
      {"", nullptr, "Veltrane"},
      {"/work/p/Shapes.dpr", nullptr, " Shapes.dpr - "},
      {"", "/src/rtl/types.pp", "  - types.pp"},
      {"Shapes.dpr", "Unit1.pas", " Shapes.dpr - Unit1.pas"},
  };
  for (const Case& c : cases) {
    host.SetProjectName(c.project);
    if (c.current) {
      host.SetBuffer(c.current, "unit X;");
    } else {
      // The host remembers the file of the case before, so having none must be stated.
      host.SetNoCurrent();
    }
    Invoke();
    EXPECT_EQ(Navigator().Caption, c.caption);
  }
}

TEST_F(NavigatorFormTest, anUnchangedBufferKeepsTheTreeFromTheComparisonsLineCount) {
  struct Case {
    int option, lines;
    bool kept;
  };
  // Options 1, 2 and 3 keep the tree from 8000, 4000 and 2000 lines on, each tried one line below
  // and exactly at its limit. Option 4 keeps it even for three lines; 0 and 5 rebuild it at 8000.
  const Case cases[] = {{1, 7999, false}, {1, 8000, true},  {2, 3999, false},
                        {2, 4000, true},  {3, 1999, false}, {3, 2000, true},
                        {4, 3, true},     {0, 8000, false}, {5, 8000, false}};
  for (const Case& c : cases) {
    host.SetBuffer("Big.pas", UnitText(c.lines));
    Navigator();
    compareOption = c.option;
    // Three shows are needed: the first builds the tree, the second selects a node in whatever
    // tree it has, and the third has to decide whether that tree may stay.
    Invoke();
    OutlineNode* third = nullptr;
    Invoke([&](TVeltraneForm& form) {
      third = form.TreeView.Items.Root(2);
      form.TreeView.SetSelected(third);
    });
    Invoke();
    // The old node is compared by address and never read, because a rebuild may have freed it.
    const bool kept =
        Navigator().TreeView.Items.Root(2) == third && Navigator().TreeView.Selected() == third;
    EXPECT_EQ(kept, c.kept) << "option " << c.option << ", " << c.lines << " lines";
  }
}

TEST_F(NavigatorFormTest, aChangedBufferIsParsedAgainWhateverTheComparison) {
  // This option keeps the smallest unchanged buffer, so a new tree below can come only from the
  // changed text. The two texts have the same length and number of lines, which makes their
  // content the sole difference.
  compareOption = 4;
  host.SetBuffer("U.pas", "unit U;\r\ninterface\r\nimplementation\r\nprocedure A;");
  Invoke();
  host.SetBuffer("U.pas", "unit U;\r\ninterface\r\nimplementation\r\nprocedure B;");
  Invoke();
  EXPECT_EQ(Navigator().TreeView.Items.Root(3)->Item(0)->Caption(), "B;");
  // The comparison text must move on with the parse; otherwise the next show would be measured
  // against the old buffer.
  ASSERT_TRUE(lastBuf);
  EXPECT_EQ((*lastBuf)[lastBuf->size() - 1], "procedure B;");
}

TEST_F(NavigatorFormTest, browseRootsFollowTheBufferAndTheLibrarySettings) {
  struct Case {
    const char* buffer;
    const char* libraries;
    const char* vcl;
    const char* roots;
  };
  // The numbers belong to the captions and do not close up: without a buffer the list starts at 7,
  // and without local libraries 9 follows 7. An empty path drops its root.
  const Case cases[] = {
      {"unit U;", "", "",
       "1. Classes|2. Interface|3. Implementation|4. Procedures|5. Functions|6. Project |"
       "7. Components|"},
      {"", "Mine\xC2\xA4/lib", "/vcl", "7. Components|8. Local Libraries|9. VCL Source|"},
      {"", "", "/vcl", "7. Components|9. VCL Source|"},
  };
  for (const Case& c : cases) {
    host.SetBuffer("U.pas", c.buffer);
    Navigator();
    localLibPath = c.libraries;
    vclPath = c.vcl;
    Invoke();
    EXPECT_EQ(RootCaptions(), c.roots) << c.buffer;
    // The first root is the default entry, which expands; the others wait with a placeholder.
    for (int k = 1; k < Navigator().TreeView.Items.RootCount(); ++k) {
      const OutlineNode* root = Navigator().TreeView.Items.Root(k);
      // Roots 1 to 5 are filled by the parser and have no placeholder. The first character is
      // enough to tell, as the captions start with a single digit.
      if (root->Caption()[0] < '6') continue;
      ASSERT_EQ(root->Count(), 1) << root->Caption();
      EXPECT_EQ(root->Item(0)->Caption(), "token");
    }
  }
}

TEST_F(NavigatorFormTest, theDefaultEntryChoosesAndExpandsItsNode) {
  struct Case {
    const char* buffer;
    int entry;
    const char* selected;
    const char* expanded;  // the roots expanded afterwards, "|"-separated
  };
  const char* unit = "unit U;\r\ninterface\r\nuses A;\r\nimplementation\r\nprocedure P;";
  // Low entries count places, not caption numbers: entry 1 is "2. Interface" with a unit, but "9.
  // VCL Source" when the roots are just 7 and 9. Entry 8 still finds the VCL root at place 7,
  // where the missing local libraries have moved it. An entry without a root falls back to the
  // first one.
  const Case cases[] = {
      {unit, 0, "1. Classes", ""},  // nothing below it to show
      {unit, 1, "2. Interface", "2. Interface|"},
      {unit, 4, "5. Functions", ""},
      {unit, 3, "4. Procedures", "4. Procedures|"},
      {unit, 7, "1. Classes", ""},  // no local libraries
      {unit, 8, "9. VCL Source", ""},
      {unit, 5, "1. Classes", ""},  // the project root only loses its placeholder so far
      {"", 1, "9. VCL Source", ""},
      {"", 4, "7. Components", ""},  // past the last root: the first one
      {"", 5, "7. Components", ""},  // no project root to expand
      {"", 9, "7. Components", ""},
  };
  for (const Case& c : cases) {
    host.SetBuffer("U.pas", c.buffer);
    Navigator();
    VeltraneOptions->CBDefaultEntry.ItemIndex = c.entry;
    vclPath = "/vcl";
    Invoke();
    EXPECT_EQ(SelectedCaption(), c.selected) << "entry " << c.entry;
    std::string expanded;
    // Gathers the open roots from the entire tree, so a neighbour opened by mistake would show up
    // as well.
    for (int k = 0; k < Navigator().TreeView.Items.RootCount(); ++k) {
      const OutlineNode* root = Navigator().TreeView.Items.Root(k);
      if (root->Expanded()) expanded += root->Caption() + "|";
    }
    EXPECT_EQ(expanded, c.expanded) << "entry " << c.entry;
  }
}

TEST_F(NavigatorFormTest, theClosestRoutineIsTheLastOneStartingAtOrAboveTheCursor) {
  const char* unit =
      "unit U;\r\ninterface\r\nimplementation\r\nprocedure First;\r\nbegin\r\nend;\r\n"
      "procedure Second;\r\nbegin\r\n  Writeln;\r\nend;\r\nend.";
  struct Case {
    int line;
    const char* selected;
  };
  const Case cases[] = {{9, "Second;"}, {7, "Second;"}, {6, "First;"},
                        {4, "First;"},  {1, "First;"},  {99, "Second;"}};
  for (const Case& c : cases) {
    host.SetBuffer("U.pas", unit);
    host.SetCursor("U.pas", {1, c.line});
    Navigator();
    // Entry 9 picks the routine at the cursor. It stays set for the buffer without routines after
    // the loop.
    VeltraneOptions->CBDefaultEntry.ItemIndex = 9;
    Invoke();
    EXPECT_EQ(SelectedCaption(), c.selected) << "line " << c.line;
    EXPECT_TRUE(Navigator().TreeView.Items.Root(3)->Expanded());
  }
  // Without routines the first node is chosen.
  host.SetBuffer("U.pas", "unit U;\r\ninterface\r\nimplementation\r\nend.");
  Invoke();
  EXPECT_EQ(SelectedCaption(), "1. Classes");
}

TEST_F(NavigatorFormTest, thePreviouslyFocusedNodeIsFoundAgainAndNotExpanded) {
  // Both values must be stored before the first Navigator() or Invoke, since the form reads its
  // settings when it is made. Comparison 0 forces a new tree at each show, so the node has to be
  // found by its captions, not by its address.
  StoreDword("CBDefaultEntry", 10);
  StoreDword("CompareOption", 0);
  const char* unit =
      "unit U;\r\ninterface\r\ntype\r\n  TA = class\r\n  public\r\n    X: Integer;\r\n  end;\r\n"
      "implementation\r\nend.";
  host.SetBuffer("U.pas", unit);
  Invoke([](TVeltraneForm& form) {
    OutlineNode* cls = form.TreeView.Items.Root(1)->Item(1);
    form.TreeView.Expand(cls);
    form.TreeView.SetSelected(cls);
  });
  // The path runs from the node up to its root, and is saved when the window hides.
  EXPECT_EQ(Navigator().FFocusedPath, (TStringList{"TA = class", "2. Interface"}));
  Invoke();
  EXPECT_EQ(SelectedCaption(), "TA = class");
  // The class was open when the window closed. Its parent has to open to make it visible, but the
  // class itself comes back folded.
  EXPECT_FALSE(Navigator().TreeView.Selected()->Expanded());
  EXPECT_TRUE(Navigator().TreeView.Items.Root(1)->Expanded());

  // Renaming the class breaks the saved path at its first caption. No other node is chosen in its
  // place, not even the root that still matches.
  host.SetBuffer("U.pas", std::string(unit).replace(std::string(unit).find("TA ="), 2, "TB"));
  Invoke();
  EXPECT_EQ(SelectedCaption(), "none");  // none chosen, and the rebuilt tree had none
}

TEST_F(NavigatorFormTest, toolPanelShowsWithItsLeftEdgeAndTheOutlineButtonsState) {
  host.SetBuffer("U.pas", "unit U;");
  Invoke();
  TVeltraneForm& form = Navigator();
  EXPECT_TRUE(form.PAToolButtons.Visible);
  EXPECT_EQ(form.PAToolButtons.Left, 476);
  for (const TToolButton* b : {&form.TBClass, &form.TBInterf, &form.TBImplem, &form.TBProcs,
                               &form.TBFuncs, &form.TBProject, &form.TBComps, &form.TBAbout})
    EXPECT_TRUE(b->Enabled) << b->Name;

  host.SetBuffer("Empty.pas", "");
  Invoke();
  // An empty buffer has no outline, so the six buttons that lead into it go grey, while those for
  // the browse roots and the about box stay usable.
  for (const TToolButton* b : {&form.TBClass, &form.TBInterf, &form.TBImplem, &form.TBProcs,
                               &form.TBFuncs, &form.TBProject})
    EXPECT_FALSE(b->Enabled) << b->Name;
  for (const TToolButton* b : {&form.TBComps, &form.TBLocals, &form.TBVCL, &form.TBAbout})
    EXPECT_TRUE(b->Enabled) << b->Name;

  VeltraneOptions->CBToolBar.SetChecked(false);
  // An odd value as a marker: if the hidden panel were still positioned, the 7 would be
  // overwritten.
  form.PAToolButtons.Left = 7;
  Invoke();
  EXPECT_FALSE(form.PAToolButtons.Visible);
  EXPECT_EQ(form.PAToolButtons.Left, 7);
}

TEST_F(NavigatorFormTest, digitsAndToolButtonsReachTheRootsThatExist) {
  struct Case {
    const char* buffer;
    bool libraries;
    int key;  // a virtual key, or a tool button's tag + 1000
    const char* selected;
  };
  // A digit means a place in the list, so '8' without local libraries reaches "9. VCL Source".
  // Without an outline, six is taken off the higher places: tag 8 becomes place 2, the third of
  // three roots, but lies past the end when there are two. '1' and '7' both lead to the first root
  // then.
  const Case cases[] = {
      {"unit U;", true, '3', "3. Implementation"},
      {"unit U;", true, VK_NUMPAD0 + 5, "5. Functions"},
      {"unit U;", false, '8', "9. VCL Source"},
      {"unit U;", true, 1000 + 7, "8. Local Libraries"},
      {"", true, '1', "7. Components"},
      {"", true, '7', "7. Components"},
      {"", true, '8', "8. Local Libraries"},
      {"", false, 1000 + 6, "7. Components"},
      {"", true, 1000 + 8, "9. VCL Source"},
      {"", false, 1000 + 8, "none"},  // past the last root: nothing changes
      {"", false, '9', "none"},
  };
  for (const Case& c : cases) {
    host.SetBuffer("U.pas", c.buffer);
    Navigator();
    localLibPath = c.libraries ? "Mine\xC2\xA4/lib" : "";
    vclPath = "/vcl";
    Invoke([&](TVeltraneForm& form) {
      // Starts from no selection, so that a key without a root shows as "none" and not as the
      // default entry.
      form.TreeView.SetSelected(nullptr);
      // Virtual key codes stay below 256, so adding 1000 keeps tool buttons apart from them.
      if (c.key >= 1000) {
        TToolButton* buttons[] = {&form.TBClass, &form.TBInterf, &form.TBImplem,
                                  &form.TBProcs, &form.TBFuncs,  &form.TBProject,
                                  &form.TBComps, &form.TBLocals, &form.TBVCL};
        buttons[c.key - 1000]->Click();
      } else {
        form.TreeView.KeyDown(c.key, ssCtrl);
      }
    });
    EXPECT_EQ(SelectedCaption(), c.selected) << c.buffer << " key " << c.key;
  }
}

TEST_F(NavigatorFormTest, aDigitTogglesItsRootAndNeverReachesTheTree) {
  host.SetBuffer("U.pas", "unit U;\r\ninterface\r\nuses A;\r\nimplementation\r\nend.");
  Invoke([](TVeltraneForm& form) {
    OutlineNode* interface = form.TreeView.Items.Root(1);
    form.TreeView.KeyDown('2', 0);
    EXPECT_TRUE(interface->Expanded());
    form.TreeView.KeyDown('2', 0);
    EXPECT_FALSE(interface->Expanded());
    for (char c : {'1', '9', ' ', '\r', '\x1b'}) {
      // The handler takes the character by reference and sets it to zero to swallow it, so it
      // needs a copy it may write to.
      char key = c;
      form.TreeViewKeyPress(nullptr, key);
      EXPECT_EQ(key, 0) << int(c);
    }
    // Other characters must pass unchanged.
    char p = 'p';
    form.TreeViewKeyPress(nullptr, p);
    EXPECT_EQ(p, 'p');
  });
}

TEST_F(NavigatorFormTest, heldEnterTogglesANodeWithoutALineOnceUntilReleased) {
  host.SetBuffer("U.pas", "unit U;\r\ninterface\r\nuses A;\r\nimplementation\r\nend.");
  Invoke([this](TVeltraneForm& form) {
    OutlineNode* classes = form.TreeView.Items.Root(0);
    OutlineNode* interface = form.TreeView.Items.Root(1);
    form.TreeView.SetSelected(interface);  // Data 1: a line, no toggle
    form.TreeView.KeyDown(VK_RETURN, 0);
    EXPECT_FALSE(interface->Expanded());
    form.TreeView.KeyUp(VK_RETURN, 0);

    // A node without children could not expand, and the toggle would go unseen.
    form.TreeView.Items.AddChild(classes, "TX = class");
    form.TreeView.SetSelected(classes);
    // Repeated key-down without key-up is what a held key sends. The first one toggles and the
    // other three fall inside the guard; without it the four would leave the node folded.
    for (int k = 0; k < 4; ++k) form.TreeView.KeyDown(VK_RETURN, 0);
    EXPECT_TRUE(classes->Expanded());
    toolkit.Wait(8.0);  // inside the guard
    form.TreeView.KeyDown(VK_RETURN, 0);
    EXPECT_TRUE(classes->Expanded());
    // The guard lasts 0.0001 * 86400 = 8.64 seconds and runs from the last toggle, not from the
    // last key: 8 + 1 = 9 seconds have passed, although Enter came one second ago.
    toolkit.Wait(1.0);  // past 0.0001 day
    form.TreeView.KeyDown(VK_RETURN, 0);
    EXPECT_FALSE(classes->Expanded());
    form.TreeView.KeyUp(VK_RETURN, 0);
    // Letting go resets the guard, so the next press toggles at once with no waiting.
    EXPECT_EQ(lastToggleTime, 0);
    form.TreeView.KeyDown(VK_RETURN, 0);
    EXPECT_TRUE(classes->Expanded());
  });
}

TEST_F(NavigatorFormTest, escapeTheCloseButtonAndLosingActivationClose) {
  host.SetBuffer("U.pas", "unit U;");
  const std::function<void(TVeltraneForm&)> closers[] = {
      [](TVeltraneForm& form) { form.TreeView.KeyDown(VK_ESCAPE, 0); },
      [](TVeltraneForm& form) { form.SpeedButton1.Click(); },
      [](TVeltraneForm& form) { form.OnDeactivate(&form); },
  };
  for (const auto& close : closers) {
    toolkit.TakeLines();
    bool closed = false;
    Invoke([&](TVeltraneForm& form) {
      close(form);
      // Read inside the modal run, where the result still shows what this closer did and not how
      // Invoke ended the show.
      closed = form.ModalResult != mrNone;
    });
    EXPECT_TRUE(closed);
  }
}

TEST_F(NavigatorFormTest, theAboutBoxItOpensIsNoLossOfActivation) {
  host.SetBuffer("U.pas", "unit U;");
  // Starts as true so that the test fails if the box never opens and the inner function never
  // runs.
  bool closedUnderBox = true;
  Invoke([&](TVeltraneForm& form) {
    // The form's own run is already under way, so this function serves the next modal window, the
    // about box. Losing activation to it must leave the form's result at mrNone.
    toolkit.modalRun = [&](TForm& box) {
      form.OnDeactivate(&form);
      closedUnderBox = form.ModalResult != mrNone;
      box.Close();
    };
    form.TreeView.KeyDown(VK_F1, 0);
  });
  EXPECT_FALSE(closedUnderBox);
  EXPECT_EQ(toolkit.Lines(),
            (std::vector<std::string>{"shown: TVeltraneForm", "shown: TAboutVeltraneBox",
                                      "closed: TAboutVeltraneBox", "closed: TVeltraneForm"}));
  EXPECT_EQ(AboutVeltraneBox, nullptr);  // made for one showing
}

TEST_F(NavigatorFormTest, aboutButtonRebuildsOnlyAfterConfirmedOptionsAndForgetsTheDrills) {
  // With this comparison an unchanged buffer keeps its tree, so a new node below can be put down
  // to the options alone.
  compareOption = 4;
  host.SetBuffer("U.pas", "unit U;\r\ninterface\r\nimplementation\r\nprocedure A;");
  for (const bool confirmed : {false, true}) {
    Invoke([&](TVeltraneForm& form) {
      OutlineNode* procedures = form.TreeView.Items.Root(3);
      form.TreeView.SetSelected(procedures);
      form.FDrills = {"x", "-"};
      toolkit.modalRun = [&](TForm& box) {
        // Stands for a user who confirms the options dialog; a box that is just closed leaves the
        // flag as it was.
        if (confirmed) optionsChanged = true;
        box.Close();
      };
      form.TBAbout.Click();
      EXPECT_EQ(form.TreeView.Items.Root(3) != procedures, confirmed);
      // Drills and selection are reset in both rounds, whether or not the tree was rebuilt.
      EXPECT_TRUE(form.FDrills.empty());
      EXPECT_EQ(form.TreeView.Selected(), form.TreeView.Items.GetFirstNode());
    });
  }
}

TEST_F(NavigatorFormTest, hidingSavesWhatTheSettingsAskFor) {
  host.SetBuffer("U.pas", "unit U;\r\ninterface\r\nuses A;\r\nimplementation\r\nend.");
  Navigator();
  VeltraneOptions->CBRememberDrills.SetChecked(true);
  // The key opens "2. Interface", and hiding the window at the end of Invoke records it.
  Invoke([](TVeltraneForm& form) { form.TreeView.KeyDown('2', 0); });
  EXPECT_EQ(Navigator().FDrills, (TStringList{"2. Interface", "-", "-"}));
  EXPECT_TRUE(Navigator().FFocusedPath.empty());  // not "The Previously Focused"

  VeltraneOptions->CBRememberDrills.SetChecked(false);
  Invoke([](TVeltraneForm& form) { form.TreeView.KeyDown('2', 0); });
  // Switching the setting off stops the recording but does not erase what an earlier show saved.
  EXPECT_EQ(Navigator().FDrills, (TStringList{"2. Interface", "-", "-"}));  // kept as it was
}

// Collects the fills in order but keeps only the last text and font, which is enough for a title
// drawn once. A fresh canvas is needed for each paint, as nothing is cleared.
class RecordingCanvas final : public TCanvas {
 public:
  void FillRect(const TRect& rect, TColor color) override {
    fills.push_back(rect);
    colors.push_back(color);
  }
  void TextOut(int x, int y, const std::string& t, const TFont& f) override {
    text = std::to_string(x) + "," + std::to_string(y) + " " + t;
    font = f;
  }
  std::vector<TRect> fills;
  std::vector<TColor> colors;
  std::string text;
  TFont font;
};

TEST_F(NavigatorFormTest, titleBarIsAGradientFromFifteenBitsPerPixelElseTheCaptionColour) {
  // With no project and no current file the caption is the bare "Veltrane" expected on the canvas.
  host.SetNoCurrent();
  Invoke();
  TVeltraneForm& form = Navigator();
  // 393 does not divide by 64, so the bands of the gradient cannot all be equally wide; their
  // number must still be 64.
  form.PaintBox.Width = 393;
  form.PaintBox.Height = 16;
  for (const int depth : {32, 16, 15, 8}) {
    toolkit.colorDepth = depth;
    RecordingCanvas canvas;
    form.PaintBox.Paint(canvas);
    EXPECT_EQ(canvas.text, "4,0 Veltrane");
    EXPECT_EQ(canvas.font.Color, clWhite);
    EXPECT_EQ(canvas.font.Name, "MS Sans Serif");
    if (depth >= 15) {
      // Must stop here on a mismatch, since front() and back() of an empty vector are undefined.
      ASSERT_EQ(canvas.fills.size(), 64u) << depth;
      EXPECT_EQ(canvas.colors.front(), clBlue);
      EXPECT_EQ(canvas.colors.back(), 0xC0C0C0u);
      EXPECT_EQ(form.Panel1.Color, clBtnFace);
    } else {
      EXPECT_TRUE(canvas.fills.empty());
      // With few colours nothing is filled in the paint box: the panels take the caption colour,
      // and the text is drawn over that.
      EXPECT_EQ(form.Panel1.Color, clActiveCaption);
      EXPECT_EQ(form.Panel3.Color, clActiveCaption);
    }
  }
}

TEST_F(NavigatorFormTest, collapsingAnOpenFolderShowsTheClosedFolderAgain) {
  host.SetBuffer("U.pas", "unit U;");
  Invoke([](TVeltraneForm& form) {
    OutlineTree& tree = form.TreeView.Items;
    OutlineNode* folder = tree.AddChild(tree.GetFirstNode(), "sub", -8);
    folder->SetImageIndex(19);
    // Gives the folder something to show, without which it could not be expanded. Image 19 is the
    // closed folder and 20 the open one; the change has to be undone on collapse.
    tree.AddChild(folder, "deep", -8);
    form.TreeView.Expand(tree.GetFirstNode());
    form.TreeView.Expand(folder);
    EXPECT_EQ(folder->ImageIndex(), 20);
    form.TreeView.Collapse(folder);
    EXPECT_EQ(folder->ImageIndex(), 19);
  });
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

TEST_F(NavigatorFormTest, aWindowDestroyedAfterAnotherWasMadeLeavesTheOthersSettingsAlone) {
  auto first = std::make_unique<TVeltraneForm>();
  auto second = std::make_unique<TVeltraneForm>();  // a programmer's error: replaces the options
  ::testing::internal::CaptureStderr();
  // The first window finds options in place that are not its own. It has to report this and leave
  // them, or the second window would refer to freed settings. The capture starts just before, so
  // the text comes from this destruction.
  first.reset();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("SOFT ASSERT"), std::string::npos);
  ASSERT_NE(VeltraneOptions, nullptr);
  EXPECT_EQ(&second->Options(), VeltraneOptions.get());
  // The window that owns the current options takes them along.
  second.reset();
  EXPECT_EQ(VeltraneOptions, nullptr);
}

}  // namespace
}  // namespace veltrane

namespace veltrane {
namespace {

TEST_F(NavigatorFormTest, rowsFoundFollowAnActivationThatEmptiesANode) {
  host.SetBuffer("U.pas", "");
  Invoke([this](TVeltraneForm& form) {
    OutlineTree& tree = form.TreeView.Items;
    OutlineNode* components = tree.GetFirstNode();  // "7. Components", expanded as the default
    components->SetData(0);
    // Removes the placeholder, so that the package added next is the root's single child and the
    // count of rows is exact.
    tree.DeleteChildren(components);
    OutlineNode* package = tree.AddChild(components, "Pkg Tools", 200000);
    package->SetImageIndex(18);
    tree.AddChild(package, "PkgUnit", -6)->SetImageIndex(16);
    form.FPackageFiles = {"/nowhere/pkgtools40.bpl"};
    int key = 'F';
    form.TreeView.KeyDown(key, ssCtrl);
    for (const char c : std::string("pkg")) form.TreeView.KeyPress(c);
    // The root does not contain the text; it is listed as the ancestor of what does.
    ASSERT_EQ(form.FindRows().size(), 3u);  // the root, the package and its unit
    form.TreeView.SetSelected(package);
    form.TreeView.KeyDown(VK_RETURN, 0);  // no source: the package loses its units
    EXPECT_EQ(toolkit.Lines().back(),
              "message: Veltrane : Can't Find Package Source File \"pkgtools40.dpk\".");
    // The row of the unit has to vanish together with its node, or the list would keep a pointer
    // to a deleted one. The selection survives, as its own node is still there.
    ASSERT_EQ(form.FindRows().size(), 2u);
    EXPECT_EQ(form.FindRows()[1].node, package);
    EXPECT_EQ(form.TreeView.Selected(), package);
  });
}

// While finding, the moves land only on the rows shown: the matches and their ancestors, or
// with an empty text the tree's shown nodes. A selection that is none of them moves as no
// selection does.
TEST_F(NavigatorFormTest, movesWhileFindingLandOnlyOnTheRowsShown) {
  struct Case {
    const char* text;
    const char* from;
    int key;
    const char* to;
  };
  // Found by "r": 1. Classes, TAlpha = class, Run;, TBeta = class, Ready;, Rest;. With no text
  // the rows are the shown nodes, and Ready; is hidden below the collapsed TBeta.
  const Case cases[] = {
      {"r", "2. Interface", VK_DOWN, "1. Classes"}, {"r", "2. Interface", VK_UP, "1. Classes"},
      {"r", "2. Interface", VK_NEXT, "1. Classes"}, {"r", "2. Interface", VK_END, "Rest;"},
      {"r", "Run;", VK_DOWN, "TBeta = class"},      {"r", "Ready;", VK_UP, "TBeta = class"},
      {"", "Ready;", VK_UP, "1. Classes"},          {"", "Ready;", VK_DOWN, "1. Classes"},
      {"", "Ready;", VK_PRIOR, "1. Classes"},       {"", "Ready;", VK_END, "2. Interface"},
      {"", "Stop;", VK_DOWN, "TBeta = class"},      {"", "TBeta = class", VK_UP, "Stop;"},
  };
  host.SetBuffer("U.pas", "unit U;");
  for (const Case& c : cases) {
    Invoke([&c](TVeltraneForm& form) {
      OutlineTree& tree = form.TreeView.Items;
      // Replaces the parsed outline by a tree drawn in text: indentation gives the depth, and a
      // trailing "+" marks the nodes that are open.
      tree.Clear();
      support::BuildTree(tree,
                         "1. Classes +\n  TAlpha = class +\n    Run;\n    Stop;\n"
                         "  TBeta = class\n    Ready;\n    Rest;\n2. Interface\n");
      form.TreeView.KeyDown('F', ssCtrl);
      for (const char* t = c.text; *t; ++t) form.TreeView.KeyPress(*t);
      // Selected after the typing, because the search may move the selection itself. This way a
      // node can be chosen that is not among the rows.
      form.TreeView.SetSelected(support::FindNode(tree, c.from));
      form.TreeView.KeyDown(c.key, 0);
      ASSERT_NE(form.TreeView.Selected(), nullptr);
      EXPECT_EQ(form.TreeView.Selected()->Caption(), c.to)
          << "\"" << c.text << "\" from " << c.from << " key " << c.key;
      // A move must not end the search, even when it started from outside the rows.
      EXPECT_TRUE(form.Finding());
    });
  }
}

}  // namespace
}  // namespace veltrane
