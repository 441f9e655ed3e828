#include "platform/qt/Look.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPalette>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitBrevantoResources() {
  Q_INIT_RESOURCE(brevanto);
}

namespace platform::qt {

QColor ToQColor(Color color) {
  if (!color.IsSystem()) return QColor(color.Red(), color.Green(), color.Blue());
  const QPalette palette = QApplication::palette();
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
  QFont f(FromUtf8(font.name));
  f.setPixelSize(font.pixelHeight > 0 ? font.pixelHeight : 13);
  f.setBold(font.bold);
  f.setUnderline(font.underline);
  f.setKerning(false);
  return f;
}

void LoadFallbackFonts() {
  InitResources();
  const QStringList families = QFontDatabase::families();
  if (!families.contains("Tahoma", Qt::CaseInsensitive)) {
    for (const char* path :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
      if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
    }
  }
  if (!families.contains("Arial", Qt::CaseInsensitive) &&
      families.contains("Liberation Sans", Qt::CaseInsensitive)) {
    QFont::insertSubstitution("Arial", "Liberation Sans");
  }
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
