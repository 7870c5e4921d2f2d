/*
 * Answers the editor's questions about a cursor offset from the symbol index: where a name is
 * declared, where a routine's other half is and which names complete the text. Each query goes
 * through the index's ScopeResolver, and one without an answer gives an empty result, not an
 * error.
 */
#include "host/IndexQueries.h"

#include <set>

#include "platform/AsciiText.h"

namespace veltrane::hosteditor {

std::optional<symbols::NameLocation> DeclarationAt(HostIndex& index, const std::string& path,
                                                   std::uint32_t offset) {
  symbols::ScopeResolver& resolver = index.Resolver();
  std::vector<symbols::DeclarationRef> refs = resolver.Resolve(path, offset);
  // A cursor right behind a name still finds it: for a name at 10 to 12, offset 13 is retried as
  // 12. Offset 0 is excluded, as the unsigned subtraction would wrap.
  if (refs.empty() && offset > 0) refs = resolver.Resolve(path, offset - 1);
  for (const symbols::DeclarationRef& ref : refs)
    if (std::optional<symbols::NameLocation> at = resolver.LocationOf(ref)) return at;
  return std::nullopt;
}

OtherHalf OtherHalfAt(HostIndex& index, const std::string& path, std::uint32_t offset) {
  OtherHalf half;
  const std::shared_ptr<const symbols::FileSymbols> symbols = index.SymbolsOf(path);
  if (!symbols) return half;
  // The innermost: the scanner gives parents before their children.
  std::optional<std::uint32_t> routine;
  // The last match wins: with a routine at 100 to 500 and a nested one at 200 to 300, offset 250
  // gives the nested one and 400 the outer.
  for (std::uint32_t k = 0; k < symbols->symbols.size(); ++k) {
    const symbols::Symbol& s = symbols->symbols[k];
    if (s.file == 0 && symbols::IsRoutine(s.kind) && s.start <= offset && offset <= s.end)
      routine = k;
  }
  if (!routine) return half;
  // The name is set even if no location is found below, so a caller must check location
  // separately.
  half.routine = std::string(symbols->Name(symbols->symbols[*routine]));
  symbols::ScopeResolver& resolver = index.Resolver();
  for (const symbols::DeclarationRef& other : resolver.Implementation({path, *routine})) {
    if ((half.location = resolver.LocationOf(other))) break;
  }
  return half;
}

std::vector<std::string> CompletionsAt(HostIndex& index, const std::string& path,
                                       std::uint32_t offset) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const symbols::Completion& completion : index.Resolver().Completions(path, offset)) {
    // Names differing only in case are listed once, in the resolver's order and with the first
    // spelling.
    if (seen.insert(LowerAsciiText(completion.name)).second) names.push_back(completion.name);
  }
  return names;
}

}  // namespace veltrane::hosteditor
