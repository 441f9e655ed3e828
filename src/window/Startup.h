#pragma once
// What runs while the main window is created and destroyed.
#include <functional>

#include "platform/model/Services.h"
#include "window/Corvane.h"

namespace window {

inline constexpr const char* kApplicationTitle = "Brevanto - Air & Gas valve sizing calculator";
// The window's caption starts with a blank; the application title does not.
inline constexpr const char* kMainCaption = " Brevanto - Air & Gas valve sizing calculator";

// The creation sequence of the main window: Silent on; the application title and the window
// caption; the About and Contact menus; the frames made live; the login name into UserName
// ("default" when empty); Decimals 2; the settings loaded; one silent Calculate; Silent off.
// A failing step ends the sequence there and its failure propagates to the caller's error box;
// Silent is cleared however the sequence ends, so the window is never left mute.
void FormCreate(TfrmCorvane& frm, platform::LoginNameService& login,
                const std::function<void()>& loadSettings);

// The destruction of the main window saves the settings and does nothing else.
void FormDestroy(const std::function<void()>& saveSettings);

}  // namespace window
