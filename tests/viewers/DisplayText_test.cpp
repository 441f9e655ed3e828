#include "viewers/DisplayText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using viewers::BuildDisplayText;
using viewers::DisplayText;
using viewers::LineTable;
using viewers::TextRange;

namespace {

LineTable MakeTable(const std::vector<std::pair<int, std::string>>& entries) {
  LineTable table;
  for (const auto& [index, text] : entries) table[static_cast<size_t>(index)] = text;
  return table;
}

TEST(DisplayText, SpacersEmptyTheWholeLineAndUnassignedEntriesLeaveNoLine) {
  // Entries at both ends of the table, gaps between them, "^" alone and "^" with more text.
  const DisplayText display = BuildDisplayText(
      MakeTable({{0, "Head"}, {3, "  body"}, {7, "^"}, {8, "^xyz"}, {400, "Last"}}));

  EXPECT_EQ(display.lines, (std::vector<std::string>{"Head", "  body", "", "", "Last"}));
  // Every line is followed by CR LF, the last one included.
  EXPECT_EQ(display.text, "Head\r\n  body\r\n\r\n\r\nLast\r\n");
  // "Last" starts after 4+2, 6+2, 0+2 and 0+2 characters.
  EXPECT_EQ(display.headings, (std::vector<TextRange>{{0, 4}, {18, 4}}));
}

TEST(DisplayText, OnlyANonEmptyLineWithoutALeadingBlankIsAHeading) {
  const DisplayText display = BuildDisplayText(
      MakeTable({{5, "   "}, {10, " x"}, {15, "^"}, {20, "Pressure (gauge)"}, {25, "  body"}}));

  EXPECT_EQ(display.lines,
            (std::vector<std::string>{"   ", " x", "", "Pressure (gauge)", "  body"}));
  // Only "Pressure (gauge)": 3+2 + 2+2 + 0+2 = 11 characters in front of it.
  EXPECT_EQ(display.headings, (std::vector<TextRange>{{11, 16}}));
}

TEST(DisplayText, RunningPositionAddsTwoForEveryLineBreak) {
  // Headings after runs of empty and body lines, to show that each line adds its length plus 2.
  const DisplayText display = BuildDisplayText(
      MakeTable({{0, "A"}, {1, "^"}, {2, "^"}, {3, "BB"}, {4, "  ccc"}, {5, "DDDD"}, {6, "E"}}));

  EXPECT_EQ(display.headings, (std::vector<TextRange>{{0, 1}, {7, 2}, {18, 4}, {24, 1}}));
  for (const TextRange& h : display.headings) {
    const std::string part =
        display.text.substr(static_cast<size_t>(h.start), static_cast<size_t>(h.length) + 2);
    EXPECT_EQ(part.substr(part.size() - 2), "\r\n") << "heading at " << h.start;
  }
}

TEST(DisplayText, AnEmptyTableGivesNoText) {
  const DisplayText display = BuildDisplayText(LineTable{});
  EXPECT_TRUE(display.lines.empty());
  EXPECT_EQ(display.text, "");
  EXPECT_TRUE(display.headings.empty());
}

}  // namespace
