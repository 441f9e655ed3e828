#pragma once
// How model values look in Qt: colours, fonts, texts, and the program's pictures.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <string>
#include <thread>

#include "platform/model/Color.h"
#include "platform/model/Font.h"

namespace platform::qt {

// Stored as uncompressed bitmaps: nothing to inflate at start-up.
inline constexpr const char* kLogoResource = ":/brevanto/logo.bmp";  // 125 x 128, 24 bits
inline constexpr const char* kIconResource = ":/brevanto/icon.bmp";  // 32 x 32, 256 colours

// A model colour as Qt draws it. System colours come from the light palette our windows use
// whatever the desktop's (LightPalette): window text from WindowText, the window background
// from Base, the button face from Button. The warning red is drawn darker, for contrast.
QColor ToQColor(Color color);

// The font in pixels and without kerning, so captions measure as the layout expects
// ("To Learn more about us:" is 143 pixels wide in Tahoma 13). A family the desktop lacks is
// asked for by the name of its stand-in (see LoadFallbackFonts).
QFont ToQFont(const Font& font);

// Captions, titles and messages are UTF-8. The texts of edit and rich-text boxes hold one byte
// per character, because the model counts caret positions in bytes.
inline QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}
inline QString FromBytes(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToBytes(const QString& text) {
  return text.toLatin1().toStdString();
}

// Makes Tahoma and Arial available where the desktop lacks them: Tahoma from the Wine font
// folder when its files are there (fontconfig does not index them; FontConfigurationPreload
// registers them off the main thread, else this does), Arial as Liberation Sans (ToQFont asks
// for it by that name).
// Call once after the QApplication exists; without those files the system's fallbacks serve.
void LoadFallbackFonts();

// Loads the desktop's font configuration and font caches (fontconfig), and registers the Wine
// folder's Tahoma with it when no Tahoma is installed, on another thread: the
// largest single cost of the start-up, and one that needs no display, so it overlaps the
// QApplication's connection to the display. Create it before the QApplication and let it finish
// (Wait or the destructor) before fonts are first used; Qt then finds the configuration loaded.
class FontConfigurationPreload {
 public:
  FontConfigurationPreload();
  ~FontConfigurationPreload();
  FontConfigurationPreload(const FontConfigurationPreload&) = delete;
  FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

  void Wait();

 private:
  std::thread thread_;
};

// One look for every window, menu and dialog of the program, whatever the desktop's theme: the
// light palette (LightPalette) for the application and for each kind of widget a theme may give
// colours of its own (menus, message boxes, labels, ...), and the windows' own font (Tahoma,
// 13 pixels) for the application and for each kind of widget a theme may give a font of its own,
// so that neither a dark theme's colours nor a theme's larger font reach a menu or a message
// box. Call once after the QApplication exists (PrepareDesktop does).
void UseProgramLook();
// The same look set on one window of the program (a menu, a message box) and its children: a
// theme that sets the application's font or colours again later, as qt6ct does once the event
// loop runs, does not reach it.
void UseProgramLook(QWidget& window);
// The font of the menus and dialogs: the windows' own.
QFont ProgramFont();

// Makes a font the application's while it lives, then restores the one before. An edit box lays
// out its empty text in the application font when it is made, before it takes its own; with the
// window's font as the application's meanwhile, the desktop's default font and its fallbacks
// are never loaded for that. Held only while a window's boxes are made.
class ScopedApplicationFont {
 public:
  explicit ScopedApplicationFont(const QFont& font);
  ~ScopedApplicationFont();
  ScopedApplicationFont(const ScopedApplicationFont&) = delete;
  ScopedApplicationFont& operator=(const ScopedApplicationFont&) = delete;

 private:
  QFont before_;
};

// Registers the program's pictures (logo and icon) with Qt's resource system; safe to repeat.
void InitResources();
// The program's icon, for QApplication::setWindowIcon.
QIcon ApplicationIcon();

}  // namespace platform::qt
