// The options dialog's window over the live settings: what the user clicks and types reaches the
// form's controls at once, OK stores it, and the local libraries list is worked in place.
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolTip>
#include <optional>
#include <utility>
#include <vector>

#include "expert/AboutVeltrane.h"
#include "platform/Registry.h"
#include "tests/ui/UiFixture.h"
#include "ui/AboutWindow.h"
#include "ui/OptionsWindow.h"
#include "ui/QtConvert.h"

namespace veltrane {
namespace {

// Gives the tests the live options form and helpers that work its window as a user would. Tests
// name the form's controls and get the Qt widgets through WidgetFor, so both sides of a setting
// can be checked against each other.
class OptionsWindowTest : public support::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Navigator();  // which creates the options
  }

  TVeltraneOptions& Options() { return Navigator().Options(); }

  static ui::OptionsWindow& Window(ui::FormWindow& window) {
    return dynamic_cast<ui::OptionsWindow&>(window);
  }

  support::HelpRecordingToolkit help;  // outlives TearDown, when a test uses it

  // Gives null when the control has no widget or one of another class, so a wrong W shows up as a
  // null pointer and not as a bad cast.
  template <typename W>
  static W* Widget(const ui::OptionsWindow& window, const TControl& control) {
    return dynamic_cast<W*>(window.WidgetFor(control));
  }

  // A page's widgets are hidden until its tab is in front, so tests call this before they click or
  // type on a page other than the one that opens first.
  static void ShowPage(ui::OptionsWindow& window, int page) {
    QTabBar& tabs = *window.Pages().tabBar();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(page).center());
  }

  // A click on the button's indicator: Qt takes a click only there or on the caption.
  static void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }

  // With everything selected the first key replaces the old text. The text is typed key by key, so
  // the form hears of each change as it would from a user.
  static void ReplaceText(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
  }

  // The point is in viewport coordinates, so clicks at it go to view.viewport(), not to the view.
  // The row must exist.
  static QPoint RowCentre(const ui::ReportListView& view, int row) {
    return view.visualItemRect(view.topLevelItem(row)).center();
  }

  // Answers the next message box with the button and keeps its text.
  void AnswerNextBox(QMessageBox::StandardButton button, std::string& text) {
    // Call this before the action that opens the box, which does not return until the box is
    // answered. The text is captured by reference and must live until then; it is copied before
    // the click, which closes the box. It stays unchanged if the modal is not a message box, so
    // the caller's comparison fails.
    OnNextModal([button, &text](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      if (!box) return;
      text = box->text().toStdString();
      box->button(button)->click();
    });
  }

  // Runs work on the next popup menu that opens.
  static void OnNextPopup(const std::function<void(QMenu&)>& work) {
    // The timer is on the heap because this function returns before the menu opens, and it fires
    // from the event loop the open menu runs. The work is captured by value for the same reason:
    // the caller's temporary is gone by then.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, work] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu || !menu->isVisible()) return;
      // Stopped before the work runs, since the work may process events and another timeout would
      // start it twice. Deletion is deferred because this is the timer's own signal handler.
      poll->stop();
      poll->deleteLater();
      work(*menu);
    });
    poll->start();
  }

  // Sends the event the right mouse button would cause. The call returns after the menu has
  // closed, so OnNextPopup has to be set up first.
  static void OpenPopup(ui::ReportListView& view) {
    QWidget& area = *view.viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), area.mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(&area, &event);
  }

  // The menu's items as "caption" or "caption (disabled)", separators as "-".
  static std::vector<std::string> MenuItems(const QMenu& menu) {
    std::vector<std::string> items;
    for (const QAction* action : menu.actions()) {
      std::string item = action->isSeparator() ? "-" : action->text().toStdString();
      if (!action->isEnabled()) item += " (disabled)";
      items.push_back(item);
    }
    return items;
  }

  // Matches the exact text and clicks the item where the menu draws it. It returns at once after
  // the click, as the menu may be closing and the loop should not go on over its actions.
  static void Choose(QMenu& menu, const QString& caption) {
    for (QAction* action : menu.actions()) {
      if (action->text() == caption) {
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
        return;
      }
    }
    ADD_FAILURE() << "no menu item " << caption.toStdString();
    // ADD_FAILURE does not stop the test, and an open menu would keep the caller waiting, so it is
    // closed here.
    menu.close();
  }

  // A value as the last OK stored it, of the setting's type.
  static std::optional<SettingValue> Stored(SettingId id) {
    // Reads the registry and not the form, so it tells what OK wrote apart from what is merely
    // live. A missing key or a missing value gives nullopt.
    TRegistry reg;
    if (!reg.OpenKey("Software\\Veltrane", false)) return std::nullopt;
    const SettingEntry& setting = SettingOf(id);
    switch (setting.type) {
      case SettingType::kBool:
        // The condition asks whether a value is present, not what it is: a stored false comes back
        // as false and not as nullopt. That is why EXPECT_FALSE(Stored(...)) means "nothing was
        // stored".
        if (auto value = reg.ReadBool(setting.name)) return *value;
        break;
      case SettingType::kInteger:
        if (auto value = reg.ReadInteger(setting.name)) return *value;
        break;
      case SettingType::kString:
        if (auto value = reg.ReadString(setting.name)) return *value;
        break;
    }
    return std::nullopt;
  }
};

