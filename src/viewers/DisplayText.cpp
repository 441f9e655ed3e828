/*
 * Turns a line table into display lines, joined text and heading ranges, then puts them into a
 * rich-text box. JoinLines and HeadingRanges walk the same list and must count the same line
 * break, or the colours drift off the headings.
 */
#include "viewers/DisplayText.h"

#include <cstring>

namespace viewers {

bool IsHeading(const std::string& line) {
  return !line.empty() && line.front() != ' ';
}

std::vector<std::string> DisplayLines(const LineTable& table) {
  std::vector<std::string> lines;
  for (const std::string& entry : table) {
    // Tested before front(), which needs a non-empty string.
    if (entry.empty()) continue;
    lines.push_back(entry.front() == kSpacerMark ? std::string() : entry);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += kLineBreak;
  }
  return text;
}

std::vector<TextRange> HeadingRanges(const std::vector<std::string>& lines) {
  const int breakLength = static_cast<int>(std::strlen(kLineBreak));
  std::vector<TextRange> headings;
  int position = 0;
  for (const std::string& line : lines) {
    const int length = static_cast<int>(line.size());
    if (IsHeading(line)) headings.push_back({position, length});
    // Example: "SCFM" gives {0, 4}, its 40-character body line starts at 6, the spacer at 48, and
    // "M3Min" gives {50, 5}.
    position += length + breakLength;
  }
  return headings;
}

DisplayText BuildDisplayText(const LineTable& table) {
  DisplayText display;
  display.lines = DisplayLines(table);
  display.text = JoinLines(display.lines);
  display.headings = HeadingRanges(display.lines);
  return display;
}

void ShowLineTable(platform::RichEdit& box, int windowFontPixels, void (*fillLines)(),
                   const LineTable& table, platform::Color headingColor,
                   std::optional<int> headingGrowth) {
  box.Clear();
  box.SetDefHeight(-windowFontPixels);
  box.AssignDefToSelection();
  // Must fill the same object that `table` refers to, and before BuildDisplayText reads it.
  fillLines();
  // The display line list lives in `display` and is freed with it, also when an error passes.
  const DisplayText display = BuildDisplayText(table);
  box.SetText(display.text);
  for (const TextRange& heading : display.headings) {
    box.SetSelStart(heading.start);
    box.SetSelLength(heading.length);
    box.SetSelColor(headingColor);
    // The height is read after the selection is set, so the growth adds to this heading's own
    // height.
    if (headingGrowth) box.SetSelHeight(box.SelHeight() + *headingGrowth);
  }
  box.SetSelLength(0);
}

}  // namespace viewers
