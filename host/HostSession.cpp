/*
 * Ties the life of an add-in package to the editor window and the tool services. Loading publishes
 * the services in the global ToolServices, loads the package and turns its registered experts into
 * menu entries; unloading takes these steps back in reverse order. One package is loaded at a
 * time.
 */
#include "host/HostSession.h"

#include <exception>
#include <filesystem>

#include "host/EditorWindow.h"
#include "host/HostInterfaces.h"
#include "host/HostPrompts.h"
#include "platform/runtime/HostRuntime.h"

namespace veltrane::hosteditor {

// The window is declared before the services, so it exists when they are built over it. The
// callback captures this, which the deleted copy operations keep valid.
HostSession::HostSession(HostPrompts& prompts)
    : prompts_(prompts),
      window_(std::make_unique<EditorWindow>(prompts)),
      services_(NewToolServices(window_.get())) {
  package_.SetBeforeUnload([this] { window_->DropAddinHandlers(); });
}

HostSession::~HostSession() {
  UnloadPackage();
}

bool HostSession::LoadPackage(const std::string& path) {
  UnloadPackage();
  // Set before Load, so that package code running during the load can already find the services.
  ToolServices = services_.get();
  if (const Status loaded = package_.Load(path); !loaded) {
    ToolServices = nullptr;
    prompts_.ShowError(window_.get(),
                       QString("The add-in package was not loaded:\n%1\n\nThe editor works "
                               "without it.")
                           .arg(QString::fromStdString(loaded.error().message)));
    return false;
  }
  std::vector<EditorWindow::AddinEntry> entries;
  for (const std::unique_ptr<TIExpert>& expert : RegisteredExperts()) {
    const std::string text = expert->GetMenuText();
    if (text.empty()) continue;
    // A bare pointer into the package's expert; it stays valid because UnloadPackage clears the
    // entries before the package goes.
    TIExpert* addin = expert.get();
    entries.push_back({QString::fromStdString(text), [this, addin] {
                         try {
                           addin->Execute();
                         } catch (const std::exception& e) {
                           prompts_.ShowError(window_.get(),
                                              QString("An add-in failed: %1").arg(e.what()));
                         } catch (...) {
                           prompts_.ShowError(window_.get(), "An add-in failed.");
                         }
                       }});
  }
  window_->SetAddinEntries(std::move(entries));
  return true;
}

bool HostSession::LoadDefaultPackage(const std::string& programDir) {
  const std::vector<std::string> candidates = PackageCandidates(programDir);
  for (const std::string& candidate : candidates) {
    // The first existing candidate decides: if it fails to load, the later ones are not tried.
    if (std::filesystem::exists(candidate)) return LoadPackage(candidate);
  }
  QString where;
  for (const std::string& candidate : candidates) where += "\n" + QString::fromStdString(candidate);
  prompts_.ShowError(window_.get(),
                     QString("No add-in package was found at%1\n\nThe editor works without it; "
                             "--package PATH names another.")
                         .arg(where));
  return false;
}

void HostSession::UnloadPackage() {
  if (!package_.Loaded()) return;
  // The Help menu's entries call objects whose code leaves with the package.
  window_->SetAddinEntries({});
  package_.Unload();
  // Cleared last, so that the services are still reachable while the package unloads.
  ToolServices = nullptr;
}

}  // namespace veltrane::hosteditor
