/*
 * Takes the add-in through its life in a memory host: Load installs the host, then initializes and
 * registers the package, and Unload finalizes it and releases its experts. In between, the tests
 * click the menu item, press its hot key, execute the registered expert, or take away the host's
 * menu or tool services. Results are read from the menu as text, from the dialogs and messages the
 * toolkit recorded, and from the global window pointers. Registration reads the stored hot key, so
 * a test stores one before it calls Load.
 */
#include "expert/VeltraneExpert.h"

#include <gtest/gtest.h>

#include "expert/AboutVeltrane.h"
#include "navigator/FVeltrane.h"
#include "platform/ShortCut.h"
#include "platform/runtime/HostRuntime.h"
#include "settings/FVeltraneOptions.h"
#include "testing/AddinWorld.h"
#include "testing/Files.h"

namespace veltrane {
namespace {

using support::WriteFile;

// The package loaded into a memory host as the host does it, unloaded at the end.
class ExpertTest : public ::testing::Test, protected support::AddinWorld {
 protected:
  void TearDown() override { Unload(); }
  void Load() {
    host.Install();
    Initialize();
    Register();
    loaded = true;
  }
  void Unload() {
    // Tests may unload by themselves and TearDown calls this again; the flag turns the second call
    // into nothing.
    if (!loaded) return;
    Finalize();
    ReleaseLibraryExperts();
    loaded = false;
  }
  // A failed assertion here leaves this helper only: the test is marked as failed but goes on.
  void StoreShortCut(const std::string& text) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Veltrane", true));
    ASSERT_TRUE(reg.WriteString("EDShortCut", text));
  }
  // The items of the host's Search menu by name, with the shortcut's text.
  std::string MenuText() {
    std::string out;
    for (const MemoryHost::MenuEntry& item : host.MenuItems()) {
      // Entries at depth 0 are the menu bar's own; skipping them leaves the items inside the menu.
      // An item without a hot key shows as empty brackets.
      if (item.depth == 0) continue;
      out += item.name + "[" + ShortCutToText(static_cast<TShortCut>(item.shortCut)) + "] ";
    }
    return out;
  }
  // Takes the recorded lines away as it returns them, so a bare call discards what the steps
  // before it left.
  std::vector<std::string> Boxes() { return toolkit.TakeLines(); }

