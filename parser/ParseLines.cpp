#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "parser/OutlineImages.h"
#include "parser/ParserSettings.h"
#include "parser/UVeltraneParser.h"
#include "parser/UsesClause.h"
#include "platform/AsciiText.h"
#include "platform/SoftAssert.h"

namespace veltrane {

namespace {

// The kind words of routine headings, and the member prefix before a class method's heading.
constexpr std::string_view kProcedure = "procedure";
constexpr std::string_view kFunction = "function";
constexpr std::string_view kConstructor = "constructor";
constexpr std::string_view kDestructor = "destructor";
constexpr std::string_view kMemberPrefix = "class ";

// A uses clause opens on a line whose first characters, as many as "uses" and one more, are
// "uses" when trimmed.
constexpr std::string_view kUses = "uses";

// The image of a scope keyword, 0 when the lower-case text is none.
int ScopeImage(std::string_view lower) {
  static constexpr std::string_view kScopes[] = {"private", "protected", "public", "published"};
  for (std::size_t k = 0; k < std::size(kScopes); ++k) {
    if (lower == kScopes[k]) return kImagePrivate + static_cast<int>(k);
  }
  return 0;
}

// The 0-based index of c, or -1: one less than its 1-based position, 0 when absent.
std::ptrdiff_t IndexOf(std::string_view text, char c) {
  const auto k = text.find(c);
  return k == std::string_view::npos ? -1 : static_cast<std::ptrdiff_t>(k);
}

// A heading cut before its parameter list, else before its result type, else before its ";".
std::string_view CutParameters(std::string_view heading) {
  std::ptrdiff_t cut = IndexOf(heading, '(');
  if (cut < 1) cut = IndexOf(heading, ':');
  if (cut < 1) cut = IndexOf(heading, ';');
  return cut >= 1 ? heading.substr(0, static_cast<std::size_t>(cut)) : heading;
}

// The heading without its kind word; unchanged when it holds no blank.
std::string_view AfterFirstBlank(std::string_view heading) {
  const auto blank = heading.find(' ');
  return blank == std::string_view::npos ? heading : heading.substr(blank + 1);
}

// The text before the first "="; none when there is no "=".
std::string_view BeforeEquals(std::string_view text) {
  const auto equals = text.find('=');
  return equals == std::string_view::npos ? std::string_view() : text.substr(0, equals);
}

// The class a qualified heading names: from just after its kind word and one blank up to the
// dot. A heading with two blanks there names a class that begins with a blank, never found.
std::string_view QualifyingClass(std::string_view heading, std::size_t dot, std::string_view kind) {
  const std::size_t start = kind.size() + 1;
  return dot > start ? heading.substr(start, dot - start) : std::string_view();
}

bool IsIdentifierChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The text begins with word, and word is not merely the start of a longer name ("procedures:").
bool StartsWithWord(std::string_view text, std::string_view word) {
  return text.starts_with(word) &&
         (text.size() == word.size() || !IsIdentifierChar(text[word.size()]));
}

// A function heading needs the blank after its kind word.
bool StartsWithFunction(std::string_view text) {
  return text.starts_with(kFunction) && text.substr(kFunction.size()).starts_with(' ');
}

std::string Concat(std::string_view a, std::string_view b) {
  std::string s;
  s.reserve(a.size() + b.size());
  s.append(a).append(b);
  return s;
}

enum class TypeDeclaration { kNone, kClass, kRecord };

// "= class", "=class", "= record", "= packed record", "=record" or "=packed record" anywhere in
// the lower-case text; a class wins over a record. Only the places after an "=" are looked at, and
// exactly one blank or none may follow it.
TypeDeclaration FindTypeDeclaration(std::string_view lower) {
  bool record = false;
  const char* const end = lower.data() + lower.size();
  for (const char* p = lower.data(); p < end;) {
    const auto* equals =
        static_cast<const char*>(std::memchr(p, '=', static_cast<std::size_t>(end - p)));
    if (!equals) break;
    p = equals + 1;
    std::string_view rest(p, static_cast<std::size_t>(end - p));
    if (rest.starts_with(' ')) rest.remove_prefix(1);
    if (rest.starts_with("class")) return TypeDeclaration::kClass;
    if (rest.starts_with("record") || rest.starts_with("packed record")) record = true;
  }
  return record ? TypeDeclaration::kRecord : TypeDeclaration::kNone;
}

class UnitParser final {
 public:
  UnitParser(LineViews lines, OutlineNode* parent, OutlineTree& tree,
             const ParserSettings& settings, CollectList* collect)
      : lines_(lines), tree_(tree), settings_(settings), collect_(collect), uses_(lines) {
    classes_ = Add(parent, "1. Classes", 0, kImageClass);
    interface_ = Add(parent, "2. Interface", 0, kImageInterface);
    implementation_ = Add(parent, "3. Implementation", 0, kImageImplementation);
    procedures_ = Add(parent, "4. Procedures", 0, kImageProcedure);
    functions_ = Add(parent, "5. Functions", 0, kImageFunction);
  }

