// Folding ranges of small sources: which blocks fold, from which line to which, and of what kind.

#include <gtest/gtest.h>

#include <string>

#include "lsp/FoldingRanges.h"
#include "symbols/ScanDeclarations.h"

namespace veltrane::test {
namespace {

// "START-END KIND" a range, lines from 0, in order.
std::string Folds(std::string_view text) {
  // FoldingRanges is handed the scan and the text it was made from, so both calls must get the
  // same text: the lines reported come from the two together.
  const symbols::FileSymbols file = symbols::ScanDeclarations(text, "/src/f.pas");
  std::string out;
  for (const lsp::FoldingRange& r : lsp::FoldingRanges(file, text)) {
    // Indexed by the numeric value of FoldKind, so the names must stand in the enum's order. A
    // kind added or moved there needs the same change here, or a range prints under the wrong name
    // or reads past the array.
    const char* kinds[] = {"code", "comment", "imports", "region"};
    out.append(std::to_string(r.startLine)).append("-").append(std::to_string(r.endLine));
    // One line a range: {1, 3, kCode} becomes "1-3 code" and a line break.
    out.append(" ").append(kinds[static_cast<int>(r.kind)]).append("\n");
  }
  // Nothing is sorted here, so the expected strings also fix the order of the ranges, by rising
  // start line.
  return out;
}

TEST(LspFoldingRanges, blocksOfSmallSources) {
  struct Case {
    const char* what;
    const char* text;
    const char* folds;
  } cases[] = {
      {"a class body and a record's with its variant part, up to the line before their end; "
       "a uses clause whole",
       "unit U;\n"                 // 0
       "interface\n"               // 1
       "uses\n"                    // 2
       "  A,\n"                    // 3
       "  B;\n"                    // 4
       "type\n"                    // 5
       "  TA = class\n"            // 6
       "    F: Integer;\n"         // 7
       "    procedure P;\n"        // 8
       "  end;\n"                  // 9
       "  TR = record\n"           // 10
       "    case K: Byte of\n"     // 11
       "      0: (I: Integer);\n"  // 12
       "      1: (C: Char);\n"     // 13
       "  end;\n"                  // 14
       "  TF = class;\n"           // 15
       "implementation\n"          // 16
       "end.\n",
       "2-4 imports\n6-8 code\n10-13 code\n"},
      {"a routine from its heading, and the blocks of its statements: begin, try, case, repeat, "
       "asm, an anonymous record; one range a start line, the longest",
       "procedure P;\n"                  // 0
       "var R: record\n"                 // 1
       "    A: Integer;\n"               // 2
       "  end;\n"                        // 3
       "begin\n"                         // 4
       "  try\n"                         // 5
       "    case R.A of\n"               // 6
       "      1: ;\n"                    // 7
       "    end;\n"                      // 8
       "    repeat\n"                    // 9
       "      Dec(R.A);\n"               // 10
       "    until R.A = 0;\n"            // 11
       "  finally\n"                     // 12
       "  end;\n"                        // 13
       "  asm\n"                         // 14
       "    mov eax, 1 { begin }\n"      // 15
       "    nop\n"                       // 16
       "  end;\n"                        // 17
       "  if R.A = 0 then begin\n"       // 18
       "    R.A := 1; end else begin\n"  // 19
       "    R.A := 2;\n"                 // 20
       "  end;\n"                        // 21
       "end;\n",                         // 22
       "0-21 code\n1-2 code\n4-21 code\n5-12 code\n6-7 code\n9-10 code\n14-16 code\n19-20 code\n"},
      {"regions whole, nested; comments of three lines or more whole, a run of // comments that "
       "open their lines as one",
       "unit C;\n"            // 0
       "{$region 'all'}\n"    // 1
       "{ one\n"              // 2
       "  two }\n"            // 3
       "(* one\n"             // 4
       "   two\n"             // 5
       "   three *)\n"        // 6
       "// a\n"               // 7
       "// b\n"               // 8
       "   // c\n"            // 9
       "{$REGION}\n"          // 10
       "interface\n"          // 11
       "{$EndRegion}\n"       // 12
       "const X = 1; // d\n"  // 13
       "// e\n"               // 14
       "// f\n"               // 15
       "{$endregion}\n"       // 16
       "implementation\n"     // 17
       "end.\n",
       "1-16 region\n4-6 comment\n7-9 comment\n10-12 region\n"},
      {"text that does not parse: unmatched closers and openers fold nothing wrong",
       "end;\nuntil X;\n{$endregion}\nbegin\n  repeat\n  end;\nend;\nbegin\n", "3-4 code\n"},
      {"nothing", "", ""},
  };
  // EXPECT rather than ASSERT, so one failing case does not hide those after it.
  for (const Case& c : cases) EXPECT_EQ(Folds(c.text), c.folds) << c.what;
}

TEST(LspFoldingRanges, json_namesTheKindsButCode) {
  // Built by hand rather than scanned, one range of each kind, so a failure here points at the
  // JSON writer and not at the folding.
  const std::vector<lsp::FoldingRange> ranges = {{1, 3, lsp::FoldKind::kCode},
                                                 {4, 6, lsp::FoldKind::kComment},
                                                 {7, 8, lsp::FoldKind::kImports},
                                                 {9, 12, lsp::FoldKind::kRegion}};
  // The writer appends, so the string has to start empty for the comparison below.
  std::string out;
  lsp::AppendFoldingRanges(ranges, out);
  // Compared as text, which also fixes the order of the keys and the absence of spaces. The first
  // range has no "kind" at all, not an empty one.
  EXPECT_EQ(out, R"([{"startLine":1,"endLine":3},{"startLine":4,"endLine":6,"kind":"comment"},)"
                 R"({"startLine":7,"endLine":8,"kind":"imports"},)"
                 R"({"startLine":9,"endLine":12,"kind":"region"}])");
}

}  // namespace
}  // namespace veltrane::test
