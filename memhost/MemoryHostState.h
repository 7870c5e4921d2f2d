#pragma once
// The memory host's model, shared by the host and every interface it hands out, so that an
// interface outliving its file, its menu item or the host itself fails softly instead of dangling.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ToolsAPI.h"

namespace veltrane::memhost {

struct Document {
  std::string path;
  std::string text;  // UTF-8; a reader's or writer's character is one byte of it
  TEditPos cursor;
  TEditPos top;
  std::vector<std::string> undo;  // the texts before each writer's change, oldest first
};

struct MenuItem {
  std::string name;
  std::string caption;
  std::string hint;
  int shortCut = 0;
  int context = 0;
  int groupIndex = 0;
  TIMenuFlags flags = 0;
  TIMenuClickEvent onClick;
  std::weak_ptr<MenuItem> parent;  // the menu bar for its own items; empty for the bar
  std::vector<std::shared_ptr<MenuItem>> children;
};

struct ProjectEntry {
  std::string fileName;
  std::string unitName;
  std::string formName;
};

using Notice = std::function<void(const std::string& path)>;
// Whether the file asked for was opened.
using OpenNotice = std::function<void(const std::string& path, bool opened)>;

struct HostState {
  std::vector<std::shared_ptr<Document>> documents;  // in opening order
  std::string currentFile;                           // empty: no file is current
  std::string projectName;
  std::vector<ProjectEntry> projectUnits;
  TEditSize viewSize{80, 25};
  std::shared_ptr<MenuItem> menuBar;      // none: the host offers no main menu
  std::set<std::string> showSourceFails;  // paths, whether open or not
  std::set<std::string> writesFail;
  std::optional<int> failReadsAfter;
  int getTextRequests = 0;
  int liveInterfaces = 0;
  OpenNotice onOpenFile;
  Notice onShowSource;

  std::shared_ptr<Document> Find(const std::string& path) const;
  // Opens path with text unless it is open already; returns its document.
  std::shared_ptr<Document> Open(const std::string& path, std::string text);
};

// Base of every interface the host hands out: counts it while it lives.
class Counted {
 public:
  explicit Counted(std::shared_ptr<HostState> state) : state_(std::move(state)) {
    ++state_->liveInterfaces;
  }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

 protected:
  ~Counted() { --state_->liveInterfaces; }

  std::shared_ptr<HostState> state_;
};

}  // namespace veltrane::memhost