  bool loaded = false;
};

TEST_F(ExpertTest, registerInsertsTheItemAfterGoToWithTheStoredHotKey) {
  struct Case {
    const char* stored;  // none: no value
    const char* menu;
  };
  // No value gives the default Ctrl+W, and "alt+f2" is read regardless of case and shown as
  // Alt+F2. A text that cannot be read, such as "Ctrl+Q+", gives no hot key instead of the
  // default. The case without a value must come first, since a stored text stays for the cases
  // after it.
  const Case cases[] = {
      {nullptr, "SearchFindItem[] SearchGoToItem[] TMyExpertItem[Ctrl+W] SearchBrowseItem[] "},
      {"alt+f2", "SearchFindItem[] SearchGoToItem[] TMyExpertItem[Alt+F2] SearchBrowseItem[] "},
      {"Ctrl+Q+", "SearchFindItem[] SearchGoToItem[] TMyExpertItem[] SearchBrowseItem[] "},
  };
  for (const Case& c : cases) {
    if (c.stored) StoreShortCut(c.stored);
    // Puts in a new menu, so that each case starts without an item from the one before.
    host.SetMainMenu(MemoryHost::MenuKind::Standard);
    Load();
    EXPECT_EQ(MenuText(), c.menu) << (c.stored ? c.stored : "none");
    EXPECT_TRUE(Boxes().empty());
    Unload();
  }
  Load();
  int found = 0;  // a missing item would pass the checks below unseen
  for (const MemoryHost::MenuEntry& item : host.MenuItems()) {
    if (item.name != "TMyExpertItem") continue;
    ++found;
    EXPECT_EQ(item.caption, "&Veltrane");
    EXPECT_EQ(item.hint, "Click to Activate Veltrane Window");
    EXPECT_EQ(item.flags, 6);
    EXPECT_TRUE(item.hasHandler);
  }
  EXPECT_EQ(found, 1);
}

// The settings' loading tells the user about the store; registration keeps quiet.
TEST_F(ExpertTest, anUnreadableStoreGivesTheItemTheDefaultHotKeySilently) {
  // The text does hold a hot key, Ctrl+E, but under a first line that is no registry header.
  // Getting Ctrl+W shows that the file was refused as a whole, and the last check that
  // registration did not rewrite it.
  WriteFile(dir / "user.reg", "not a registry export\n\"EDShortCut\"=\"Ctrl+E\"\n");
  Load();
  EXPECT_EQ(MenuText(),
            "SearchFindItem[] SearchGoToItem[] TMyExpertItem[Ctrl+W] SearchBrowseItem[] ");
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(support::ReadFile(dir / "user.reg"),
            "not a registry export\n\"EDShortCut\"=\"Ctrl+E\"\n");
}

TEST_F(ExpertTest, registrationFailuresSayWhatIsMissing) {
  struct Case {
    MemoryHost::MenuKind menu;
    bool tools;
    std::vector<std::string> boxes;
    std::size_t experts;
  };
  // A missing menu or a missing place in it is reported, yet the expert is still registered.
  // Without tool services there is neither a message nor an expert.
  const Case cases[] = {
      {MemoryHost::MenuKind::None, true, {"message: No Main Menu !"}, 1},
      {MemoryHost::MenuKind::WithoutGoTo, true, {"message: Invalid Menu Item !"}, 1},
      {MemoryHost::MenuKind::Standard, false, {}, 0},
  };
  for (const Case& c : cases) {
    host.SetMainMenu(c.menu);
    host.SetToolServicesOffered(c.tools);
    Load();
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(RegisteredExperts().size(), c.experts);
    Unload();
    // Unloading from an incomplete host can report something too; that must not count for the next
    // case.
    Boxes();
  }
}

TEST_F(ExpertTest, theAddinObjectAnswersTheHost) {
  Load();
  ASSERT_EQ(RegisteredExperts().size(), 1u);
  TIExpert& expert = *RegisteredExperts()[0];
  EXPECT_EQ(expert.GetName(), "Veltrane");
  EXPECT_EQ(expert.GetComment(), "Quick Code Navigation Expert");
  EXPECT_EQ(expert.GetPage(), "Experts");
  EXPECT_EQ(expert.GetGlyph(), 0u);
  EXPECT_EQ(expert.GetStyle(), 0);
  EXPECT_EQ(expert.GetState(), 1);
  EXPECT_EQ(expert.GetIDString(), "Mosk.Veltrane");
  EXPECT_EQ(expert.GetMenuText(), "About Veltrane");
  EXPECT_FALSE(expert.GetAuthor().empty());
}

TEST_F(ExpertTest, theMenuItemAndItsHotKeyShowTheSameNavigatorEachTime) {
  Load();
  ASSERT_TRUE(host.ClickMenuItem("TMyExpertItem"));
  TVeltraneForm* first = VeltraneForm.get();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(VeltraneOptions, nullptr);
  // Nothing is stored, so the item answers to the default key. The pointer is unchanged afterwards
  // because closing the navigator does not free it.
  ASSERT_TRUE(host.PressShortCut(TextToShortCut("Ctrl+W")));
  EXPECT_EQ(VeltraneForm.get(), first);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"shown: TVeltraneForm", "closed: TVeltraneForm",
                                               "shown: TVeltraneForm", "closed: TVeltraneForm"}));
}

TEST_F(ExpertTest, executeCreatesTheNavigatorFirstAndKeepsItsAboutBox) {
  Load();
  TIExpert& expert = *RegisteredExperts()[0];
  expert.Execute();
  // The navigator exists though no line below says it was shown: it is made for the images in the
  // box's legend.
  ASSERT_NE(VeltraneForm, nullptr);
  TAboutVeltraneBox* box = AboutVeltraneBox.get();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->ListView1.SmallImages, &VeltraneForm->ILStates);
  expert.Execute();
  EXPECT_EQ(AboutVeltraneBox.get(), box);
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"shown: TAboutVeltraneBox", "closed: TAboutVeltraneBox",
                                      "shown: TAboutVeltraneBox", "closed: TAboutVeltraneBox"}));
}

TEST_F(ExpertTest, setShortCutChangesTheLiveItemOrSaysWhyNot) {
  Load();
  SetShortCut(TextToShortCut("Ctrl+K"));
  EXPECT_EQ(MenuText(),
            "SearchFindItem[] SearchGoToItem[] TMyExpertItem[Ctrl+K] SearchBrowseItem[] ");
  EXPECT_TRUE(Boxes().empty());

  host.SetMainMenu(MemoryHost::MenuKind::Standard);  // the item is gone
  SetShortCut(TextToShortCut("Ctrl+J"));
  host.SetMainMenu(MemoryHost::MenuKind::None);
  SetShortCut(TextToShortCut("Ctrl+J"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"message: Item wasn't assigned !",
                                               "message: Unable to retrieve MainMenu !"}));
  // The host has no main menu at this point, so unloading adds a message of its own, which is
  // dropped here.
  Unload();
  Boxes();

  host.SetToolServicesOffered(false);
  Load();
  // Loading without tool services says nothing, so the one message expected comes from this call.
  SetShortCut(TextToShortCut("Ctrl+J"));
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"message: ToolServices Unavailable !"}));
}

// The first line of the About box's credits.
std::string HotKeyLine(const TAboutVeltraneBox& box) {
  // In a caption without a '\r', find returns npos and the whole caption is the line.
  return box.Label5.Caption.substr(0, box.Label5.Caption.find('\r'));
}