// Visits the controls below the parent depth first, each holder before what it holds; the parent
// itself is not visited.
void ForEachControl(const TWinControl& parent, const std::function<void(const TControl&)>& work) {
  for (const TControl* control : parent.Controls()) {
    work(*control);
    if (const auto* holder = dynamic_cast<const TWinControl*>(control))
      ForEachControl(*holder, work);
  }
}

// Each control lies where the form puts it, and none cuts its text off: a caption fits its
// control, a page's text fits its box, a page holds what lies on it.
TEST_F(OptionsWindowTest, showsEveryControlInItsPlace_withNoTextCutOff) {
  RunModal(Options(), [&](ui::FormWindow& shown) {
    ui::OptionsWindow& window = Window(shown);
    EXPECT_EQ(window.windowTitle(), "Veltrane - Options");
    EXPECT_EQ(window.size(), QSize(474, 290));
    // Equal limits mean that the user cannot resize the dialog.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.frameGeometry().center(),
              QGuiApplication::primaryScreen()->geometry().center());
    // A tab bar that wants more width than the pages have would show scroll arrows and hide tabs.
    EXPECT_LE(window.Pages().tabBar()->sizeHint().width(), window.Pages().width());
    ForEachControl(Options(), [&](const TControl& control) {
      SCOPED_TRACE(control.Name);
      QWidget* widget = window.WidgetFor(control);
      // A failure here leaves this control's visit only; the walk goes on with the next control.
      ASSERT_TRUE(widget);
      // The tab widget lays out its pages itself, so a page's own rectangle is not compared with
      // the form's. It need only be large enough for each control placed on it.
      if (const auto* page = dynamic_cast<const TTabSheet*>(&control)) {
        for (const TControl* child : page->Controls())
          EXPECT_TRUE(widget->rect().contains(window.WidgetFor(*child)->geometry()))
              << child->Name << " on a page of " << widget->width() << "x" << widget->height();
        return;
      }
      EXPECT_EQ(widget->geometry(),
                QRect(control.Left, control.Top, control.Width, control.Height));
      // A check box's or radio button's hint is its indicator and its whole caption.
      const bool captioned = qobject_cast<QCheckBox*>(widget) ||
                             qobject_cast<QRadioButton*>(widget) ||
                             qobject_cast<QComboBox*>(widget);
      if (captioned) {
        EXPECT_LE(widget->sizeHint().width(), widget->width());
      }
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        EXPECT_EQ(label->font().underline(), dynamic_cast<const TLabel&>(control).Font.Underline);
        // Wrapped text can be cut off at the bottom, so its height at the label's width is
        // checked; text on one line can be cut off at the right, so its width is.
        if (label->wordWrap()) {
          EXPECT_LE(label->heightForWidth(label->width()), label->height());
        } else {
          EXPECT_LE(label->sizeHint().width(), label->width());
        }
      }
    });
  });
}

