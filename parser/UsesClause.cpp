#include "parser/UsesClause.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "parser/OutlineImages.h"
#include "parser/Placeholder.h"
#include "platform/AsciiText.h"
#include "platform/CommaText.h"

namespace veltrane {

namespace {

// A trimmed clause begins with "uses"; that and the one character after it are not read.
constexpr std::size_t kKeywordAndOneMore = 5;

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void AddUsedUnit(OutlineNode* uses, std::string caption, OutlineTree& tree) {
  OutlineNode* unit = tree.AddChild(uses, std::move(caption), kUsedUnitData);
  unit->SetImageIndex(kImageUnit);
  AddPlaceholder(tree, unit);  // filled with the unit's outline on expansion
}

// Lines first..last, each preceded by a carriage return, cut before the first ";".
std::string GatherClause(LineViews lines, std::size_t first, std::size_t last) {
  std::string clause;
  for (std::size_t j = first; j <= last; ++j) {
    clause += '\r';
    clause += lines[j];
  }
  if (const auto semicolon = clause.find(';'); semicolon != std::string::npos) {
    clause.resize(semicolon);
  }
  return clause;
}

// The state of a comment scan, in which each character is judged together with the next one.
struct CommentFlags {
  bool line = false;
  bool brace = false;
  bool paren = false;
  bool Open() const { return line || brace || paren; }
};

// Judges c, followed by d; copy tells whether c is kept. Returns 2 when the ")" of a closing
// "*)" belongs to c, else 1: how far the scan moves on.
std::size_t JudgePair(CommentFlags& f, char c, char d, bool& copy) {
  copy = false;
  switch (c) {
    case '\r':
      f.line = false;
      break;
    case '(':
      if (!f.line && d == '*') f.paren = true;
      break;
    case '*':
      if (f.paren && d == ')') {
        f.paren = false;
        return 2;
      }
      break;
    case '/':
      if (!f.paren && !f.brace && d == '/') f.line = true;
      break;
    case '{':
      if (!f.line) f.brace = true;
      break;
    case '}':
      f.brace = false;
      break;
    default:
      copy = !f.Open();
      break;
  }
  return 1;
}

}  // namespace

std::size_t LastLineOfClause(LineViews lines, std::size_t i) {
  std::size_t j = i;
  while (j + 1 < lines.size() && lines[j].find(';') == std::string_view::npos) ++j;
  return j;
}

// Clauses that never reach a ";" before the next clause opens all end on the same line, so the
// text of each is the tail of the text of the one before. Reading each on its own would go over
// the rest of the text once per clause. Instead each clause is scanned only until it reaches a
// line break in the same scan state (comment flags, place in the item splitting, place in the
// unit walk) as a clause scanned before it: from there on both see the same characters, so its
// units are that clause's units from there on. The scan does in one pass what StripComments,
// ReadCommaText and the unit walk of a single clause do one after another.
class SharedClauseText final {
 public:
  // The clauses opening on lines first..last, which all end on line last.
  SharedClauseText(LineViews lines, std::size_t first, std::size_t last) : first_(first) {
    for (std::size_t j = first; j <= last; ++j) {
      starts_.push_back(text_.size());
      text_ += '\r';
      text_ += lines[j];
    }
    // As each clause is cut and trimmed: its trimmed end is the same for all of them.
    end_ = std::min(text_.find(';'), text_.size());
    while (end_ > 0 && IsBlankOrControl(text_[end_ - 1])) --end_;
  }

  void AddUnits(std::size_t i, OutlineNode* uses, OutlineTree& tree) {
    std::size_t p = starts_[i - first_];
    while (p < end_ && IsBlankOrControl(text_[p])) ++p;
    for (std::int32_t u = ScanFrom(p + kKeywordAndOneMore); u >= 0;
         u = units_[static_cast<std::size_t>(u)].next) {
      AddUsedUnit(uses, units_[static_cast<std::size_t>(u)].caption, tree);
    }
  }

 private:
  // Where the item splitting stands: before the first item, in an item without or with quotes
  // (just after a quote inside quotes), after an item, after its comma, or at a NUL, which ends
  // the text for the splitting.
  enum class Split : std::uint8_t { kLead, kPlain, kQuoted, kQuote, kAfter, kAfterComma, kDone };
  // What the item read so far is to the unit walk: empty, "i" or "in" in any letter case, another
  // text beginning with a letter, or one that does not.
  enum class Item : std::uint8_t { kEmpty, kI, kIn, kName, kOther };
  // Where the unit walk stands: after a unit the next item may be "in", which is skipped with
  // the file name after it.
  enum class Walk : std::uint8_t { kNormal, kAfterUnit, kSkipOne };