  void Run() {
    for (std::size_t i = 0; i < lines_.size(); ++i) ParseLine(i);
    Finish();
  }

 private:
  OutlineNode* Add(OutlineNode* parent, std::string caption, std::size_t line, int image) {
    OutlineNode* node = tree_.AddChild(parent, std::move(caption), static_cast<std::int32_t>(line));
    node->SetImageIndex(image);
    return node;
  }

  // The entry that takes declarations: the part being read.
  OutlineNode* Section() const { return inImplementation_ ? implementation_ : interface_; }

  OutlineNode* FindClass(std::string_view name) {
    const auto it = classIndex_.find(LowerInto(name, key_));
    return it == classIndex_.end() ? nullptr : it->second;
  }

  void ParseLine(std::size_t i) {
    const std::string_view line = lines_[i];
    if (line.empty()) return;

    // Only an indented line is trimmed: "end;  " in column 1 stays what it is. The rules compare
    // the lower-case copy of the text.
    std::string_view text = line;
    if (line[0] == ' ' || line[0] == '\t') text = TrimBlanks(text);
    std::string_view lower = LowerInto(text, lower_);

    if (interfaceExpected_ && lower == "interface") {
      interfaceExpected_ = false;
      interface_->SetData(static_cast<std::int32_t>(i));
      return;
    }
    if (!openClass_.empty() && lower == "end;") {
      openClass_.clear();
      return;
    }
    if (SectionKeyword(lower, i)) return;

    if (!openClass_.empty()) {
      Scope(lower, i);
    } else if (TrimBlanks(lower.substr(0, kUses.size() + 1)) == kUses) {
      uses_.Read(i, inImplementation_, interface_, implementation_, tree_);
    }

    std::string_view prefix;
    if (lower.starts_with(kMemberPrefix)) {
      text.remove_prefix(kMemberPrefix.size());
      lower.remove_prefix(kMemberPrefix.size());
      prefix = kMemberPrefix;
    }

    // Inside a class body headings are declarations of the class, shown by its methods' bodies.
    if (openClass_.empty()) {
      if (StartsWithWord(lower, kProcedure)) {
        Routine(text, lower, prefix, kProcedure, i);
      } else if (StartsWithFunction(lower)) {
        Routine(text, lower, prefix, kFunction, i);
      } else if (StartsWithWord(lower, kConstructor)) {
        ConstructorOrDestructor(text, lower, kConstructor, i);
      } else if (StartsWithWord(lower, kDestructor)) {
        ConstructorOrDestructor(text, lower, kDestructor, i);
      }
    }

    switch (FindTypeDeclaration(lower)) {
      case TypeDeclaration::kClass:
        ClassDeclaration(text, lower, i);
        break;
      case TypeDeclaration::kRecord:
        RecordDeclaration(text, i);
        break;
      case TypeDeclaration::kNone:
        break;
    }
  }

