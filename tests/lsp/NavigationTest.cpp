// Finding one's way through a small workspace of a few files: definition, implementation and
// declared types, hover, references and highlights, completion and signature help, each asked
// of the server as a client asks.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "testing/Files.h"
#include "testing/TempDir.h"
#include "tests/lsp/LspSession.h"

namespace veltrane::test {
namespace {

// The tests find places by searching this text, so the order of equal strings matters: the first
// "Translate(" is the interface's heading, the second the body's. The comment above the heading is
// what hover is expected to show.
constexpr const char* kGeometry =
    "unit Geometry;\n"
    "interface\n"
    "type\n"
    "  TPoint2 = record\n"
    "    X, Y: Integer;\n"
    "  end;\n"
    "\n"
    "// Moves a point by the given steps.\n"
    "function Translate(const P: TPoint2; DX, DY: Integer): TPoint2;\n"
    "implementation\n"
    "function Translate(const P: TPoint2; DX, DY: Integer): TPoint2;\n"
    "begin\n"
    "  Result.X := P.X + DX;\n"
    "  Result.Y := P.Y + DY;\n"
    "end;\n"
    "end.\n";

// "Step" stands in a comment and in a string as well as in code, to catch a search that goes by
// text alone. "Move(DX" occurs twice, in the class and in the body's heading, and the body calls
// Move again so that the unit has a use of its own.
constexpr const char* kShapes =
    "unit Shapes;\n"
    "interface\n"
    "uses Geometry;\n"
    "type\n"
    "  TShape = class\n"
    "  private\n"
    "    FOrigin: TPoint2;\n"
    "  public\n"
    "    procedure Move(DX, DY: Integer);\n"
    "    property Origin: TPoint2 read FOrigin;\n"
    "  end;\n"
    "implementation\n"
    "{$I shapes.inc}\n"
    "procedure TShape.Move(DX, DY: Integer);\n"
    "var\n"
    "  Step: Integer;\n"
    "begin\n"
    "  Step := DX + DY; { Step in a comment }\n"
    "  FOrigin := Translate(FOrigin, Step, DY);\n"
    "  Writeln('Step');\n"
    "  Move(Step, Origin.X);\n"
    "end;\n"
    "end.\n";

// Has no unit heading and no uses clause, so TPoint2 and Translate mean something just where
// shapes.pas includes it.
constexpr const char* kShapesInc =
    "function Doubled(const P: TPoint2): TPoint2;\n"
    "begin\n"
    "  Result := Translate(P, P.X, P.Y);\n"
    "end;\n";

// Reaches the class from another unit: S gets its type from Shapes, and Move has to be looked up
// through that type.
constexpr const char* kApp =
    "program App;\n"
    "uses Shapes, Geometry;\n"
    "var\n"
    "  S: TShape;\n"
    "begin\n"
    "  S := TShape.Create;\n"
    "  S.Move(1, 2);\n"
    "end.\n";

// A place in one of the files: where the nth (from 0) "needle" starts, plus skip characters.
struct Place {
  // A key of the fixture's texts_, not a full path; an unknown name makes the lookup throw.
  const char* file;
  // Matched as plain text with its letter case, in comments and strings too, so it needs enough of
  // its surroundings to hit the right spot.
  const char* needle;
  int nth = 0;
  // Moves from the start of the needle to the name meant: "S.Move" with 2 lands on the M.
  int skip = 0;
};

// Every test gets a folder and a server of its own, so documents opened or changed in one cannot
// be seen by another.
class NavigationTest : public ::testing::Test {
 protected:
  // The files must be on disk before the session starts, as Start indexes the folder and returns
  // when that is done.
  void SetUp() override {
    // GeoUtil declares nothing and no other file uses it. It gives the completion of "Geo" a
    // second unit to offer.
    texts_ = {{"geometry.pas", kGeometry},
              {"shapes.pas", kShapes},
              {"shapes.inc", kShapesInc},
              {"app.lpr", kApp},
              {"geoutil.pas", "unit GeoUtil;\ninterface\nimplementation\nend.\n"}};
    for (const auto& [name, text] : texts_) support::WriteFile(tmp_ / ("ws/" + name), text);
    session_.Start(tmp_ / "ws");
  }