  struct Scan {
    CommentFlags comments;
    Split split = Split::kLead;
    Item item = Item::kEmpty;
    Walk walk = Walk::kNormal;
    std::int32_t itemSerial = -1;  // of the item being read, unique in this text
    std::string caption;           // its text so far
  };

  // A unit found by a scan; next is the following unit of the same clause, -1 after the last.
  struct Unit {
    std::string caption;
    std::int32_t next;
    std::int32_t itemSerial;
  };

  // A finished scan: its own units [begin, end), then the units from tail on.
  struct Span {
    std::int32_t begin;
    std::int32_t end;
    std::int32_t tail;
  };

  // What a scan knew at a line break: the unit it would find next, and the item it was reading.
  struct Mark {
    std::int32_t span;
    std::int32_t nextUnit;
    std::int32_t itemSerial;
    std::size_t captionSize;
  };

  // Marks are left at carriage returns, which end a line comment: that flag does not count.
  static std::uint64_t Key(std::size_t p, const Scan& s) {
    const unsigned state = (s.comments.brace ? 1u : 0u) | (s.comments.paren ? 2u : 0u) |
                           static_cast<unsigned>(s.split) << 2 |
                           static_cast<unsigned>(s.item) << 5 | static_cast<unsigned>(s.walk) << 8;
    return static_cast<std::uint64_t>(p) << 10 | state;
  }

  std::int32_t UnitCount() const { return static_cast<std::int32_t>(units_.size()); }

  // The first unit of the clause whose text after the keyword starts at p, or -1.
  std::int32_t ScanFrom(std::size_t p) {
    const auto self = static_cast<std::int32_t>(spans_.size());
    const std::int32_t begin = UnitCount();
    Scan s;
    std::int32_t tail = -1;
    bool joined = false;
    while (p < end_ && s.split != Split::kDone) {
      const char c = text_[p];
      if (c == '\r') {
        const auto [mark, fresh] =
            marks_.try_emplace(Key(p, s), Mark{self, UnitCount(), s.itemSerial, s.caption.size()});
        if (!fresh) {
          tail = Join(s, mark->second);
          joined = true;
          break;
        }
      }
      if (p + 1 < end_) {
        bool copy = false;
        p += JudgePair(s.comments, c, text_[p + 1], copy);
        if (copy) Feed(s, c);
      } else {
        // The last character is copied unless a comment is open, whatever it is.
        if (!s.comments.Open()) Feed(s, c);
        ++p;
      }
    }
    if (!joined) EndOfText(s);
    const std::int32_t end = UnitCount();
    if (end > begin) units_.back().next = tail;
    spans_.push_back({begin, end, tail});
    return end > begin ? begin : tail;
  }

  // From the mark on, s finds what the scan that left it found.
  std::int32_t Join(Scan& s, const Mark& mark) {
    const Span& owner = spans_[static_cast<std::size_t>(mark.span)];
    const std::int32_t next = mark.nextUnit < owner.end ? mark.nextUnit : owner.tail;
    if (next < 0) return next;
    const Unit& unit = units_[static_cast<std::size_t>(next)];
    // The item being read became a unit there, so it does here, with this scan's beginning.
    if (unit.itemSerial != mark.itemSerial) return next;
    std::string caption = std::move(s.caption);
    caption.append(unit.caption, mark.captionSize);
    const std::int32_t after = unit.next;
    units_.push_back({std::move(caption), UnitCount() + 1, s.itemSerial});
    return after;
  }

  // One character of the text without comments, as ReadCommaText reads it.
  void Feed(Scan& s, char c) {
    if (c == '\0') {
      EndOfText(s);
      s.split = Split::kDone;
      return;
    }
    switch (s.split) {
      case Split::kLead:
      case Split::kAfterComma:
        if (!IsBlankOrControl(c)) Begin(s, c);
        break;
      case Split::kAfter:
        if (c == ',') {
          s.split = Split::kAfterComma;
        } else if (!IsBlankOrControl(c)) {
          Begin(s, c);
        }
        break;
      case Split::kPlain:
        if (IsBlankOrControl(c) || c == ',') {
          EndItem(s);
          s.split = c == ',' ? Split::kAfterComma : Split::kAfter;
        } else {
          Append(s, c);
        }
        break;
      case Split::kQuoted:
        if (c == '"') {
          s.split = Split::kQuote;
        } else {
          Append(s, c);
        }
        break;
      case Split::kQuote:
        if (c == '"') {  // a doubled quote stands for one
          Append(s, c);
          s.split = Split::kQuoted;
        } else {  // the quote closed the item
          EndItem(s);
          s.split = Split::kAfter;
          Feed(s, c);
        }
        break;
      case Split::kDone:
        break;
    }
  }