// Each page opens with its text in a sunken light yellow box.
TEST_F(OptionsWindowTest, pagesOpenWithTheirTextInASunkenYellowBox) {
  RunModal(Options(), [&](ui::FormWindow& shown) {
    ui::OptionsWindow& window = Window(shown);
    for (int k = 0; k < window.Pages().count(); ++k) {
      ShowPage(window, k);
      // The form's pages and the window's tabs share one order, so the same index serves both.
      const TTabSheet& page = *Options().PageControl.Pages[static_cast<std::size_t>(k)];
      SCOPED_TRACE(page.Name);
      ASSERT_EQ(window.Pages().currentIndex(), k);
      const auto* box = dynamic_cast<const TPanel*>(page.Controls().front());
      ASSERT_TRUE(box);
      const QImage picture = window.Pages().currentWidget()->grab().toImage();
      // The colours are sampled halfway down, away from the corners where the edges meet. For a
      // box at left 8 and 400 wide the columns are 10 for the fill, 8 for the dark edge and 407
      // for the light one.
      const int middle = box->Top + box->Height / 2;
      EXPECT_EQ(picture.pixelColor(box->Left + 2, middle), QColor(255, 255, 185));
      EXPECT_EQ(picture.pixelColor(box->Left, middle), QColor(128, 128, 128));  // shadow
      EXPECT_EQ(picture.pixelColor(box->Left + box->Width - 1, middle), QColor(255, 255, 255));
    }
  });
}

// A click, a typed path, a choice from the list and a re-parse choice change the live settings
// at once; OK stores them.
TEST_F(OptionsWindowTest, widgetsChangeTheLiveSettings_andOkStoresThem) {
  // What to do on which page, and the value the setting must then have. The same value is expected
  // twice: live right after the act, and in the registry after OK.
  struct Case {
    const char* what;
    int page;
    std::function<void(ui::OptionsWindow&)> act;
    SettingId setting;
    SettingValue live;
  };
  TVeltraneOptions& o = Options();
  const Case cases[] = {
      {"a check box", 0, [&](ui::OptionsWindow& w) { Click(Widget<QCheckBox>(w, o.CBShowScope)); },
       SettingId::CBShowScope, true},
      {"a custom VCL path", 3,
       [&](ui::OptionsWindow& w) {
         // The radio button comes first, since the path edit takes typed keys only while it is
         // enabled.
         Click(Widget<QRadioButton>(w, o.RBCustom));
         ReplaceText(*Widget<QLineEdit>(w, o.EDPath), "/src/vcl/");
       },
       SettingId::VCLPath, std::string("/src/vcl")},
      {"the default entry", 2,
       [&](ui::OptionsWindow& w) {
         QTest::keyClick(Widget<QComboBox>(w, o.CBDefaultEntry), Qt::Key_End);
       },
       SettingId::CBDefaultEntry, 10},
      {"a re-parse choice", 5,
       [&](ui::OptionsWindow& w) { Click(Widget<QRadioButton>(w, o.RBParse8000)); },
       SettingId::CompareOption, 1},
  };
  const TModalResult result = RunModal(o, [&](ui::FormWindow& shown) {
    ui::OptionsWindow& window = Window(shown);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ShowPage(window, c.page);
      // The setting must differ beforehand, or the check after the act would pass without the act
      // having done anything.
      EXPECT_NE(o.Current(c.setting), c.live);
      c.act(window);
      EXPECT_EQ(o.Current(c.setting), c.live);
    }
    EXPECT_TRUE(o.IsOn(ParserOption::CBShowScope));
    auto* path = Widget<QLineEdit>(window, o.EDPath);
    EXPECT_TRUE(path->isEnabled());
    EXPECT_EQ(path->palette().color(QPalette::Base), ui::ToQColor(clWindow));
    // The edit keeps the slash as typed, while the setting, "/src/vcl", has lost it: the form does
    // not write its tidied value back under the user's hands.
    EXPECT_EQ(path->text(), "/src/vcl/");
    // The live value has changed, but the registry holds nothing for it until OK is clicked.
    EXPECT_FALSE(Stored(SettingId::CBShowScope));
    QTest::mouseClick(Widget<QPushButton>(window, o.Button1), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
  });
  EXPECT_EQ(result, mrOk);
  for (const Case& c : cases) EXPECT_EQ(Stored(c.setting), c.live) << c.what;
}

