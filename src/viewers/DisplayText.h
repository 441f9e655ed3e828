#pragma once
// The viewers' line tables and how a table turns into the text a viewer shows.
//
//   LineTable        401 entries, indices 0..400; an empty entry shows no line at all, and an
//                    entry that begins with '^' shows as one empty line.
//   BuildDisplayText the display line list, the joined text (CR LF after every line, the last
//                    one included) and the ranges of the headings in that text.
//
// A heading is a displayed line that is not empty and does not begin with a blank; body lines
// are stored with two leading blanks so they are never taken for headings.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/model/RichEdit.h"

namespace viewers {

inline constexpr int kLineCount = 401;
using LineTable = std::array<std::string, kLineCount>;

inline constexpr char kSpacerMark = '^';
inline constexpr const char* kLineBreak = "\r\n";  // counts as two characters in a position

// A range of characters in the joined text; positions count from 0.
struct TextRange {
  int start = 0;
  int length = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

struct DisplayText {
  std::vector<std::string> lines;   // in table order, spacers already emptied
  std::string text;                 // every line followed by CR LF
  std::vector<TextRange> headings;  // in display order
};

bool IsHeading(const std::string& line);
// The display line list: ascending index, empty entries skipped, '^' entries emptied.
std::vector<std::string> DisplayLines(const LineTable& table);
std::string JoinLines(const std::vector<std::string>& lines);
// Each heading's range, with a running position that grows by a line's length plus 2.
std::vector<TextRange> HeadingRanges(const std::vector<std::string>& lines);
DisplayText BuildDisplayText(const LineTable& table);

// Steps 2 to 9 of a viewer's show, shared by both viewers: empties the box, gives its default
// attributes the window font's height (a negative height is the character height in pixels)
// and copies them to the selection attributes, fills the table, sets the joined text, colours
// each heading (and grows its height by headingGrowth, when given), and leaves a caret at the
// start of the last heading with nothing selected.
void ShowLineTable(platform::RichEdit& box, int windowFontPixels, void (*fillLines)(),
                   const LineTable& table, platform::Color headingColor,
                   std::optional<int> headingGrowth);

}  // namespace viewers