  void Begin(Scan& s, char c) {
    s.itemSerial = serial_++;
    if (c == '"') {
      s.split = Split::kQuoted;
    } else if (c == ',') {  // an empty item
      EndItem(s);
      s.split = Split::kAfterComma;
    } else {
      s.split = Split::kPlain;
      Append(s, c);
    }
  }

  static void Append(Scan& s, char c) {
    s.caption += c;
    switch (s.item) {
      case Item::kEmpty:
        s.item = !IsAsciiLetter(c) ? Item::kOther : (c == 'i' || c == 'I') ? Item::kI : Item::kName;
        break;
      case Item::kI:
        s.item = c == 'n' || c == 'N' ? Item::kIn : Item::kName;
        break;
      case Item::kIn:
        s.item = Item::kName;
        break;
      case Item::kName:
      case Item::kOther:
        break;
    }
  }

  void EndOfText(Scan& s) {
    if (s.split == Split::kPlain || s.split == Split::kQuoted || s.split == Split::kQuote) {
      EndItem(s);
    }
  }

  // The walk of ReadUsesClause over one item: empty items and items that do not begin with a
  // letter are passed over; after a unit, "in" and the item after it are skipped.
  void EndItem(Scan& s) {
    bool unit = false;
    switch (s.walk) {
      case Walk::kSkipOne:
        s.walk = Walk::kNormal;
        break;
      case Walk::kAfterUnit:
        if (s.item == Item::kIn) {
          s.walk = Walk::kSkipOne;
          break;
        }
        [[fallthrough]];
      case Walk::kNormal:
        unit = s.item == Item::kI || s.item == Item::kIn || s.item == Item::kName;
        s.walk = unit ? Walk::kAfterUnit : Walk::kNormal;
        break;
    }
    if (unit) units_.push_back({std::move(s.caption), UnitCount() + 1, s.itemSerial});
    s.caption.clear();
    s.item = Item::kEmpty;
    s.itemSerial = -1;
  }

  std::size_t first_;
  std::string text_;
  std::vector<std::size_t> starts_;  // of each line's carriage return in text_
  std::size_t end_ = 0;              // the trimmed end of every clause
  std::vector<Unit> units_;
  std::vector<Span> spans_;
  std::unordered_map<std::uint64_t, Mark> marks_;
  std::int32_t serial_ = 0;
};

std::string StripComments(std::string_view text) {
  std::string out;
  const std::size_t n = text.size();
  if (n == 0) return out;
  out.reserve(n);
  CommentFlags flags;
  std::size_t p = 0;
  while (p + 1 < n) {
    bool copy = false;
    const std::size_t step = JudgePair(flags, text[p], text[p + 1], copy);
    if (copy) out += text[p];
    p += step;
  }
  // When a closing "*)" consumed the last character, nothing is left to copy.
  if (p == n - 1 && !flags.Open()) out += text[p];
  return out;
}

UsesClauseReader::UsesClauseReader(LineViews lines) : lines_(lines) {}

UsesClauseReader::~UsesClauseReader() = default;

void UsesClauseReader::Read(std::size_t i, bool implementation, OutlineNode* interfaceEntry,
                            OutlineNode* implementationEntry, OutlineTree& tree) {
  OutlineNode* uses = tree.AddChild(implementation ? implementationEntry : interfaceEntry, "uses",
                                    static_cast<std::int32_t>(i));
  uses->SetImageIndex(implementation ? kImageImplementation : kImageInterface);

  if (groupClauses_ == 0 || i > groupLast_) {
    groupLast_ = LastLineOfClause(lines_, i);
    groupClauses_ = 0;
    shared_.reset();
  }
  // The first clause of a group is read on its own; the later ones share what they overlap.
  if (++groupClauses_ > 1) {
    if (!shared_) shared_ = std::make_unique<SharedClauseText>(lines_, i, groupLast_);
    shared_->AddUnits(i, uses, tree);
    return;
  }

  const std::string clause = GatherClause(lines_, i, groupLast_);
  const std::string text = StripComments(TextFrom(TrimBlanks(clause), kKeywordAndOneMore));
  const std::vector<std::string> items = ReadCommaText(text);

  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::string& item = items[k];
    if (item.empty() || !IsAsciiLetter(item[0])) continue;
    AddUsedUnit(uses, item, tree);
    // A program's "Unit1 in 'Unit1.pas'" names the unit once; its file name is not a unit.
    if (k + 1 < items.size() && SameText(items[k + 1], "in")) k += 2;
  }
}

}  // namespace veltrane
