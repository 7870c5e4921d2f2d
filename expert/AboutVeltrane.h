#pragma once
// The About box: title, version, a legend of the navigator's icons, and the way into the
// options dialog.

#include <memory>

#include "platform/Components.h"

namespace veltrane {

class TAboutVeltraneBox final : public TForm {
 public:
  // Creates the controls and runs FormCreate; the navigator window must exist, since the
  // legend shows its images.
  TAboutVeltraneBox();

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void BBHelpClick(TObject* Sender);
  // F1, without Shift, Ctrl or Alt, asks for help as the help button does.
  void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);

  // Left half.
  TPanel Panel1{"Panel1"};
  TLabel Label1{"Label1"};  // the title
  TLabel Label2{"Label2"};  // the version
  TLabel Label3{"Label3"};
  TLabel Label4{"Label4"};
  TLabel Label5{"Label5"};  // four lines of credits
  TButton Button3{"Button3"};
  TButton Button1{"Button1"};
  TButton BBHelp{"BBHelp"};
  // Right half: the legend, on disabled panels.
  TPanel Panel2{"Panel2"};
  TLabel Label6{"Label6"};
  TListView ListView1{"ListView1"};
  TPanel Panel3{"Panel3"};
  TLabel Label7{"Label7"};
  TListView ListView2{"ListView2"};
  TPanel Panel4{"Panel4"};
  TLabel Label8{"Label8"};
  TListView ListView3{"ListView3"};

 private:
  void InitializeComponents();
  // The credits name the hot key in force, which the options can change while the box shows.
  void ShowHotKey();
};

// The box the add-in keeps once Execute created it, or the one shown for the navigator; none
// otherwise.
extern std::unique_ptr<TAboutVeltraneBox> AboutVeltraneBox;

// The unit's initialization: no box, the options unchanged, and the navigator's About button
// showing this box.
void InitializeAboutVeltrane();

}  // namespace veltrane