TEST_F(OptionsWindowTest, noneGreysThePathEditAndEmptiesThePath) {
  RunModal(Options(), [&](ui::FormWindow& shown) {
    ui::OptionsWindow& window = Window(shown);
    ShowPage(window, 3);
    Click(Widget<QRadioButton>(window, Options().RBNone));
    EXPECT_EQ(vclPath, "");
    auto* path = Widget<QLineEdit>(window, Options().EDPath);
    EXPECT_FALSE(path->isEnabled());
    // The edit is disabled, so the colour is read from the palette's disabled group, the one Qt
    // paints it with.
    EXPECT_EQ(path->palette().color(QPalette::Disabled, QPalette::Base), ui::ToQColor(clBtnFace));
    // The radio buttons are compared with the form's own state, so a click that changed the
    // widgets alone would be noticed.
    for (const TRadioButton* radio : {&Options().RBNone, &Options().RBStandard})
      EXPECT_EQ(Widget<QRadioButton>(window, *radio)->isChecked(), radio->Checked()) << radio->Name;
  });
}

TEST_F(OptionsWindowTest, closeBoxKeepsTheLiveChanges_andStoresNothing) {
  const TModalResult result = RunModal(Options(), [&](ui::FormWindow& shown) {
    // The check box is on the page that opens first, so no tab is clicked.
    Click(Widget<QCheckBox>(Window(shown), Options().CBIgnoreForwards));
    shown.close();
    EXPECT_FALSE(shown.isVisible());
  });
  EXPECT_EQ(result, mrCancel);
  // Closing gives mrCancel but undoes nothing: the option stays on for the running program and is
  // only kept out of the registry.
  EXPECT_TRUE(Options().IsOn(ParserOption::CBIgnoreForwards));
  EXPECT_FALSE(Stored(SettingId::CBIgnoreForwards));
}

// The user's way in: the About box's Options button shows the dialog over the box.
TEST_F(OptionsWindowTest, aboutBoxOptionsButton_showsTheDialogWhoseOkMarksTheOptionsChanged) {
  TAboutVeltraneBox about;
  bool shownOverTheBox = false;
  RunModal(about, [&](ui::FormWindow& box) {
    // Set up while the About box is already open; any earlier, the next modal would be the About
    // box itself.
    OnNextModal([&](QWidget& modal) {
      auto* window = dynamic_cast<ui::OptionsWindow*>(&modal);
      if (!window) return;
      shownOverTheBox = window->parentWidget() == &box;
      QTest::mouseClick(Widget<QPushButton>(*window, Options().Button1), Qt::LeftButton);
    });
    // The click returns once the options dialog has closed, so the next line checks that its OK
    // left the box beneath open.
    QTest::mouseClick(dynamic_cast<ui::AboutWindow&>(box).ButtonFor(about.Button3), Qt::LeftButton);
    EXPECT_TRUE(box.isVisible());
  });
  EXPECT_TRUE(shownOverTheBox);
  EXPECT_TRUE(optionsChanged);
}

TEST_F(OptionsWindowTest, invalidHotKey_showsTheErrorBoxAndTheDialogStaysOpen) {
  std::string told;
  RunModal(Options(), [&](ui::FormWindow& shown) {
    ui::OptionsWindow& window = Window(shown);
    ShowPage(window, 2);
    auto* hotKey = Widget<QLineEdit>(window, Options().EDShortCut);
    auto* ok = Widget<QPushButton>(window, Options().Button1);
    ReplaceText(*hotKey, "Ctrl+");
    // Must come before the click on OK, which waits inside the error box.
    AnswerNextBox(QMessageBox::Ok, told);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(told, "Shortcut syntax is Invalid.\nCorrect it please.");
    EXPECT_TRUE(window.isVisible());
    // The result has to be back at mrNone, because any other value would end the dialog.
    EXPECT_EQ(Options().ModalResult, mrNone);
    EXPECT_FALSE(Stored(SettingId::EDShortCut));

    // Typed in lower case on purpose: the form accepts it and writes it back in its standard
    // spelling, "Alt+K", to both the edit and the registry.
    ReplaceText(*hotKey, "alt+k");
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(hotKey->text(), "Alt+K");  // as it is stored
  });
  EXPECT_EQ(Stored(SettingId::EDShortCut), SettingValue(std::string("Alt+K")));
}

