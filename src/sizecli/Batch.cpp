/*
 * Sizes the cases of a CSV file record by record and turns the outcomes into an exit status.
 * RunBatch settles the delimiter, reads the first record into a Header and hands the later ones to
 * RowSizer, which fills a CaseText by the header's column map, calls SizeCase and passes the
 * outcome to RowWriter. A fault in the header ends the run with 2 before a writer exists, while a
 * fault in a row becomes an Invalid output row and the run goes on. The sizer keeps references to
 * the header, the options and the writer, so these must outlive it.
 */
#include "sizecli/Batch.h"

#include <fstream>
#include <utility>
#include <variant>
#include <vector>

#include "sizecli/Csv.h"
#include "sizecli/Inputs.h"
#include "sizecli/RowWriter.h"

namespace sizecli {
namespace {

constexpr const char* kProgram = "brevanto-size";

// What the header row settles for the whole batch. Cell indexes count from 0, and a unit written
// beside a name becomes that input's default unit.
struct Header {
  std::vector<std::pair<const Input*, size_t>> inputs;  // and the cell each is in
  std::optional<size_t> mode, tag;
  DefaultUnits units;
  size_t cells = 0;
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Every row's mode cell: a cell without blanks at its ends is answered here.
inline std::string_view Trim(std::string_view s) {
  return s.empty() || (!IsBlank(s.front()) && !IsBlank(s.back())) ? s : TrimBlanks(s);
}

// "flow [lpm]" or "flow (lpm)": the name and the unit.
std::pair<std::string_view, std::string_view> NameAndUnit(std::string_view cell) {
  // Outer blanks go first, so the closing bracket can be tested as the last character. For "flow
  // [lpm]" the cell has 10 characters and a is 5, so the unit is the 10 - 5 - 2 = 3 characters
  // from index 6. Without a closing bracket at the end the whole cell is the name.
  cell = Trim(cell);
  for (auto [open, close] : {std::pair{'[', ']'}, std::pair{'(', ')'}}) {
    const size_t a = cell.find(open);
    if (a != std::string_view::npos && cell.back() == close)
      return {Trim(cell.substr(0, a)), Trim(cell.substr(a + 1, cell.size() - a - 2))};
  }
  return {cell, {}};
}

// A column of the header into h; "" when it is sound, else why not.
std::string ReadColumn(std::string_view cell, size_t index, Header& h) {
  const auto [name, unit] = NameAndUnit(cell);
  std::optional<size_t>* plain = standards::EqualsIgnoringCase(name, "mode")  ? &h.mode
                                 : standards::EqualsIgnoringCase(name, "tag") ? &h.tag
                                                                              : nullptr;
  const Input* input = FindInput(name);
  if (!plain && !input)
    return "unknown column '" + std::string(name) + "' (columns: mode, tag, " + InputList() + ")";
  bool twice = plain ? plain->has_value() : false;
  // Inputs are compared by the entry FindInput returns, not by their text, so two spellings that
  // resolve to one input count as a repeat.
  for (const auto& [known, at] : h.inputs) twice = twice || known == input;
  if (twice) return "column '" + std::string(name) + "' appears twice";
  if (plain) {
    *plain = index;
  } else {
    h.inputs.emplace_back(input, index);
  }
  if (unit.empty()) return {};
  if (!input || !input->quantity) return "column '" + std::string(name) + "' takes no unit";
  const std::optional<Unit> u = FindUnit(*input->quantity, unit);
  if (!u)
    return "unknown unit '" + std::string(unit) + "' for " + input->name +
           " (units: " + UnitList(*input->quantity) + ")";
  h.units.*input->unit = *u;
  return {};
}

std::variant<Header, std::string> ReadHeader(const CsvReader& csv) {
  if (!csv.Error().empty()) return "line " + std::to_string(csv.Line()) + ", " + csv.Error();
  Header h;
  h.cells = csv.CellCount();
  for (size_t i = 0; i < csv.CellCount(); ++i) {
    const std::string why = ReadColumn(csv.Cell(i), i, h);
    if (!why.empty())
      return "line " + std::to_string(csv.Line()) + ", column " + std::to_string(i + 1) + ": " +
             why;
  }
  return h;
}

bool Failed(const CaseOutcome& r) {
  return r.status != Status::Ok && r.status != Status::Caution;
}

// One row of the batch through the sizer into the writer; true when it has no result.
class RowSizer {
 public:
  RowSizer(const Header& h, const BatchOptions& o, RowWriter& w, bool decimalComma)
      : h_(h), o_(o), w_(w), decimalComma_(decimalComma), scratch_(h.inputs.size()) {}

