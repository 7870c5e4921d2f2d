#pragma once
// The host as a whole: its window, the tool services it offers over that window, and the add-in
// package it loads into them.

#include <memory>
#include <string>

#include "host/AddinPackage.h"
#include "platform/ToolsAPI.h"

namespace veltrane::hosteditor {

class EditorWindow;
class HostPrompts;

class HostSession final {
 public:
  explicit HostSession(HostPrompts& prompts);
  // Unloads the package while the window it changed still stands.
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  EditorWindow& Window() { return *window_; }
  TIToolServices& Services() { return *services_; }

  // Offers the tool services, loads the package and lists its add-ins in the Help menu. A
  // package that fails is reported in a box, and the editor goes on without it.
  bool LoadPackage(const std::string& path);
  // The first package candidate that exists; a box, and false, when there is none.
  bool LoadDefaultPackage(const std::string& programDir);
  void UnloadPackage();

 private:
  HostPrompts& prompts_;
  std::unique_ptr<EditorWindow> window_;
  std::unique_ptr<TIToolServices> services_;
  AddinPackage package_;
};

}  // namespace veltrane::hosteditor