// Add a row, rename it in place (Escape keeps the name, Enter takes the typed one), and Delete
// asks before it removes the row.
TEST_F(OptionsWindowTest, localLibs_addRenameInPlaceAndDelete) {
  // The form's list, while view below is the widget showing it. The test looks at both after each
  // step, as a change must reach the two together.
  TListView& list = Options().LVLocalLibs;
  RunModal(Options(), [&](ui::FormWindow& shown) {
    ui::OptionsWindow& window = Window(shown);
    ShowPage(window, 4);
    ui::ReportListView& view = window.LocalLibs();
    EXPECT_EQ(view.header()->sectionSize(0), 100);
    EXPECT_EQ(view.header()->sectionSize(1), 333);
    EXPECT_FALSE(view.header()->sectionsClickable());
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);

    QTest::keyClicks(Widget<QLineEdit>(window, Options().EDNewEntry), "Mine");
    QTest::keyClicks(Widget<QLineEdit>(window, Options().EDNewPath), "/home/user/lib");
    QTest::mouseClick(Widget<QPushButton>(window, Options().BUAdd), Qt::LeftButton);
    ASSERT_EQ(view.topLevelItemCount(), 1);
    EXPECT_EQ(view.topLevelItem(0)->text(0), "Mine");
    EXPECT_EQ(view.topLevelItem(0)->text(1), "/home/user/lib");

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, RowCentre(view, 0));
    EXPECT_EQ(list.ItemIndex, 0);
    // Escape has to come first: it leaves the name "Mine", which both passes expect to find in the
    // editor. The second pass then renames the row to "Ours", the name the removal question quotes
    // further down.
    for (const auto& [key, name] : {std::pair{Qt::Key_Escape, "Mine"}, {Qt::Key_Return, "Ours"}}) {
      QTest::keyClick(&view, Qt::Key_F2);
      ASSERT_TRUE(list.IsEditing());
      auto* editor = qobject_cast<QLineEdit*>(view.CaptionEditor());
      ASSERT_TRUE(editor);
      EXPECT_EQ(editor->text(), "Mine");
      // The result is "Ours" and not "MineOurs", so the editor must open with its text selected.
      QTest::keyClicks(editor, "Ours");
      QTest::keyClick(editor, key);
      Settle();  // Enter commits after the key has reached the editor
      EXPECT_FALSE(list.IsEditing());
      EXPECT_FALSE(view.CaptionEditor());
      EXPECT_EQ(list.Items[0].Caption, name);
      EXPECT_EQ(view.topLevelItem(0)->text(0), name);
      // Both keys also mean something to a dialog, Escape closing it and Enter pressing its
      // default button, so the editor has to keep them to itself.
      EXPECT_TRUE(window.isVisible());
    }

    // No comes first, so that the row is still there for Yes. The text starts empty in each pass,
    // so a box that fails to appear is noticed.
    for (const auto& [answer, rows] : {std::pair{QMessageBox::No, 1}, {QMessageBox::Yes, 0}}) {
      std::string asked;
      AnswerNextBox(answer, asked);
      QTest::keyClick(&view, Qt::Key_Delete);
      EXPECT_EQ(asked, "Remove Entry \"Ours\" ?");
      EXPECT_EQ(view.topLevelItemCount(), rows);
      EXPECT_EQ(list.Items.size(), static_cast<std::size_t>(rows));
    }
  });
}