  bool Size(const CsvReader& csv) {
    line_ = csv.Line();
    if (!csv.Error().empty()) return Bad(csv.Error(), {}, {});
    // The column named is the first one missing or in excess: with 5 header cells, a row of 3
    // gives column 4 and a row of 7 gives column 6. The check also keeps the cell indexes taken
    // from the header within the row.
    if (csv.CellCount() != h_.cells)
      return Bad("column " + std::to_string(std::min(csv.CellCount(), h_.cells) + 1) + ": " +
                     std::to_string(csv.CellCount()) + " cells, the header has " +
                     std::to_string(h_.cells),
                 {}, {});
    const std::string_view tag = h_.tag ? csv.CellView(*h_.tag) : "";
    CaseText t;
    const std::string_view mode = h_.mode ? Trim(csv.CellView(*h_.mode)) : "";
    // A cell of blanks is empty after Trim and falls back to the mode from the options; a word
    // that is not a mode is refused even when that fallback exists.
    if (!mode.empty()) {
      const std::optional<engine::CalcType> m = ParseMode(mode);
      if (!m)
        return Bad(
            "column 'mode': unknown mode '" + std::string(mode) + "' (modes: flow, cv, drop)", tag,
            {});
      t.mode = *m;
    } else if (o_.mode) {
      t.mode = *o_.mode;
    } else {
      return Bad("column 'mode': the mode is empty (modes: flow, cv, drop)", tag, {});
    }
    for (size_t k = 0; k < h_.inputs.size(); ++k) {
      const auto& [input, at] = h_.inputs[k];
      t.*input->text = Number(input, csv.CellView(at), k);
    }
    SizeCase(t, h_.units, o_.method, r_, o_.resultUnits);
    if (r_.status == Status::Invalid)
      r_.message = "line " + std::to_string(line_) + ", column '" + r_.input + "': " + r_.message;
    w_.Row(line_, tag, t.mode, r_, &t);
    return Failed(r_);
  }

 private:
  // With ';' as the delimiter a number cell may carry a decimal comma: read as a point.
  std::string_view Number(const Input* input, std::string_view cell, size_t k) {
    // "1,5" becomes "1.5". The gas and style cells keep their commas, and a cell without a comma
    // is returned without a copy.
    if (!decimalComma_ || input->text == &CaseText::gas || input->text == &CaseText::style ||
        cell.find(',') == std::string_view::npos)
      return cell;
    scratch_[k] = cell;
    for (char& c : scratch_[k])
      if (c == ',') c = '.';
    return scratch_[k];
  }

  bool Bad(std::string message, std::string_view tag, std::optional<engine::CalcType> mode) {
    // r_ is reused from row to row, so it is reset first; otherwise a refused row could carry
    // values of the row before.
    r_.Reset();
    r_.status = Status::Invalid;
    r_.message = "line " + std::to_string(line_) + ", " + message;
    w_.Row(line_, tag, mode, r_);
    return true;
  }

  const Header& h_;
  const BatchOptions& o_;
  RowWriter& w_;
  bool decimalComma_;
  // One text per input column, sized once: a row's views into it stay valid while the row is
  // sized (growing the vector would move the texts under the views already taken).
  std::vector<std::string> scratch_;
  CaseOutcome r_;
  long line_ = 0;
};

int Refuse(std::ostream& err, const BatchOptions& o, const std::string& why) {
  err << kProgram << ": " << o.file << ": " << why << "\n";
  return 2;
}

}  // namespace

int RunBatch(const BatchOptions& o, std::istream& stdinStream, std::ostream& out,
             std::ostream& err) {
  std::ifstream file;
  if (o.file != "-") {
    file.open(o.file, std::ios::binary);
    if (!file) {
      err << kProgram << ": cannot open '" << o.file << "'\n";
      return 2;
    }
  }
  CsvReader csv(o.file == "-" ? stdinStream : file);
  // The guess looks at the buffered header line without consuming it, so it has to come before the
  // first Next. It gives ';' only when the line has semicolons and no commas outside quotes.
  csv.SetDelimiter(o.delimiter ? o.delimiter : csv.GuessDelimiter());
  if (!csv.Next()) return Refuse(err, o, "no header row");
  std::variant<Header, std::string> header = ReadHeader(csv);
  if (const std::string* why = std::get_if<std::string>(&header)) return Refuse(err, o, *why);
  const Header& h = std::get<Header>(header);
  if (!h.mode && !o.mode)
    return Refuse(err, o,
                  "the header has no mode column; add one or give MODE on the command line");
  bool flowUnit = false;
  for (const auto& [input, at] : h.inputs)
    flowUnit = flowUnit || input->text == &CaseText::flowUnit;
  RowWriter writer(out, o.method, o.json ? Format::JsonLines : Format::Csv,
                   {.echo = o.echo, .asBasis = flowUnit});
  RowSizer sizer(h, o, writer, csv.Delimiter() == ';');
  // Size stands on the left of || so that a row is still sized after an earlier one failed.
  bool anyFailed = false;
  while (out && csv.Next()) anyFailed = sizer.Size(csv) || anyFailed;  // a failed output ends it
  writer.Flush();
  return anyFailed ? 1 : 0;
}

}  // namespace sizecli
