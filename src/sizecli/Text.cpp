#include "sizecli/Text.h"

namespace sizecli {

void AppendCsvCell(std::string& out, std::string_view cell) {
  // A batch writes the same message (the choked-flow caution) on many rows: the last cell that
  // needed quoting or changes is kept with its written form.
  thread_local std::string lastCell, lastWritten;
  if (!cell.empty() && cell.size() == lastCell.size() && cell == lastCell) {
    out.append(lastWritten);
    return;
  }
  bool quote = false, plain = true;
  for (char c : cell) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 || c == '\r' || c == '\n') plain = false;
    if (c == ',' || c == '"') quote = true;
  }
  if (plain && !quote) {
    out.append(cell);
    return;
  }
  const size_t start = out.size();
  std::string text;
  AppendValidUtf8(text, cell);
  if (quote) out.push_back('"');
  bool lineBreak = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      lineBreak = true;
      continue;
    }
    if (lineBreak) out.push_back(' ');
    lineBreak = false;
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  if (quote) out.push_back('"');
  lastCell.assign(cell);
  lastWritten.assign(out, start, std::string::npos);
}

}  // namespace sizecli