// The popup menu shows the items as the form's popup handler left them; a choice clicks the
// item. A double-click asks for the row's path; a single click on the selected row edits its
// name.
TEST_F(OptionsWindowTest, localLibs_popupMenuAndDoubleClick) {
  // Entries are separated by commas and a name from its path by the sign between them, so this
  // gives row 0 "Mine" and row 1 "Old". LLStringToLV then fills the form's list from it.
  localLibPath = "Mine¤/home/user/lib,Old¤/old";
  Options().LLStringToLV();
  TListView& list = Options().LVLocalLibs;
  RunModal(Options(), [&](ui::FormWindow& shown) {
    ui::OptionsWindow& window = Window(shown);
    ShowPage(window, 4);
    ui::ReportListView& view = window.LocalLibs();
    const std::vector<std::string> withoutRow = {"Edit Entry Name (disabled)",
                                                 "Edit Entry Path (disabled)",
                                                 "-",
                                                 "Move Entry Up",
                                                 "Move Entry Down",
                                                 "-",
                                                 "Remove Entry"};
    std::vector<std::string> items;
    OnNextPopup([&](QMenu& menu) {
      items = MenuItems(menu);
      menu.close();
    });
    // The menu is asked for at a point on the first row, yet the two edit items are disabled: they
    // depend on a selected row, and none has been clicked so far.
    OpenPopup(view);
    EXPECT_EQ(items, withoutRow);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, RowCentre(view, 1));
    // The helper serves a single menu, so it is set up again for the second one.
    OnNextPopup([&](QMenu& menu) {
      items = MenuItems(menu);
      Choose(menu, "Edit Entry Name");
    });
    OpenPopup(view);
    EXPECT_EQ(items[0], "Edit Entry Name");
    EXPECT_EQ(list.EditingIndex(), 1);
    ASSERT_TRUE(view.CaptionEditor());
    // Ends the edit and keeps the name, so that the double-click below starts with no editor open.
    QTest::keyClick(view.CaptionEditor(), Qt::Key_Escape);

    QString prompt;
    OnNextModal([&](QWidget& modal) {
      auto* box = qobject_cast<QInputDialog*>(&modal);
      if (!box) return;
      prompt = box->labelText() + " = " + box->textValue();
      box->setTextValue(QStringLiteral("/new/old"));
      box->accept();
    });
    // The row is selected already: without the double-click, the click would edit its name.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, RowCentre(view, 1));
    EXPECT_EQ(prompt, "Enter Path for Old = /old");
    EXPECT_EQ(list.Items[1].SubItems, std::vector<std::string>{"/new/old"});
    EXPECT_EQ(view.topLevelItem(1)->text(1), "/new/old");
    // Editing by a single click waits to see whether a second click follows. With an interval of
    // 400 ms this waits 500, long enough for an edit wrongly left pending by the double-click to
    // have opened.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_FALSE(list.IsEditing());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, RowCentre(view, 1));
    // The edit opens with a delay, so it is polled for, up to two seconds, rather than expected at
    // once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.EditingIndex() == 1; }, 2000));
    EXPECT_TRUE(view.CaptionEditor());
  });
}

// A hint shows the control's text, with its line breaks, for the toolkit's hint hide pause.
TEST_F(OptionsWindowTest, hintsShowTheControlsTextForTheHintHidePause) {
  RunModal(Options(), [&](ui::FormWindow& shown) {
    ui::OptionsWindow& window = Window(shown);
    qt.SetHintHidePause(300);  // shorter than Qt's own ten seconds
    // The target is the widget under the mouse: the check box itself, but for the list its
    // viewport, which covers the rows.
    const struct {
      int page;
      const TControl* control;
      QWidget* target;
    } cases[] = {
        {0, &Options().CBIgnoreEZInheritance, window.WidgetFor(Options().CBIgnoreEZInheritance)},
        {4, &Options().LVLocalLibs, window.LocalLibs().viewport()},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.control->Name);
      ShowPage(window, c.page);
      const QPoint at(5, 5);
      QHelpEvent event(QEvent::ToolTip, at, c.target->mapToGlobal(at));
      QApplication::sendEvent(c.target, &event);
      EXPECT_TRUE(QToolTip::isVisible());
      QString hint = QString::fromStdString(c.control->Hint);
      // The form's hints break lines with CRLF, and the tooltip's text is expected with a plain
      // line feed.
      hint.replace("\r\n", "\n");
      EXPECT_EQ(QToolTip::text(), hint);
      // Two seconds is well over the pause of 300 ms and well under Qt's ten seconds, so a hint
      // gone by then was hidden by the pause.
      EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    }
  });
}