  // With an empty name this is the folder with its closing slash, which Printed uses to measure
  // the prefix it cuts off.
  std::string Path(const std::string& file) const { return tmp_ / ("ws/" + file); }

  // The protocol position of a place; the fixtures are ASCII, so characters are bytes.
  json PositionOf(const Place& place) const {
    const std::string& text = texts_.at(place.file);
    std::size_t at = text.find(place.needle);
    // Each search starts one character after the last hit, so overlapping hits count too.
    for (int k = 0; k < place.nth && at != std::string::npos; ++k)
      at = text.find(place.needle, at + 1);
    EXPECT_NE(at, std::string::npos) << place.needle;
    // Added after the check, since npos plus a skip would no longer compare equal to npos.
    at += static_cast<std::size_t>(place.skip);
    // Searches backwards from the character before the place, so a line break at the place itself
    // counts as the end of its line, not as the start of the next. At 0 there is no character
    // before, and at - 1 would wrap around.
    const std::size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    // The line breaks before the place are its line number from 0.
    const std::size_t line = static_cast<std::size_t>(
        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    // On the first line no break precedes and the offset is the character: "Geometry;" in
    // geometry.pas is at offset 5, so 0:5. Further down the break itself is left out: "interface"
    // is at 15 after the break at 14, so 15 - 14 - 1 = 0.
    const std::size_t character = lineStart == std::string::npos ? at : at - lineStart - 1;
    return {{"line", line}, {"character", character}};
  }

  // The parameters that the position requests share; the references tests add their "context" to
  // them.
  json At(const Place& place) const {
    return {{"textDocument", TextDocument(Path(place.file))}, {"position", PositionOf(place)}};
  }

  // "file line:start-end" of a place and a length in characters.
  std::string Printed(const Place& place, int length) const {
    // The end is exclusive and on the same line, as in the protocol: "Geometry;" in geometry.pas
    // with length 8 prints "geometry.pas 0:5-13". The other overload writes the same form from the
    // server's answer, so the two compare as strings.
    const json start = PositionOf(place);
    return std::string(place.file) + " " + start["line"].dump() + ":" + start["character"].dump() +
           "-" + std::to_string(start["character"].get<int>() + length);
  }

  // "file line:start-end" of a Location.
  std::string Printed(const json& location) const {
    std::string path;
    EXPECT_TRUE(lsp::FileUriToPath(location["uri"].get<std::string>(), &path));
    const json& range = location["range"];
    // Just the start's line is printed, so a range over several lines has to fail here or it would
    // go unnoticed.
    EXPECT_EQ(range["start"]["line"], range["end"]["line"]);
    return path.substr(Path("").size()) + " " + range["start"]["line"].dump() + ":" +
           range["start"]["character"].dump() + "-" + range["end"]["character"].dump();
  }

  // The locations of a result (an array, or one location), one a line; "null" for none.
  std::string Locations(const json& result) const {
    // No line break follows, so a missing result never equals an expected location, and it differs
    // from an empty array, which gives an empty string.
    if (result.is_null()) return "null";
    if (result.is_object()) return Printed(result) + "\n";
    std::string out;
    for (const json& location : result) out += Printed(location) + "\n";
    return out;
  }

  // The texts as written to disk. They stay so when a test opens a changed buffer, so PositionOf
  // always answers for the disk's text.
  std::map<std::string, std::string> texts_;
  support::TempDir tmp_;
  // Declared after the folder and therefore destroyed before it, so the server is gone by the time
  // the folder's object is.
  LspSession session_;
};

// Each case goes from a use to the one declaration it must reach.
TEST_F(NavigationTest, definition_followsTheScopeRules) {
  struct Case {
    Place at;
    Place expected;  // the declaration's name
    int length;
  };
  // The use of DX must reach the second "DX, DY", the body's own heading, not the parameter of the
  // same name in the class. "Origin.X" with 7 lands on the X, found through the property's type in
  // the other unit. "TShape.Move" with 8 lands on the o, so a position inside a name counts as
  // well as one at its start.
  const Case cases[] = {
      {{"shapes.pas", "Step :="}, {"shapes.pas", "Step: Integer"}, 4},        // a local
      {{"shapes.pas", "DX + DY"}, {"shapes.pas", "DX, DY", 1}, 2},            // a parameter
      {{"shapes.pas", "FOrigin :="}, {"shapes.pas", "FOrigin: TPoint2"}, 7},  // a field
      {{"shapes.pas", "Translate("}, {"geometry.pas", "Translate("}, 9},      // a used unit's
      {{"shapes.pas", "Origin.X", 0, 7}, {"geometry.pas", "X, Y"}, 1},        // through a type
      {{"app.lpr", "S.Move", 0, 2}, {"shapes.pas", "Move(DX"}, 4},            // Obj.Member
      {{"shapes.pas", "TShape.Move", 0, 8}, {"shapes.pas", "Move(DX"}, 4},    // a body's heading
      {{"app.lpr", "TShape;"}, {"shapes.pas", "TShape = class"}, 6},          // a type
      {{"app.lpr", "Geometry;"}, {"geometry.pas", "Geometry;"}, 8},           // a used unit
  };
  for (const Case& c : cases) {
    const json response = session_.Request("textDocument/definition", At(c.at));
    // The expected text is one line, so a second location in the answer fails too.
    EXPECT_EQ(Locations(response["result"]), Printed(c.expected, c.length) + "\n")
        << c.at.file << " " << c.at.needle;
  }
  // Declaration is the same; a keyword, a comment and a string are no names.
  EXPECT_EQ(Locations(session_.Request("textDocument/declaration",
                                       At({"shapes.pas", "Step :="}))["result"]),
            Printed({"shapes.pas", "Step: Integer"}, 4) + "\n");
  // The last two places read like the variable's name but lie in the comment and in the string
  // literal.
  for (const Place& nothing : {Place{"shapes.pas", "begin"}, Place{"shapes.pas", "Step in a"},
                               Place{"shapes.pas", "Step')"}}) {
    EXPECT_EQ(session_.Request("textDocument/definition", At(nothing))["result"], json())
        << nothing.needle;
  }
}

// Between a heading and its body, implementation goes both ways: from the class to the body and
// from the body back to the class. From a call it goes to the body, where definition goes to the
// class.
TEST_F(NavigationTest, implementationAndTypeDefinition) {
  struct Case {
    const char* method;
    Place at;
    Place expected;
    int length;
  };
  // Type definition starts at a field, a variable, a parameter or a property and ends at the name
  // of its type, in another unit where the type is declared there.
  const Case cases[] = {
      {"textDocument/implementation", {"shapes.pas", "Move(DX"}, {"shapes.pas", "Move(DX", 1}, 4},
      {"textDocument/implementation", {"shapes.pas", "Move(DX", 1}, {"shapes.pas", "Move(DX"}, 4},
      {"textDocument/implementation", {"app.lpr", "Move"}, {"shapes.pas", "Move(DX", 1}, 4},
      {"textDocument/implementation",
       {"geometry.pas", "Translate("},
       {"geometry.pas", "Translate(", 1},
       9},
      {"textDocument/typeDefinition",
       {"shapes.pas", "FOrigin :="},
       {"geometry.pas", "TPoint2 ="},
       7},
      {"textDocument/typeDefinition", {"app.lpr", "S :="}, {"shapes.pas", "TShape = class"}, 6},
      {"textDocument/typeDefinition", {"geometry.pas", "P.X"}, {"geometry.pas", "TPoint2 ="}, 7},
      {"textDocument/typeDefinition",
       {"shapes.pas", "Origin: TPoint2"},
       {"geometry.pas", "TPoint2 ="},
       7},
  };
  for (const Case& c : cases) {
    const json response = session_.Request(c.method, At(c.at));
    // The nth is printed as well, since two cases differ in nothing else of their place.
    EXPECT_EQ(Locations(response["result"]), Printed(c.expected, c.length) + "\n")
        << c.method << " " << c.at.file << " " << c.at.needle << " " << c.at.nth;
  }
}

TEST_F(NavigationTest, hover_givesHeadingKindContainerUnitAndComment) {
  // Asked at the call in Shapes, so heading, unit and comment all have to be fetched from
  // Geometry.
  const json hover = session_.Request("textDocument/hover", At({"shapes.pas", "Translate("}));
  EXPECT_EQ(hover["result"]["contents"]["kind"], "markdown");
  // The comment comes without its slashes, below a rule that sets it apart from the heading, kind
  // and unit.
  EXPECT_EQ(hover["result"]["contents"]["value"],
            "```pascal\nfunction Translate(const P: TPoint2; DX, DY: Integer): TPoint2\n```\n\n"
            "*function*, unit `Geometry`\n\n---\n\nMoves a point by the given steps.");
  const json member = session_.Request("textDocument/hover", At({"app.lpr", "Move"}));
  // A member also names its class. Move has no comment, so the text ends after the unit, with no
  // rule.
  EXPECT_EQ(member["result"]["contents"]["value"],
            "```pascal\nprocedure Move(DX, DY: Integer)\n```\n\n*procedure* in `TShape`, unit "
            "`Shapes`");
  EXPECT_EQ(session_.Request("textDocument/hover", At({"app.lpr", "begin"}))["result"], json());
}

TEST_F(NavigationTest, references_withAndWithoutTheDeclaration_andHighlights) {
  // The three names in shapes.pas in text order: the class's heading, the body's heading and the
  // call inside the body.
  const std::string move = Printed({"shapes.pas", "Move(DX"}, 4) + "\n" +
                           Printed({"shapes.pas", "Move(DX", 1}, 4) + "\n" +
                           Printed({"shapes.pas", "Move(Step"}, 4) + "\n";
  const std::string call = Printed({"app.lpr", "Move"}, 4) + "\n";
  // Asked from a use rather than the declaration; the answer must be the same symbol's names in
  // both files.
  json params = At({"shapes.pas", "Move(Step"});
  params["context"] = {{"includeDeclaration", true}};
  const std::string with = Locations(session_.Request("textDocument/references", params)["result"]);
  // The files' order is the index's; each file's names in text order.
  EXPECT_TRUE(with == call + move || with == move + call) << with;
  // Both headings count as declarations and drop out, which leaves the call in each file.
  params["context"]["includeDeclaration"] = false;
  const std::string without =
      Locations(session_.Request("textDocument/references", params)["result"]);
  const std::string usesOnly = Printed({"shapes.pas", "Move(Step"}, 4) + "\n";
  EXPECT_TRUE(without == call + usesOnly || without == usesOnly + call) << without;

  // The local Step: its declaration written, its uses, none of the comment's or the string's.
  const json highlights =
      session_.Request("textDocument/documentHighlight", At({"shapes.pas", "Step,"}))["result"];
  std::string printed;
  for (const json& h : highlights) {
    // Printed as "line:character kind". In the protocol kind 1 is plain text and 3 is a write.
    printed += h["range"]["start"]["line"].dump() + ":" + h["range"]["start"]["character"].dump() +
               " " + h["kind"].dump() + "\n";
  }
  // Writes the expected entry in the same form, from a place in the text.
  const auto line = [&](const Place& place, int kind) {
    const json at = PositionOf(place);
    return at["line"].dump() + ":" + at["character"].dump() + " " + std::to_string(kind) + "\n";
  };
  // The declaration alone is marked 3; the assignment to Step is expected as 1 like the other
  // uses. "Step," finds the argument of Translate first, so the call of Move needs the longer
  // needle.
  EXPECT_EQ(printed, line({"shapes.pas", "Step: Integer"}, 3) + line({"shapes.pas", "Step :="}, 1) +
                         line({"shapes.pas", "Step,"}, 1) +
                         line({"shapes.pas", "Step, Origin"}, 1));
}

// The completion's labels in order, and its kinds by label.
struct Completed {
  std::vector<std::string> labels;
  std::map<std::string, int> kinds;
  // Starts as true, so a result that was never filled in does not pass for a complete one.
  bool incomplete = true;
};

Completed CompletedOf(const json& result) {
  Completed completed;
  completed.incomplete = result["isIncomplete"].get<bool>();
  for (const json& item : result["items"]) {
    completed.labels.push_back(item["label"]);
    // 0 stands for an item without a kind; the protocol's kinds start at 1. If a label comes
    // twice, the later kind wins here while labels keeps both.
    completed.kinds[item["label"]] = item.value("kind", 0);
  }
  return completed;
}

TEST_F(NavigationTest, completion_membersAfterADot_unitsInUses) {
  const std::string app = Path("app.lpr");
  // Sends a text for app.lpr without writing it to disk. The two methods carry it differently:
  // didOpen inside the document, didChange in a list of changes beside it.
  const auto write = [&](const char* method, const std::string& text) {
    json document = {{"uri", lsp::PathToFileUri(app)}, {"version", 2}};
    if (std::string(method) == "textDocument/didOpen") {
      document["languageId"] = "pascal";
      document["text"] = text;
      session_.Notify(method, {{"textDocument", document}});
    } else {
      // A change without a range replaces the whole document, so each text is given in full.
      session_.Notify(method, {{"textDocument", document}, {"contentChanges", {{{"text", text}}}}});
    }
  };
  // Lines and characters are given by hand, since PositionOf searches the disk's text and not the
  // buffer's.
  const auto at = [&](int line, int character) {
    return json{{"textDocument", TextDocument(app)},
                {"position", {{"line", line}, {"character", character}}}};
  };
  write("textDocument/didOpen",
        "program App;\nuses Shapes, Geo;\nvar\n  S: TShape;\nbegin\n  S.\nend.\n");
  const Completed members =
      CompletedOf(session_.Request("textDocument/completion", at(5, 4))["result"]);
  EXPECT_FALSE(members.incomplete);
  EXPECT_EQ(members.kinds.at("Move"), 2);     // a method
  EXPECT_EQ(members.kinds.at("Origin"), 10);  // a property
  // Private members are visible inside their own unit; App is another one, so the field must not
  // be offered while the public property over it is.
  EXPECT_EQ(members.kinds.count("FOrigin"), 0u) << "private to Shapes";

  write("textDocument/didChange",
        "program App;\nuses Shapes, Geo;\nvar\n  S: TShape;\nbegin\n  S.Or\nend.\n");
  // Character 6 is behind "Or": the letters already typed narrow the members to those that match.
  const Completed prefixed =
      CompletedOf(session_.Request("textDocument/completion", at(5, 6))["result"]);
  EXPECT_EQ(prefixed.labels, std::vector<std::string>{"Origin"});

  // Character 16 is the end of "Geo" in the uses clause, before the semicolon. Units are offered
  // here, including one that nothing uses yet.
  const Completed used =
      CompletedOf(session_.Request("textDocument/completion", at(1, 16))["result"]);
  // The shorter name first, each as its unit declares it.
  EXPECT_EQ(used.labels, (std::vector<std::string>{"GeoUtil", "Geometry"}));
  EXPECT_EQ(used.kinds.at("Geometry"), 9);  // a module
}

TEST_F(NavigationTest, signatureHelp_marksTheActiveParameter) {
  struct Case {
    Place at;
    int active;
  };
  // The commas before the cursor choose the parameter: right behind the bracket it is 0, at Step
  // one comma has passed, at the last DY two.
  const Case cases[] = {
      {{"shapes.pas", "Translate(", 0, 10}, 0},
      {{"shapes.pas", "Step, DY)"}, 1},
      {{"shapes.pas", "DY);"}, 2},
  };
  for (const Case& c : cases) {
    const json help = session_.Request("textDocument/signatureHelp", At(c.at))["result"];
    // ASSERT, because the lines below index into the result.
    ASSERT_TRUE(help.is_object()) << c.at.needle;
    EXPECT_EQ(help["activeParameter"], c.active) << c.at.needle;
    const json& signature = help["signatures"][help["activeSignature"].get<std::size_t>()];
    const std::string label = signature["label"];
    EXPECT_EQ(label, "function Translate(const P: TPoint2; DX, DY: Integer): TPoint2");
    std::vector<std::string> parameters;
    for (const json& p : signature["parameters"]) {
      // A parameter's label is a pair of offsets into the signature's label, the end exclusive.
      // "function Translate(" has 19 characters, so "const P: TPoint2" is 19 to 35 and DX is 37 to
      // 39. The label is ASCII, so the offsets serve as byte offsets.
      const auto from = p["label"][0].get<std::size_t>();
      parameters.push_back(label.substr(from, p["label"][1].get<std::size_t>() - from));
    }
    // DX and DY share one type in the heading but are two parameters, or the active index 2 would
    // point past the list.
    EXPECT_EQ(parameters, (std::vector<std::string>{"const P: TPoint2", "DX", "DY"}));
  }
  // Outside the brackets of a call there is no help, and the result is null.
  EXPECT_EQ(session_.Request("textDocument/signatureHelp", At({"shapes.pas", "Step :="}))["result"],
            json());
}

// Of overloads, the first with a parameter at the place being written is the active one.
TEST_F(NavigationTest, signatureHelp_choosesTheOverloadThatHasTheParameter) {
  // A document with no file behind it: its declarations can come from nowhere but the text sent on
  // opening.
  const std::string uri = "untitled:overloads";
  session_.Notify("textDocument/didOpen",
                  {{"textDocument",
                    {{"uri", uri},
                     {"languageId", "pascal"},
                     {"version", 1},
                     {"text",
                      "program P;\n"
                      "procedure Put(A: Integer); overload; begin end;\n"
                      "procedure Put(A, B: Integer; const C: string); overload; begin end;\n"
                      "begin\n"
                      "  Put(1, 2, 'x');\n"
                      "end.\n"}}}});
  struct Case {
    int character;
    int active;
    const char* label;
  };
  // In "  Put(1, 2, 'x');" character 6 is behind the bracket, where the first overload still fits.
  // Character 12 is at the third argument; the first overload has one parameter, so the second
  // becomes active with index 2.
  const Case cases[] = {
      {6, 0, "procedure Put(A: Integer)"},
      {12, 2, "procedure Put(A, B: Integer; const C: string)"},
  };
  for (const Case& c : cases) {
    const json help =
        session_.Request("textDocument/signatureHelp",
                         {{"textDocument", {{"uri", uri}}},
                          {"position", {{"line", 4}, {"character", c.character}}}})["result"];
    ASSERT_TRUE(help.is_object()) << c.character;
    EXPECT_EQ(help["activeParameter"], c.active);
    // The active signature is an index into the list, so the label is read through it, wherever
    // the overload stands.
    EXPECT_EQ(help["signatures"][help["activeSignature"].get<std::size_t>()]["label"], c.label);
  }
}

// What was found, or not, before the workspace changed is looked for again after it.
TEST(NavigationWorkspace, aFolderAddedLater_isSearchedForUnits) {
  // Without the fixture, because Geometry must lie outside the workspace at first.
  support::TempDir tmp;
  support::WriteFile(tmp / "ws/shapes.pas", kShapes);
  // lib stands beside ws, not inside it, so indexing ws does not come across it.
  support::WriteFile(tmp / "lib/geometry.pas", kGeometry);
  LspSession session;
  session.Start(tmp / "ws");
  const std::string text = kShapes;
  const std::size_t at = text.find("Translate(");
  const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  // Character 13 is the start of Translate in "  FOrigin := Translate(". The same parameters serve
  // both requests, so the added folder is the one difference between them.
  const json params = {{"textDocument", TextDocument(tmp / "ws/shapes.pas")},
                       {"position", {{"line", line}, {"character", 13}}}};
  // This request has to come first: it makes the server look for the unit and miss, and that miss
  // must not be remembered after the folder is added.
  EXPECT_EQ(session.Request("textDocument/definition", params)["result"], json());
  const json lib = {{"uri", lsp::PathToFileUri(tmp / "lib")}, {"name", "lib"}};
  json event = {{"added", json::array({lib})}, {"removed", json::array()}};
  session.Notify("workspace/didChangeWorkspaceFolders", {{"event", std::move(event)}});
  // The new folder is indexed on another thread; asking before it is done could still find
  // nothing.
  session.Server().WaitForIndex();
  const json found = session.Request("textDocument/definition", params)["result"];
  EXPECT_EQ(found["uri"], lsp::PathToFileUri(tmp / "lib/geometry.pas")) << found.dump();
}

TEST(NavigationCapabilities, initializeAdvertisesEachRequest) {
  LspSession session;
  // Sent without a folder: what the server offers does not depend on having a workspace.
  const json capabilities =
      session.Request("initialize", {{"capabilities", json::object()}})["result"]["capabilities"];
  for (const char* provider : {"definitionProvider", "declarationProvider",
                               "implementationProvider", "typeDefinitionProvider", "hoverProvider",
                               "referencesProvider", "documentHighlightProvider"})
    EXPECT_EQ(capabilities[provider], true) << provider;
  // Clients ask by themselves after these characters: a dot opens the member list, and a bracket
  // or comma starts or moves the signature help.
  EXPECT_EQ(capabilities["completionProvider"]["triggerCharacters"], json::array({"."}));
  EXPECT_EQ(capabilities["signatureHelpProvider"]["triggerCharacters"], json::array({"(", ","}));
}

// An open document counts with its unsaved text for the names it declares, in every unit that
// uses it, until it is closed.
TEST_F(NavigationTest, openBuffersOfOtherUnits_countUntilClosed) {
  const std::string geometry = Path("geometry.pas");
  // Puts two lines above the unit and changes no name, so the line of the answer tells which text
  // was used.
  const std::string moved = std::string("{ two lines\n  more }\n") + kGeometry;
  session_.Notify("textDocument/didOpen", {{"textDocument",
                                            {{"uri", lsp::PathToFileUri(geometry)},
                                             {"languageId", "pascal"},
                                             {"version", 1},
                                             {"text", moved}}}});
  const Place call{"shapes.pas", "Translate("};
  const json disk = PositionOf({"geometry.pas", "Translate("});
  const json open = session_.Request("textDocument/definition", At(call))["result"];
  // The call is in shapes.pas, which is not open; its used unit must still be read from the
  // buffer, two lines further down than on disk.
  EXPECT_EQ(open["range"]["start"]["line"], disk["line"].get<int>() + 2) << open.dump();
  session_.Notify("textDocument/didClose", {{"textDocument", TextDocument(geometry)}});
  // Nothing was saved, so after closing the declaration is back at its place on disk.
  const json closed = session_.Request("textDocument/definition", At(call))["result"];
  EXPECT_EQ(closed["range"]["start"], disk) << closed.dump();
}

// Characters are UTF-16 code units both ways: "é" counts one, a character beyond U+FFFF two.
TEST_F(NavigationTest, positionsCountUtf16CodeUnits) {
  const std::string app = Path("app.lpr");
  std::string text = kApp;
  const std::string call = "  S.Move(1, 2);";
  // The comment before the call holds one character of two bytes and one of four, so counts by
  // byte, by character and by UTF-16 unit all differ behind it.
  text.replace(text.find(call), call.size(), "  {\xC3\xA9\xF0\x9F\x98\x80} S.Move(1, 2);");
  session_.Notify("textDocument/didOpen", {{"textDocument",
                                            {{"uri", lsp::PathToFileUri(app)},
                                             {"languageId", "pascal"},
                                             {"version", 1},
                                             {"text", text}}}});
  // Taken from the disk's text, which is right for the buffer too, as the replacement adds no line
  // break.
  const int line = PositionOf({"app.lpr", "S.Move"})["line"];
  // 10 in UTF-16 units. Counted in bytes the comment would be 8 long and the name would start at
  // 13; counted in whole characters it would be 4 long and the name would start at 9.
  const int character = 2 + 5 + 1 + 2;  // "  ", "{é😀}" as 1+1+2+1, " ", "S."
  const json definition =
      session_.Request("textDocument/definition",
                       {{"textDocument", TextDocument(app)},
                        {"position", {{"line", line}, {"character", character}}}})["result"];
  EXPECT_EQ(Locations(definition), Printed({"shapes.pas", "Move(DX"}, 4) + "\n");

  // The other direction: the place asked about is plain ASCII, and the server has to count the
  // units itself for the use it reports in app.lpr.
  json params = At({"shapes.pas", "Move(DX"});
  params["context"] = {{"includeDeclaration", false}};
  const std::string found =
      Locations(session_.Request("textDocument/references", params)["result"]);
  const std::string inApp = "app.lpr " + std::to_string(line) + ":" + std::to_string(character) +
                            "-" + std::to_string(character + 4) + "\n";
  // Searched for rather than compared, since the result also holds the use in shapes.pas.
  EXPECT_NE(found.find(inApp), std::string::npos) << found;
}

}  // namespace
}  // namespace veltrane::test
