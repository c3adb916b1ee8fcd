#include "platform/ui/QtConvert.h"

#include <QFile>
#include <QFontDatabase>

namespace {

// The metric equivalents of the families the screens name. Arial has Liberation Sans; Tahoma
// and MS Sans Serif come with Debian's fonts-wine, which installs them outside fontconfig's
// folders, so they are added to the application's fonts from there.
void installFontEquivalents() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    const QStringList families = QFontDatabase::families();
    const QString wineFonts = QStringLiteral("/usr/share/wine/fonts/");
    const struct {
        const char* family;
        const char* files[2];
    } wine[] = {{"Tahoma", {"tahoma.ttf", "tahomabd.ttf"}}, {"MS Sans Serif", {"ms_sans_serif.ttf", nullptr}}};
    for (const auto& font : wine) {
        if (families.contains(QLatin1String(font.family))) continue;
        for (const char* file : font.files) {
            if (file && QFile::exists(wineFonts + QLatin1String(file))) {
                QFontDatabase::addApplicationFont(wineFonts + QLatin1String(file));
            }
        }
    }
    // Where fonts-wine is missing, a sans-serif face of similar width stands in.
    const QStringList now = QFontDatabase::families();
    for (const char* family : {"Tahoma", "MS Sans Serif"}) {
        if (!now.contains(QLatin1String(family))) {
            QFont::insertSubstitution(QLatin1String(family), QStringLiteral("DejaVu Sans"));
        }
    }
}

}  // namespace

QColor toQColor(TColor color) { return QColor::fromRgb(ColorToRGB(color)); }

QFont toQFont(const TFont& font) {
    installFontEquivalents();
    QFont qfont(toQString(font.Name));
    qfont.setPixelSize(font.Height > 0 ? font.Height : 11);
    qfont.setBold(font.Bold);
    qfont.setStyleStrategy(QFont::PreferAntialias);
    return qfont;
}
