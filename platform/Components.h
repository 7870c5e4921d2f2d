#pragma once
// The headless component model: forms own plain component objects under their controls' names,
// with the properties the add-in's logic reads and sets and the events it handles. The Qt
// windows show these objects; tests drive them directly. Setting a property that fires an event
// in the toolkit (a check box's Checked, an edit's Text) fires it here too.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Keys.h"
#include "platform/ToolkitServices.h"

namespace veltrane {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
// A key went down; a handler that takes it sets Key to 0.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;

class TComponent : public TObject {
 public:
  explicit TComponent(std::string name = {}) : Name(std::move(name)) {}
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  std::string Name;
  int Tag = 0;
};

class TWinControl;

class TControl : public TComponent {
 public:
  using TComponent::TComponent;
  ~TControl() override;

  std::string Caption;
  std::string Hint;
  bool Visible = true;
  bool Enabled = true;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int HelpContext = 0;
  TColor Color = clBtnFace;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

 private:
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
};

// A control that holds others, in the order they were put into it.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;
  const std::vector<TControl*>& Controls() const { return controls_; }

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};

class TButton : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnClick;
  bool Default = false;  // Enter clicks it
  bool Cancel = false;   // Escape clicks it
  TFont Font;
  void Click();
};

enum TPanelBevel { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
 public:
  using TWinControl::TWinControl;
  int BorderWidth = 0;
  TPanelBevel BevelInner = bvNone;
  TPanelBevel BevelOuter = bvRaised;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;
  TFont Font;
  bool WordWrap = false;  // the caption breaks into lines at the label's width
};

class TStaticText : public TControl {
 public:
  using TControl::TControl;
  TFont Font;
};

// Paints through OnPaint on the canvas it is given for the length of the paint.
class TPaintBox : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnPaint;
  TFont Font;
  TCanvas* Canvas() const { return canvas_; }
  TRect ClientRect() const { return {0, 0, Width, Height}; }
  void Paint(TCanvas& canvas);

 private:
  TCanvas* canvas_ = nullptr;
};

class TSpeedButton : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnClick;
  TFont Font;
  bool Flat = false;
  void Click();
};

// The images of one list, by index; what they look like is the toolkit's matter.
class TImageList : public TComponent {
 public:
  using TComponent::TComponent;
  int Width = 16;
  int Height = 16;
  int Count = 0;
};

class TToolButton : public TControl {
 public:
  using TControl::TControl;
  int ImageIndex = -1;
  TNotifyEvent OnClick;
  void Click();
};

class TToolBar : public TWinControl {
 public:
  using TWinControl::TWinControl;
  bool Flat = false;
  bool ShowHint = false;
  TImageList* Images = nullptr;
};

// A check box or radio button: its Checked state is the setting it holds.
class TButtonControl : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnClick;
  bool Checked() const { return checked_; }
  virtual void SetChecked(bool checked) = 0;
  virtual void Click() = 0;  // as the user's click

 protected:
  bool checked_ = false;
};

class TCheckBox : public TButtonControl {
 public:
  using TButtonControl::TButtonControl;
  // Fires OnClick when the state changes.
  void SetChecked(bool checked) override;
  void Click() override { SetChecked(!checked_); }
};

// The radio buttons of one parent form one exclusive group.
class TRadioButton : public TButtonControl {
 public:
  using TButtonControl::TButtonControl;
  // Checking turns the others of the group off and fires OnClick; checking the button that is
  // already checked does nothing.
  void SetChecked(bool checked) override;
  void Click() override { SetChecked(true); }
};

class TEdit : public TControl {
 public:
  explicit TEdit(std::string name = {}) : TControl(std::move(name)) { Color = clWindow; }
  TNotifyEvent OnChange;
  const std::string& Text() const { return text_; }
  // Fires OnChange when the text changes, typed or set.
  void SetText(std::string text);

 private:
  std::string text_;
};

class TComboBox : public TControl {
 public:
  explicit TComboBox(std::string name = {}) : TControl(std::move(name)) { Color = clWindow; }
  std::vector<std::string> Items;
  int ItemIndex = -1;  // -1: nothing chosen
  int DropDownCount = 8;
};

struct TListItem {
  std::string Caption;
  std::vector<std::string> SubItems;
  int ImageIndex = -1;
  bool operator==(const TListItem&) const = default;
};

