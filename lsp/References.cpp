/*
 * Finds the names that denote the declaration at a position and writes them as protocol JSON. Both
 * requests start with Named, which gives the declarations meant, and collect their uses with
 * OccurrencesOf. References first narrow the indexed files by text and ready their declarations in
 * parallel, while highlights look at the one document. A position that names nothing gives null,
 * whereas a declaration without uses gives an empty array.
 */
#include "lsp/References.h"

#include <algorithm>
#include <set>
#include <vector>

#include "lsp/JsonText.h"
#include "lsp/ReferenceFiles.h"
#include "lsp/SourceLocations.h"
#include "platform/Parallel.h"
#include "symbols/IndexSources.h"

namespace veltrane::lsp {

namespace {

using symbols::DeclarationRef;

// The protocol's DocumentHighlightKind: a name, and the one a declaration writes.
constexpr int kHighlightText = 1;
constexpr int kHighlightWrite = 3;

// A call of an overloaded routine denotes each overload; more than these are not searched.
constexpr std::size_t kSearchedOverloads = 4;

std::vector<DeclarationRef> Named(symbols::ScopeResolver& resolver, const std::string& path,
                                  std::uint32_t offset) {
  // A declaration's own name stands for itself alone; only a use is resolved, and that may give
  // several overloads.
  if (auto own = resolver.NamedAt(path, offset)) return {*own};
  std::vector<DeclarationRef> refs = resolver.Resolve(path, offset);
  if (refs.size() > kSearchedOverloads) refs.resize(kSearchedOverloads);
  return refs;
}

// The occurrences of every ref, each name once, in file order then text order.
std::vector<symbols::Occurrence> OccurrencesOf(symbols::ScopeResolver& resolver,
                                               const std::vector<std::string>& files,
                                               const std::vector<DeclarationRef>& refs,
                                               bool includeDeclaration,
                                               const Cancellation& cancel) {
  std::vector<symbols::Occurrence> all;
  for (const DeclarationRef& ref : refs) {
    if (cancel.Cancelled()) return {};
    std::vector<symbols::Occurrence> found = resolver.Occurrences(files, ref, includeDeclaration);
    all.insert(all.end(), found.begin(), found.end());
  }
  if (refs.size() > 1) {
    // Overloads can share an occurrence, so a place, known by path and offset, is kept the first
    // time it is met. One ref alone skips this.
    std::set<std::pair<std::string, std::uint32_t>> seen;
    std::erase_if(
        all, [&](const symbols::Occurrence& o) { return !seen.emplace(o.path, o.offset).second; });
  }
  return all;
}

}  // namespace

void AppendReferences(symbols::ScopeResolver& resolver, IndexUnitSource& units,
                      const std::string& path, std::uint32_t offset, bool includeDeclaration,
                      const Cancellation& cancel, std::string& out) {
  const std::vector<DeclarationRef> refs = Named(resolver, path, offset);
  // The first ref stands for them all here: the text filter needs just the name, which overloads
  // share.
  const symbols::ScopeResolver::Resolved declared =
      refs.empty() ? symbols::ScopeResolver::Resolved{} : resolver.Get(refs.front());
  if (!declared.symbol || cancel.Cancelled()) {
    out.append("null");
    return;
  }
  std::vector<std::string> files = FilesThatMayWrite(
      declared.lookup->File().Name(*declared.symbol), units.Files(), units.Includes(),
      [&units](const std::string& file, std::shared_ptr<const std::string>* buffer,
               std::string* bytes) { return units.SearchTextOf(file, buffer, bytes); },
      cancel);
  // The document itself, should the index not hold it (a file outside the folders).
  const std::string own = symbols::IndexPath(path);
  if (std::find(files.begin(), files.end(), own) == files.end()) files.push_back(own);
  // The resolver asks for the files' declarations one by one; they are made ready on all cores.
  ParallelFor(files.size(), CoreCount(), [&](std::size_t k) {
    // The result is dropped on purpose: the call is made so that units holds the declarations when
    // the resolver asks for them.
    if (!cancel.Cancelled()) units.SymbolsOf(files[k]);
  });
  const std::vector<symbols::Occurrence> found =
      OccurrencesOf(resolver, files, refs, includeDeclaration, cancel);
  RequestTexts texts(units);
  out += '[';
  bool first = true;
  for (const symbols::Occurrence& o : found) {
    if (cancel.Cancelled()) break;
    if (!first) out += ',';
    // Taken after the comma, so that before - 1 is the comma's place: when a location cannot be
    // written, cutting back to there removes the comma as well. The first location has no comma to
    // take back.
    const std::size_t before = out.size();
    if (texts.AppendLocation(o.path, o.offset, o.length, out)) {
      first = false;
    } else if (!first) {
      out.resize(before - 1);
    }
  }
  out += ']';
}

void AppendHighlights(symbols::ScopeResolver& resolver, symbols::UnitSource& units,
                      const std::string& path, std::uint32_t offset, const Cancellation& cancel,
                      std::string& out) {
  const std::vector<DeclarationRef> refs = Named(resolver, path, offset);
  if (refs.empty() || cancel.Cancelled()) {
    out.append("null");
    return;
  }
  const std::string own = symbols::IndexPath(path);
  // Declarations are always included here, since they are shown too, with a kind of their own.
  const std::vector<symbols::Occurrence> found = OccurrencesOf(resolver, {own}, refs, true, cancel);
  RequestTexts texts(units);
  // Null when the document's text cannot be had; the loop then skips every occurrence and the
  // answer is an empty array.
  const PositionedText* text = texts.Of(own);
  out += '[';
  bool first = true;
  for (const symbols::Occurrence& o : found) {
    // A unit's includes hold names of it too, in other documents.
    if (!text || o.path != own) continue;
    if (!first) out += ',';
    first = false;
    out.append(R"({"range":)");
    AppendRangeAt(*text, o.offset, o.length, out);
    out.append(R"(,"kind":)")
        .append(std::to_string(o.declaration ? kHighlightWrite : kHighlightText));
    out += '}';
  }
  out += ']';
}

}  // namespace veltrane::lsp
