/*
 * Turns a position in a document into the JSON answer of a request for a definition,
 * implementation or type. The resolver gives the declarations, for the latter two kinds through a
 * second lookup on each declaration named; each one is then located, freed of duplicates and
 * appended. Both loops stop early once cancelled, and what was gathered until then is still
 * written out.
 */
#include "lsp/Definition.h"

#include <algorithm>

#include "lsp/SourceLocations.h"

namespace veltrane::lsp {

namespace {

using symbols::DeclarationRef;

// What the position names: the declaration written there, else what the name denotes.
std::vector<DeclarationRef> Named(symbols::ScopeResolver& resolver, const std::string& path,
                                  std::uint32_t offset) {
  if (auto own = resolver.NamedAt(path, offset)) return {*own};
  return resolver.Resolve(path, offset);
}

}  // namespace

void AppendDefinitions(symbols::ScopeResolver& resolver, symbols::UnitSource& units,
                       const std::string& path, std::uint32_t offset, DefinitionKind kind,
                       const Cancellation& cancel, std::string& out) {
  std::vector<DeclarationRef> found;
  if (kind == DefinitionKind::kDefinition) {
    found = resolver.Resolve(path, offset);
  } else {
    for (const DeclarationRef& ref : Named(resolver, path, offset)) {
      if (cancel.Cancelled()) break;
      std::vector<DeclarationRef> more = kind == DefinitionKind::kImplementation
                                             ? resolver.Implementation(ref)
                                             : resolver.TypeOf(ref);
      found.insert(found.end(), more.begin(), more.end());
    }
  }
  RequestTexts texts(units);
  std::vector<symbols::NameLocation> written;
  std::string locations;
  for (const DeclarationRef& ref : found) {
    if (cancel.Cancelled()) break;
    const std::optional<symbols::NameLocation> at = resolver.LocationOf(ref);
    // Different declarations can lead to one place. Equal locations are dropped here, so that the
    // size of written can decide between a bare location and an array.
    if (!at || std::find(written.begin(), written.end(), *at) != written.end()) continue;
    if (!locations.empty()) locations += ',';
    if (!texts.AppendLocation(at->path, at->offset, at->length, locations)) {
      // The comma went in before the append was known to fail. Taken back, it leaves "a,c" of
      // three locations whose second one fails.
      if (!locations.empty() && locations.back() == ',') locations.pop_back();
      continue;
    }
    written.push_back(*at);
  }
  // One location on its own, as a used unit's definition gives it.
  if (locations.empty()) {
    out.append("null");
  } else if (written.size() == 1) {
    out.append(locations);
  } else {
    out.append("[").append(locations).append("]");
  }
}

}  // namespace veltrane::lsp
