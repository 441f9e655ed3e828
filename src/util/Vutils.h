#pragma once
// Small text and shell helpers shared by the window, the engine's formatting and the settings:
// joining typed values into text, emptiness, replacing text, reading the displayed text of a
// control, the login name and handing web and mail addresses to the desktop. Nothing here keeps
// state, and every result is a new text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/model/Component.h"
#include "platform/model/Services.h"
#include "util/TaggedValue.h"

namespace util {

// The pieces of the values in order. The separator goes between two pieces when the flag is set,
// or else only after a non-empty piece: {"a", "", "b"} with "," gives "a,b" (flag clear) or
// "a,,b" (flag set), and {"a", ""} gives "a," either way.
std::string JoinValues(const std::vector<TaggedValue>& values, std::string_view separator,
                       bool alwaysSeparate);

// Appends each value's piece to the target, with the separator in front of it whenever the target
// is not empty at that moment (so also before the first piece when the target started non-empty).
void AppendValues(std::string& target, const std::vector<TaggedValue>& values,
                  std::string_view separator);

// True exactly when the text has no characters; a blank is a character.
bool IsEmptyText(std::string_view text);

// Replaces the first occurrence of `searched` over and over, each time looking again from the
// start, so that an occurrence formed by a replacement and its surroundings is replaced too:
// "a&&&&b" with "&&" by "&" gives "a&b". Returns the text unchanged when the text or the
// searched text is empty, or when the replacement contains the searched text (which would never
// end).
std::string ReplaceAllText(std::string_view text, std::string_view searched,
                           std::string_view replacement);

// Collapses every run of two or more ampersands into one; a single "&" stays.
std::string UnescapeAmpersands(std::string_view text);

// The text a control shows, by its kind: captions (labels, buttons, panels, check boxes, radio
// buttons, group boxes, radio groups) with doubled ampersands collapsed, a form's caption and an
// edit box's text as they are. For a memo, `index` picks a line (-2: the whole text); for list
// boxes and check list boxes an item; for a combo box an item, or its text when negative; a
// string grid gives its current cell. A number beyond the end of a list, and any other kind of
// control, give an empty text.
std::string GetControlText(const platform::Component& control, std::int32_t index);

// The login name of the user running the program; empty when the system cannot tell.
std::string GetLoginName(platform::LoginNameService& service);

// Hands "http:\\" followed by the address to the desktop's open verb. True when the desktop
// accepted the request.
bool OpenWebAddress(platform::ShellService& shell, std::string_view address);

// Hands "mailto:" followed by the address to the desktop's open verb. True when the desktop
// accepted the request.
bool OpenMailAddress(platform::ShellService& shell, std::string_view address);

}  // namespace util