struct TListColumn {
  std::string Caption;
  int Width = 0;
};

class TPopupMenu;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class TListView : public TControl {
 public:
  explicit TListView(std::string name = {}) : TControl(std::move(name)) { Color = clWindow; }
  std::vector<TListColumn> Columns;
  std::vector<TListItem> Items;
  int ItemIndex = -1;  // the selected row, -1 for none
  TViewStyle ViewStyle = vsIcon;
  bool ShowColumnHeaders = true;
  bool ColumnClick = true;  // the column headers act as buttons
  bool GridLines = false;
  bool RowSelect = false;
  bool HotTrack = false;
  bool ReadOnly = false;              // no editing of captions in place
  TImageList* SmallImages = nullptr;  // shared, not owned
  TPopupMenu* PopupMenu = nullptr;    // shared, not owned
  TNotifyEvent OnDblClick;
  TKeyEvent OnKeyDown;
  TListItem* Selected() { return RowAt(ItemIndex); }

  // A key as the toolkit delivers it: OnKeyDown first, then the list's own keys: Up and Down
  // move the selection by one row, stopping at the ends, Home and End go to the first and last
  // row; with no row selected End selects the last and the others the first. Key is 0 when the
  // list took it. While a caption is edited in place the keys are the edit's.
  void KeyDown(int& Key, TShiftState Shift);

  // Editing a row's caption in place, as the user starts it or EditCaption does; it ends with
  // the text typed (EndEdit) or without a change (CancelEdit). Whoever replaces the rows ends it.
  bool IsEditing() const { return editing_ >= 0 && editing_ < static_cast<int>(Items.size()); }
  int EditingIndex() const { return IsEditing() ? editing_ : -1; }
  // False when the list is read-only or there is no such row.
  bool EditCaption(int row);
  void EndEdit(std::string caption);
  void CancelEdit() { editing_ = -1; }

  // The view shows nothing of a change until the last EndUpdate.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
  }
  bool Updating() const { return updateCount_ > 0; }

 private:
  TListItem* RowAt(int row) {
    return row >= 0 && row < static_cast<int>(Items.size()) ? &Items[static_cast<std::size_t>(row)]
                                                            : nullptr;
  }

  int updateCount_ = 0;
  int editing_ = -1;
};

class TMenuItem : public TComponent {
 public:
  using TComponent::TComponent;
  std::string Caption;  // "-" for a separator
  bool Enabled = true;
  bool Visible = true;
  TNotifyEvent OnClick;
  void Click();
};

class TPopupMenu : public TComponent {
 public:
  using TComponent::TComponent;
  std::vector<TMenuItem*> Items;
  TNotifyEvent OnPopup;
  // Runs OnPopup, as when the menu is about to open.
  void Popup();
};

class TTabSheet : public TWinControl {
 public:
  using TWinControl::TWinControl;
};

class TPageControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::vector<TTabSheet*> Pages;
  int ActivePageIndex = 0;
  bool HotTrack = false;  // a tab lights up under the mouse
};

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TPosition { poDesigned, poScreenCenter };

class TForm : public TWinControl {
 public:
  explicit TForm(std::string className) : ClassName(std::move(className)) {}

  const std::string ClassName;
  int ClientWidth = 0;
  int ClientHeight = 0;
  TFormBorderStyle BorderStyle = bsSizeable;  // bsDialog: fixed size, with a close box
  TPosition Position = poDesigned;
  bool ShowHint = false;  // the controls' hints show
  std::string HelpFile;
  TFont Font;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnDeactivate;
  // A key that the focused control left to the form; a handler that takes it sets Key to 0.
  TKeyEvent OnKeyDown;

  // The control of that name among the form's controls, at any depth, or one of the components
  // the form holds beside them; none when there is none.
  TComponent* FindComponent(std::string_view name) const;
  // Components that are not controls (menus, image lists) become findable by name.
  void AddComponent(TComponent& component) { components_.push_back(&component); }

  // Set while the form is shown modally; a result other than mrNone ends the modal run.
  bool Modal = false;
  TModalResult ModalResult = mrNone;

  TModalResult ShowModal() { return Toolkit().ShowModal(*this); }
  void Close() { Toolkit().CloseForm(*this); }

 private:
  std::vector<TComponent*> components_;
};

}  // namespace veltrane