  // "implementation", "type", "initialization" and "finalization"; true when the line was one.
  bool SectionKeyword(std::string_view lower, std::size_t i) {
    if (!inImplementation_) {
      if (lower == "implementation") {
        openClass_.clear();
        inImplementation_ = true;
        const auto data = static_cast<std::int32_t>(i);
        procedures_->SetData(data);
        functions_->SetData(data);
        implementation_->SetData(data);
        return true;
      }
      if (lower == "type") {
        openClass_.clear();
        Add(interface_, std::string(lower), i, kImageInterface);
        return true;
      }
      return false;
    }
    if (lower == "initialization" || lower == "finalization" || lower == "type") {
      openClass_.clear();
      Add(implementation_, std::string(lower), i, kImageImplementation);
      return true;
    }
    return false;
  }

  void Scope(std::string_view lower, std::size_t i) {
    const int image = ScopeImage(lower);
    if (image == 0) return;
    if (settings_.IsOn(ParserOption::CBShowScope)) {
      if (OutlineNode* cls = FindClass(openClass_)) Add(cls, std::string(lower), i, image);
    }
    // The declaration node of the open class is the last one its part received.
    OutlineNode* declaration = Section()->GetLastChild();
    if (declaration && declaration->ImageIndex() == kImageClass) {
      Add(declaration, std::string(lower), i, image);
    }
  }

  // A procedure or function heading. Leaves text as the caption rules cut it and lower as the
  // qualifying class name when there is one, which is what the type declaration check sees.
  void Routine(std::string_view& text, std::string_view& lower, std::string_view prefix,
               std::string_view kind, std::size_t i) {
    const bool isProcedure = kind == kProcedure;
    int image = isProcedure ? kImageProcedure : kImageFunction;
    if (!prefix.empty()) image += kImageClassProcedure - kImageProcedure;
    OutlineNode* entry = isProcedure ? procedures_ : functions_;

    const std::size_t dot = text.find('.');
    const bool qualified = dot != std::string_view::npos;
    if (qualified) lower = QualifyingClass(text, dot, kind);

    if (settings_.IsOn(ParserOption::CBHideClassParameters)) text = CutParameters(text);

    if (!inImplementation_) {
      // In the interface part a qualified heading is no declaration of this unit's own.
      if (qualified) return;
      if (settings_.IsOn(ParserOption::CBHideMethodKind)) text = AfterFirstBlank(text);
      Add(interface_, Concat(prefix, text), i, image);
      return;
    }

    OutlineNode* underEntry = nullptr;
    OutlineNode* underClass = nullptr;
    if (!qualified || settings_.IsOn(ParserOption::CBShowMethodsUnder)) {
      std::string caption = settings_.IsOn(ParserOption::CBHideMethodKind)
                                ? std::string(AfterFirstBlank(text))
                                : Concat(prefix, text);
      underEntry = Add(entry, std::move(caption), i, image);
    }
    if (qualified) {
      if (OutlineNode* cls = FindClass(lower)) {
        std::string caption = settings_.IsOn(ParserOption::CBHideMethodKind)
                                  ? std::string(TextFrom(text, dot + 1))
                                  : Concat(prefix, text);
        underClass = Add(cls, std::move(caption), i, image);
      }
    }
    Collect(underClass ? underClass : underEntry);
  }

  // Constructors and destructors are shown only under their class (or, unqualified, in the
  // interface part); they never go below the Procedures or Functions entry.
  void ConstructorOrDestructor(std::string_view& text, std::string_view& lower,
                               std::string_view kind, std::size_t i) {
    const int image = kind == kConstructor ? kImageConstructor : kImageDestructor;

    const std::size_t dot = text.find('.');
    const bool qualified = dot != std::string_view::npos;
    lower = qualified ? QualifyingClass(text, dot, kind) : std::string_view();

    if (qualified && settings_.IsOn(ParserOption::CBHideMethodKind)) text = TextFrom(text, dot + 1);
    if (settings_.IsOn(ParserOption::CBHideClassParameters)) text = CutParameters(text);

    if (!inImplementation_) {
      if (!qualified) Add(interface_, std::string(text), i, image);
      return;
    }
    if (qualified) {
      if (OutlineNode* cls = FindClass(lower)) Collect(Add(cls, std::string(text), i, image));
    }
  }