TEST_F(ExpertTest, theAboutBoxNamesTheHotKeyTheMenuItemHas) {
  struct Case {
    const char* stored;  // none: no value
    MemoryHost::MenuKind menu;
    const char* line;
  };
  const Case cases[] = {
      {nullptr, MemoryHost::MenuKind::Standard, "Ctrl+W opens the navigator."},
      {"alt+f2", MemoryHost::MenuKind::Standard, "Alt+F2 opens the navigator."},
      {"Ctrl+Q+", MemoryHost::MenuKind::Standard, "The navigator has no hot key."},
      {nullptr, MemoryHost::MenuKind::WithoutGoTo, "The navigator has no hot key."},
  };
  for (const Case& c : cases) {
    if (c.stored) StoreShortCut(c.stored);
    host.SetMainMenu(c.menu);
    Load();
    std::string shown;
    // Reads the caption while the box is open, as the user would see it.
    toolkit.modalRun = [&](TForm&) { shown = HotKeyLine(*AboutVeltraneBox); };
    RegisteredExperts()[0]->Execute();
    EXPECT_EQ(shown, c.line) << (c.stored ? c.stored : "none");
    Unload();
    Boxes();
  }
}

TEST_F(ExpertTest, aHotKeyChangedFromTheAboutBoxShowsThereAtOnce) {
  Load();
  std::vector<std::string> shown;
  // Runs once for each dialog, nested: the About box's run clicks Button3, which opens the options
  // and enters this callback again. That inner run types the new key, confirms and returns early,
  // so it does not click Button3 itself. The outer run then reads the caption a second time, with
  // the box still open.
  toolkit.modalRun = [&](TForm& form) {
    if (&form == VeltraneOptions.get()) {
      VeltraneOptions->EDShortCut.SetText("ctrl+shift+q");
      VeltraneOptions->Button1.Click();
      return;
    }
    shown.push_back(HotKeyLine(*AboutVeltraneBox));
    AboutVeltraneBox->Button3.Click();
    shown.push_back(HotKeyLine(*AboutVeltraneBox));
  };
  RegisteredExperts()[0]->Execute();
  EXPECT_EQ(shown, (std::vector<std::string>{"Ctrl+W opens the navigator.",
                                             "Shift+Ctrl+Q opens the navigator."}));
  EXPECT_EQ(MenuText(),
            "SearchFindItem[] SearchGoToItem[] TMyExpertItem[Shift+Ctrl+Q] SearchBrowseItem[] ");
}

TEST_F(ExpertTest, unloadingFreesTheWindowsAndRemovesTheItemOnce) {
  Load();
  RegisteredExperts()[0]->Execute();
  Unload();
  EXPECT_EQ(VeltraneForm, nullptr);
  EXPECT_EQ(AboutVeltraneBox, nullptr);
  EXPECT_EQ(VeltraneOptions, nullptr);
  EXPECT_EQ(MenuText(), "SearchFindItem[] SearchGoToItem[] SearchBrowseItem[] ");
  // Drops the lines from showing the About box, so that the next check sees only what the second
  // finalization says.
  Boxes();
  Finalize();  // a second finalization does nothing more
  EXPECT_TRUE(Boxes().empty());
  // The package can be loaded again after unloading, and its item is then there exactly once.
  Load();
  EXPECT_EQ(MenuText(),
            "SearchFindItem[] SearchGoToItem[] TMyExpertItem[Ctrl+W] SearchBrowseItem[] ");
}

TEST_F(ExpertTest, unloadingReportsWhatItCannotReach) {
  struct Case {
    MemoryHost::MenuKind menuAtUnload;
    bool tools;
    const char* box;
    bool windowsFreed;
  };
  // Without the menu or the item, unloading reports it and still frees the windows. Without tool
  // services it stops at the message and the navigator stays.
  const Case cases[] = {
      {MemoryHost::MenuKind::None, true, "message: Unable to retrieve MainMenu !", true},
      {MemoryHost::MenuKind::WithoutGoTo, true, "message: Item wasn't assigned !", true},
      {MemoryHost::MenuKind::Standard, false, "message: ToolServices Unavailable !", false},
  };
  for (const Case& c : cases) {
    host.SetMainMenu(MemoryHost::MenuKind::Standard);
    host.SetToolServicesOffered(c.tools);
    Load();
    // Loading alone need not create a navigator, and with none there the check for freed windows
    // would prove nothing.
    if (!VeltraneForm) VeltraneForm = std::make_unique<TVeltraneForm>();
    host.SetMainMenu(c.menuAtUnload);
    Boxes();
    Unload();
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
    EXPECT_EQ(VeltraneForm == nullptr, c.windowsFreed);
    // Frees the navigator that the case without tool services leaves behind.
    VeltraneForm.reset();
  }
}

}  // namespace
}  // namespace veltrane
