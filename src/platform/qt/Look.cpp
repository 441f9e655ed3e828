#include "platform/qt/Look.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPalette>
#include <system_error>

#include "platform/qt/LightPalette.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitBrevantoResources() {
  Q_INIT_RESOURCE(brevanto);
}

namespace platform::qt {
namespace {

// Tahoma from the Wine font folder, which fontconfig does not index.
constexpr const char* kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf",
                                        "/usr/share/wine/fonts/tahomabd.ttf"};

// Adds the Tahoma files to fontconfig's application fonts when no Tahoma is installed, so Qt
// lists the family as the desktop's own and the main thread reads no font file for it.
void RegisterTahomaWithFontconfig() {
  FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "Tahoma", nullptr);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* installed = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
  const bool missing = installed != nullptr && installed->nfont == 0;
  if (installed) FcFontSetDestroy(installed);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  if (!missing) return;
  for (const char* path : kTahomaFiles) {
    FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path));
  }
}

// Families the desktop lacks, by lower-case name, with the installed family that stands in.
QHash<QString, QString>& StandIns() {
  static QHash<QString, QString> standIns;
  return standIns;
}

}  // namespace

QColor ToQColor(Color color) {
  // Pure red on a white box is 4.0:1, on the button face 3.5:1: too faint for a warning. The
  // caution is drawn a darker red (6.1:1 and 5.3:1); the model's colour stays pure red.
  if (color == clRed) return QColor(200, 0, 0);
  if (!color.IsSystem()) return QColor(color.Red(), color.Green(), color.Blue());
  const QPalette& palette = LightPalette();
  switch (static_cast<SystemColor>(color.value & ~Color::kSystemBit)) {
    case SystemColor::WindowText:
      return palette.color(QPalette::WindowText);
    case SystemColor::Window:
      return palette.color(QPalette::Base);
    case SystemColor::ButtonFace:
      return palette.color(QPalette::Button);
  }
  return palette.color(QPalette::WindowText);
}

QFont ToQFont(const Font& font) {
  const QString family = FromUtf8(font.name);
  QFont f(StandIns().value(family.toLower(), family));
  f.setPixelSize(font.pixelHeight > 0 ? font.pixelHeight : 13);
  f.setBold(font.bold);
  f.setUnderline(font.underline);
  f.setKerning(false);
  return f;
}

void LoadFallbackFonts() {
  InitResources();
  const QStringList families = QFontDatabase::families();
  // Registered with fontconfig by FontConfigurationPreload where it ran; otherwise here.
  if (!families.contains("Tahoma", Qt::CaseInsensitive)) {
    for (const char* path : kTahomaFiles) {
      if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
    }
  }
  // The stand-in is asked for by name. A substitution (QFont::insertSubstitution) would draw the
  // same, but Qt would first look for the missing family and then build two fallback lists with
  // fontconfig, a few milliseconds of the start-up.
  if (!families.contains("Arial", Qt::CaseInsensitive) &&
      families.contains("Liberation Sans", Qt::CaseInsensitive)) {
    StandIns().insert("arial", "Liberation Sans");
  }
}

FontConfigurationPreload::FontConfigurationPreload() {
  try {
    thread_ = std::thread([] {
      FcInit();
      RegisterTahomaWithFontconfig();
    });
  } catch (const std::system_error&) {
    // No thread to spare: Qt loads the configuration itself when it first needs it.
  }
}

FontConfigurationPreload::~FontConfigurationPreload() {
  Wait();
}

void FontConfigurationPreload::Wait() {
  if (thread_.joinable()) thread_.join();
}

// QGuiApplication's, not QApplication's: the latter would also drop the desktop's fonts for
// particular kinds of widget (menus, for one) and refont every existing widget twice.
ScopedApplicationFont::ScopedApplicationFont(const QFont& font) : before_(QGuiApplication::font()) {
  QGuiApplication::setFont(font);
}

ScopedApplicationFont::~ScopedApplicationFont() {
  QGuiApplication::setFont(before_);
}

namespace {

// The kinds of widget a platform theme gives colours of their own (QPlatformTheme::Palette).
constexpr const char* kThemedPaletteClasses[] = {
    "QToolButton",      "QAbstractButton", "QCheckBox",
    "QRadioButton",     "QHeaderView",     "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar",         "QLabel",
    "QGroupBox",        "QMenu",           "QMenuBar",
    "QTextEdit",        "QTextControl",    "QLineEdit"};
// ... and fonts of their own (QPlatformTheme::Font).
constexpr const char* kThemedFontClasses[] = {"QMenu",
                                              "QMenuBar",
                                              "QMenuItem",
                                              "QMessageBox",
                                              "QLabel",
                                              "QTipLabel",
                                              "QStatusBar",
                                              "QMdiSubWindowTitleBar",
                                              "QDockWidgetTitle",
                                              "QPushButton",
                                              "QCheckBox",
                                              "QRadioButton",
                                              "QToolButton",
                                              "QAbstractItemView",
                                              "QListView",
                                              "QHeaderView",
                                              "QListBox",
                                              "QComboMenuItem",
                                              "QComboLineEdit",
                                              "QSmallFont",
                                              "QMiniFont"};

}  // namespace

QFont ProgramFont() {
  return ToQFont(Font{});
}

void UseProgramLook() {
  QApplication::setPalette(LightPalette());
  for (const char* name : kThemedPaletteClasses) QApplication::setPalette(LightPalette(), name);
  const QFont font = ProgramFont();
  QApplication::setFont(font);
  for (const char* name : kThemedFontClasses) QApplication::setFont(font, name);
}

void UseProgramLook(QWidget& window) {
  window.setPalette(LightPalette());
  window.setFont(ProgramFont());
}

void InitResources() {
  static const bool once = (InitBrevantoResources(), true);
  (void)once;
}

QIcon ApplicationIcon() {
  InitResources();
  return QIcon(kIconResource);
}

}  // namespace platform::qt
