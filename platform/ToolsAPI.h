#pragma once
// The host's add-in interface: the tool services and the interfaces obtained from them.
//
// Every interface the host hands out belongs to the caller and is released by destroying it; no
// two callers share one. Nothing here throws: a host reports failure through the results (none,
// false, a negative count).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace veltrane {

// A position in an edit view, both counted from 1.
struct TEditPos {
  std::int16_t Col = 1;
  std::int32_t Line = 1;
  bool operator==(const TEditPos&) const = default;
};

// An edit view's size: cx columns by cy rows.
struct TEditSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const TEditSize&) const = default;
};

// Characters are bytes of the buffer's UTF-8 text.
class TIEditReader {
 public:
  virtual ~TIEditReader() = default;
  // Copies at most Count characters from Position (from 0) into Buffer and returns how many:
  // fewer only at the buffer's end; negative when the read fails.
  virtual int GetText(int Position, char* Buffer, int Count) = 0;
};

// Builds a buffer's new text from its old one while the writer moves forward through it; the new
// text replaces the old when the writer is released, as one undoable change. Hence CopyTo(0),
// DeleteTo(length - 1), Insert(text) leave exactly text.
class TIEditWriter {
 public:
  virtual ~TIEditWriter() = default;
  // Keeps the old characters from the writer's position up to, not including, Pos.
  virtual bool CopyTo(int Pos) = 0;
  // Drops the old characters from the writer's position through Pos.
  virtual bool DeleteTo(int Pos) = 0;
  // Adds Text at the writer's position.
  virtual bool Insert(std::string_view Text) = 0;
};

class TIEditView {
 public:
  virtual ~TIEditView() = default;
  // Index 0: the cursor; index 1: the top-left corner shown.
  virtual TEditPos GetPos(int Index) = 0;
  virtual void SetPos(int Index, TEditPos Value) = 0;
  virtual TEditSize GetSize() = 0;
};

class TIEditorInterface {
 public:
  virtual ~TIEditorInterface() = default;
  virtual std::unique_ptr<TIEditReader> CreateReader() = 0;
  virtual std::unique_ptr<TIEditWriter> CreateUndoableWriter() = 0;
  virtual std::unique_ptr<TIEditView> GetView(int Index) = 0;
};

class TIModuleInterface {
 public:
  virtual ~TIModuleInterface() = default;
  // Brings the unit's source to front in the editor; false when that fails.
  virtual bool ShowSource() = 0;
  virtual std::unique_ptr<TIEditorInterface> GetEditorInterface() = 0;
};

class TIMenuItemIntf;

// Called with the interface of the clicked item, valid for the length of the call.
using TIMenuClickEvent = std::function<void(TIMenuItemIntf* Sender)>;

// The host's menu flags as a set: bit n is flag n.
using TIMenuFlags = int;

class TIMenuItemIntf {
 public:
  virtual ~TIMenuItemIntf() = default;
  // The item's position within its parent; negative when the item is gone.
  virtual int GetIndex() = 0;
  // The item that holds this one, or none.
  virtual std::unique_ptr<TIMenuItemIntf> GetParent() = 0;
  // A new child item at Index (clamped to the children), or none when it cannot be inserted.
  virtual std::unique_ptr<TIMenuItemIntf> InsertItem(int Index, const std::string& Caption,
                                                     const std::string& Name,
                                                     const std::string& Hint, int ShortCut,
                                                     int Context, int GroupIndex, TIMenuFlags Flags,
                                                     TIMenuClickEvent OnClick) = 0;
  virtual bool SetShortCut(int ShortCut) = 0;
  // Removes the item, with its children, from the menu.
  virtual bool DestroyMenuItem() = 0;
};

class TIMainMenuIntf {
 public:
  virtual ~TIMainMenuIntf() = default;
  // The item with that component name, or none.
  virtual std::unique_ptr<TIMenuItemIntf> FindMenuItem(const std::string& Name) = 0;
};

// Called once per project file with the caller's parameter; returning false stops the enumeration.
using TProjectEnumProc =
    std::function<bool(void* Param, const std::string& FileName, const std::string& UnitName,
                       const std::string& FormName)>;

class TIToolServices {
 public:
  virtual ~TIToolServices() = default;
  // The file name of the unit in the active editor; empty when none is.
  virtual std::string GetCurrentFile() = 0;
  virtual std::string GetProjectName() = 0;
  // That file's module, or none when it is not open.
  virtual std::unique_ptr<TIModuleInterface> GetModuleInterface(const std::string& FileName) = 0;
  virtual bool IsFileOpen(const std::string& FileName) = 0;
  virtual bool OpenFile(const std::string& FileName) = 0;
  // Calls Proc for each project file in order; true when it ran to the end.
  virtual bool EnumProjectUnits(const TProjectEnumProc& Proc, void* Param) = 0;
  // The file name of project entry Index (from 0); empty when there is none.
  virtual std::string GetUnitName(int Index) = 0;
  // The host's own key below HKEY_CURRENT_USER.
  virtual std::string GetBaseRegistryKey() = 0;
  virtual std::unique_ptr<TIMainMenuIntf> GetMainMenu() = 0;
};

// The add-in object's style and state as the host defines them: style 0 is the first style, and
// state is a set whose bit n is flag n.
using TExpertStyle = int;
using TExpertState = int;

// The add-in object the host calls once it is registered.
class TIExpert {
 public:
  virtual ~TIExpert() = default;
  virtual std::string GetName() = 0;
  virtual std::string GetAuthor() = 0;
  virtual std::string GetComment() = 0;
  virtual std::string GetPage() = 0;
  virtual std::uintptr_t GetGlyph() = 0;  // an icon handle; 0 for none
  virtual TExpertStyle GetStyle() = 0;
  virtual TExpertState GetState() = 0;
  virtual std::string GetIDString() = 0;
  virtual std::string GetMenuText() = 0;
  virtual void Execute() = 0;
};

}  // namespace veltrane
