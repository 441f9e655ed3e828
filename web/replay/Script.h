#pragma once
// Action scripts: what a user does to the main window, one action a line, replayed the same way
// by the native driver (through the model, as the desktop's widgets feed it) and by the browser
// test (with real keys and clicks on the page). A line is a flat JSON object:
//
//   {"locale":"de-DE"}               first line only: the user's language (its decimal key)
//   {"focus":"txtPsi"}               a click into the box, then End: the caret at the end
//   {"keys":"12.5"}                  characters typed into the focused box, one key each
//   {"type":"txtPsi","keys":"12"}    focus, then keys
//   {"key":"Tab"}                    one key: Tab, Shift+Tab, Enter, Backspace, Delete, Home, End,
//                                    ArrowLeft, ArrowRight, Shift+Home, Shift+End,
//                                    Shift+ArrowLeft, Shift+ArrowRight, Control+a, Control+z
//   {"paste":"1,5"}                  the text pasted into the focused box (Control+v)
//   {"click":"rbCV"}                 a click on a mode button or a button
//   {"reload":true}                  the window closed and opened again (settings kept)
//   {"expect":"txtF","text":"-0."}   no action: what the box must show now ("text", "readOnly",
//                                    "background", "color"); {"expect":"alert","text":...}: a
//                                    dialog the last action showed. The native driver checks
//                                    them; the browser test holds the page to the driver's dump.
//
// Blank lines and lines starting with '#' are skipped.
#include <map>
#include <string>
#include <vector>

namespace replay {

struct Action {
  std::map<std::string, std::string> fields;  // string values; true/false as "true"/"false"
  int line = 0;
  bool Has(const std::string& name) const { return fields.count(name) != 0; }
  const std::string& Get(const std::string& name) const;
};

// Reads a script; throws std::runtime_error naming the line of a malformed action.
std::vector<Action> ParseScript(const std::string& text);

// A JSON string literal with its quotes, escaped, in valid UTF-8.
std::string JsonString(const std::string& text);

}  // namespace replay
