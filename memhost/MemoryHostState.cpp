/*
 * Finds open documents by exact path and adds new ones at the end, so that opening a path twice
 * through Open yields the one shared document.
 */
#include "memhost/MemoryHostState.h"

#include <algorithm>

namespace veltrane::memhost {

std::shared_ptr<Document> HostState::Find(const std::string& path) const {
  const auto it = std::find_if(documents.begin(), documents.end(),
                               [&](const auto& document) { return document->path == path; });
  return it == documents.end() ? nullptr : *it;
}

std::shared_ptr<Document> HostState::Open(const std::string& path, std::string text) {
  // An open document wins: text is dropped and unsaved edits survive.
  if (auto document = Find(path)) return document;
  auto document = std::make_shared<Document>();
  document->path = path;
  document->text = std::move(text);
  documents.push_back(document);
  return document;
}

}  // namespace veltrane::memhost