  void Collect(OutlineNode* node) {
    if (collect_ && node) collect_->push_back(node);
  }

  void ClassDeclaration(std::string_view text, std::string_view lower, std::size_t i) {
    // Any declaration ends the body being read, even one that is skipped below.
    openClass_.clear();
    const bool oneLiner = lower.find(';') != std::string_view::npos;
    if (oneLiner) {
      // TFoo = class(TBar); adds nothing to its parent; TFoo = class; and TFooClass = class of
      // TFoo; are forwards.
      const bool hasParent = lower.find('(') != std::string_view::npos;
      if (hasParent && settings_.IsOn(ParserOption::CBIgnoreEZInheritance)) return;
      if (!hasParent && settings_.IsOn(ParserOption::CBIgnoreForwards)) return;
    }
    // A blank in the name means this is no declaration ("if x = classic then") or one written
    // after the type keyword, which is not recognised.
    const std::string_view name = TrimBlanks(BeforeEquals(text));
    if (name.find(' ') != std::string_view::npos) return;

    const std::string caption(TrimBlanks(text));
    Add(Section(), caption, i, kImageClass);
    OutlineNode* cls = Add(classes_, caption, i, kImageClass);
    // A later declaration of the same name (the full one after a forward) takes the methods.
    classIndex_.insert_or_assign(std::string(LowerInto(name, key_)), cls);
    if (!oneLiner) openClass_.assign(name);
  }

  void RecordDeclaration(std::string_view text, std::size_t i) {
    openClass_.clear();
    const std::string_view name = TrimBlanks(BeforeEquals(text));
    if (name.find(' ') != std::string_view::npos) return;

    // A record opens no body: its fields are read as ordinary lines.
    const std::string caption(TrimBlanks(text));
    Add(Section(), caption, i, kImageRecord);
    if (settings_.IsOn(ParserOption::CBIncludeRecordsInClassTree)) {
      Add(classes_, caption, i, kImageRecord);
    }
  }

  void Finish() {
    classIndex_.clear();
    if (settings_.IsOn(ParserOption::CBSortTheNodes)) {
      // The Implementation entry keeps the source order, and so does everything deeper than
      // the methods of a class.
      for (OutlineNode* entry : {classes_, interface_, procedures_, functions_}) {
        tree_.SortChildren(entry);
      }
      for (int k = 0; k < classes_->Count(); ++k) {
        if (classes_->Item(k)->HasChildren()) tree_.SortChildren(classes_->Item(k));
      }
    }
    if (classes_->Count() == 1) tree_.Expand(classes_->Item(0));
  }

  LineViews lines_;
  OutlineTree& tree_;
  const ParserSettings& settings_;  // asked at each use: the holder's values are live
  CollectList* collect_;
  UsesClauseReader uses_;

  OutlineNode* classes_;
  OutlineNode* interface_;
  OutlineNode* implementation_;
  OutlineNode* procedures_;
  OutlineNode* functions_;

  bool inImplementation_ = false;
  bool interfaceExpected_ = true;
  std::string openClass_;  // the class whose body is being read; empty when none
  // Class nodes by lower-case name, so that lookups ignore letter case.
  std::map<std::string, OutlineNode*, std::less<>> classIndex_;

  std::string lower_;  // storage of the current line's lower-case copy
  std::string key_;    // lower-case class name of a lookup
};

}  // namespace

void ParseLines(LineViews lines, OutlineNode* parent, OutlineTree& tree,
                const ParserSettings& settings, CollectList* collect) {
  VELTRANE_ASSERT(!parent || &parent->Owner() == &tree, return );
  UnitParser(lines, parent, tree, settings, collect).Run();
}

void ParseLines(const LineList& lines, OutlineNode* parent, OutlineTree& tree,
                const ParserSettings& settings, CollectList* collect) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  ParseLines(LineViews(views), parent, tree, settings, collect);
}

}  // namespace veltrane