// F1 asks for the dialog's help context, as its help button does, wherever the focus is.
TEST_F(OptionsWindowTest, f1_helpsAtTheDialogsContextAsTheHelpButtonDoes) {
  // The recording toolkit has to be in use before the dialog opens, so that requests for help land
  // in its list.
  UseToolkit(help);
  TVeltraneOptions& o = Options();
  const struct {
    int page;
    const TControl* control;
  } cases[] = {
      {0, &o.CBIgnoreForwards}, {2, &o.EDShortCut}, {4, &o.LVLocalLibs}, {5, &o.RBParse8000}};
  RunModal(o, [&](ui::FormWindow& shown) {
    ui::OptionsWindow& window = Window(shown);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.control->Name);
      ShowPage(window, c.page);
      QWidget* widget = window.WidgetFor(*c.control);
      widget->setFocus();
      // Cleared before each key, so the comparison also shows that F1 asked once and not twice.
      help.requests.clear();
      QTest::keyClick(widget, Qt::Key_F1);
      EXPECT_EQ(help.requests, std::vector<std::string>{"Veltrane.hlp 60"});
    }
    help.requests.clear();
    QTest::mouseClick(Widget<QPushButton>(window, o.BBHelp), Qt::LeftButton);
    EXPECT_EQ(help.requests, std::vector<std::string>{"Veltrane.hlp 60"});
    EXPECT_TRUE(window.isVisible());
  });
}

// The list's row keys are the form's list's: after a removal no row is selected, and Down goes
// to the first row, not below the row Qt last had current.
TEST_F(OptionsWindowTest, localLibs_upDownHomeAndEndMoveTheSelectedRow) {
  // Rows 0 to 3 are A, B, C and D. Removing C at row 2 leaves A, B and D, so 2 becomes the last
  // row in the steps below.
  localLibPath = "A¤/a,B¤/b,C¤/c,D¤/d";
  Options().LLStringToLV();
  TListView& list = Options().LVLocalLibs;
  RunModal(Options(), [&](ui::FormWindow& shown) {
    ui::OptionsWindow& window = Window(shown);
    ShowPage(window, 4);
    ui::ReportListView& view = window.LocalLibs();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, RowCentre(view, 2));
    std::string asked;
    AnswerNextBox(QMessageBox::Yes, asked);
    QTest::keyClick(&view, Qt::Key_Delete);
    ASSERT_EQ(asked, "Remove Entry \"C\" ?");
    ASSERT_EQ(list.ItemIndex, -1);
    // Each step starts from the row the one before it reached. Down from no selection gives row 0,
    // and at either end the selection stays put instead of wrapping: Down on 2 stays on 2, Up on 0
    // stays on 0.
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Down, 0}, {Qt::Key_End, 2},
                                             {Qt::Key_Down, 2}, {Qt::Key_Up, 1},
                                             {Qt::Key_Home, 0}, {Qt::Key_Up, 0}};
    for (const auto& [key, row] : steps) {
      QTest::keyClick(&view, key);
      EXPECT_EQ(list.ItemIndex, row) << "key " << key;
      ASSERT_TRUE(view.currentItem()) << "key " << key;
      // The form's index, Qt's current item and the highlighted item must name the same row, or
      // the next key would start from a different place than the user sees.
      EXPECT_EQ(view.indexOfTopLevelItem(view.currentItem()), row) << "key " << key;
      EXPECT_TRUE(view.currentItem()->isSelected()) << "key " << key;
    }
  });
}

}  // namespace
}  // namespace veltrane
