// The search's on-screen keyboard in each language: every key shows its whole caption, none cut
// at the key's edge ("Backspace" in English is the widest).

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>

#include "host/OnScreenKeyboard.h"
#include "tests/support/RtlSeams.h"

namespace {

TEST(OnScreenKeys, showTheirWholeCaptionInEveryLanguage) {
    for (const char* locale : {"pt_BR.UTF-8", "en_US.UTF-8", "es_ES.UTF-8"}) {
        const testsupport::ScopedLocaleEnvironment language(locale);
        OnScreenKeyboard keyboard;
        keyboard.show();
        QApplication::processEvents();
        const QList<QPushButton*> keys = keyboard.findChildren<QPushButton*>();
        ASSERT_GE(keys.size(), 40) << locale;
        for (const QPushButton* key : keys) {
            const int captionWidth = QFontMetrics(key->font()).horizontalAdvance(key->text());
            EXPECT_LE(captionWidth, key->contentsRect().width())
                << key->objectName().toStdString() << " \"" << key->text().toStdString() << "\" in " << locale;
        }
    }
}

}  // namespace
