// Which files a references search resolves: those that write the name, and those whose
// includes (named by their file names, through other includes) may.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/ReferenceFiles.h"
#include "tests/symbols/FakeUnits.h"

namespace veltrane::lsp {
namespace {

TEST(ReferenceFiles, includedFileNames_fromEachDirectiveForm) {
  struct Case {
    const char* text;  // lower case, as the search gives it
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"{$i defs.inc}", {"defs.inc"}},
      {"{$include sub\\parts.inc}{$i  'with blank.inc' }", {"parts.inc", "with blank.inc"}},
      {"(*$i old*)", {"old.inc"}},
      {"{$i more.pp}", {"more.pp"}},
      {"{$ifdef x}{$if y}{$implicitexceptions off}{$i %date%}", {}},
      {"{$i}", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(IncludedFileNames(c.text), c.names) << c.text;
}

TEST(ReferenceFiles, keepsWritersAndIncludersOfWriters) {
  symbols::testing::FakeUnits units({
      {"/w/writes.pas", "unit Writes; implementation begin FREEANDNIL(X) end."},
      {"/w/none.pas", "unit None; {$I quiet.inc} implementation end."},
      {"/w/through.pas", "unit Through; {$I outer.inc} implementation end."},
      {"/w/unknown.pas", "unit Unknown; {$I elsewhere.inc} implementation end."},
      {"/w/cycle.pas", "unit Cycle; {$I a.inc} implementation end."},
      {"/w/quiet.inc", "const Q = 1;"},
      {"/w/outer.inc", "{$I sub/inner}"},
      {"/w/sub/inner.inc", "procedure FreeAndNil;"},
      {"/w/a.inc", "{$I b.inc}"},
      {"/w/b.inc", "{$I a.inc}"},
  });
  const std::vector<std::string> files = {"/w/writes.pas",  "/w/none.pas",  "/w/through.pas",
                                          "/w/unknown.pas", "/w/cycle.pas", "/w/gone.pas"};
  const std::vector<std::string> includes = {"/w/quiet.inc", "/w/outer.inc", "/w/sub/inner.inc",
                                             "/w/a.inc", "/w/b.inc"};
  const SearchText textOf = [&units](const std::string& path,
                                     std::shared_ptr<const std::string>* buffer, std::string*) {
    *buffer = units.TextOf(path);
    return *buffer != nullptr;
  };
  Cancellation cancel;
  // An include found nowhere, an include cycle and a file that cannot be read are kept: the
  // resolver decides what they hold.
  EXPECT_EQ(FilesThatMayWrite("FreeAndNil", files, includes, textOf, cancel),
            (std::vector<std::string>{"/w/writes.pas", "/w/through.pas", "/w/unknown.pas",
                                      "/w/cycle.pas", "/w/gone.pas"}));
}

}  // namespace
}  // namespace veltrane::lsp
