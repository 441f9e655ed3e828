#pragma once
// The application's error box: what the user sees when an error escapes an event handler.
#include <QString>
#include <functional>
#include <string>

namespace platform::qt {

// The caption of the error box. QtApplicationService::SetTitle keeps it.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// The message as the box shows it: a full stop is appended when the last character sorts after
// "." (so "Error" gets one, "Done." and "(see above)" do not); an empty message stays empty.
QString ErrorBoxText(const std::string& message);

// A modal box with the critical icon, the title as caption, the message and one "OK" button.
void ShowErrorBox(const QString& title, const std::string& message);

// Runs the action; an exception that escapes it is shown in the error box and swallowed, so the
// program goes on. Every model event fired from a widget runs through here, because an
// exception must never unwind through Qt's event dispatch. False when an error was shown.
bool RunGuarded(const std::function<void()>& action);

}  // namespace platform::qt
