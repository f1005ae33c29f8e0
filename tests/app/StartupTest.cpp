/*
 * Checks two things about starting the program: an image given for one run does not replace the
 * stored one unless the user types another, and Qt's own dialog buttons follow the installed
 * translation. The first is judged by the settings file after the form closes.
 */
#include "app/FontEditorWindow.h"
#include "app/OrvaneApplication.h"
#include "support/FontEditorControls.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(Startup, ImageForThisRunLeavesTheSettingsTheirOwnUnlessChanged)
{
    struct Case {
        const char* typed; // typed into the field after start-up, or nothing
        const char* stored;
    };
    const Case cases[] = {{nullptr, "FontFirmwareBin=stored.bin"}, {"typed.bin", "FontFirmwareBin=typed.bin"}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString ini =
            test::writeFile(dir, QStringLiteral("orvane.ini"), "[init]\r\nFontFirmwareBin=stored.bin\r\n");
        {
            // The inner scope destroys the window before the file is read back.
            FontEditorWindow w(nullptr, ini);
            // Sets the field without marking it as the user's choice: closing keeps stored.bin in
            // the first case and stores typed.bin in the second.
            w.setImageForThisRun(QStringLiteral("/tmp/given.bin"));
            EXPECT_EQ(ui(w).imageField->fileName(), QStringLiteral("/tmp/given.bin"));
            if (c.typed)
                ui(w).imageField->setFileName(QLatin1String(c.typed));
            w.FormClose();
        }
        EXPECT_TRUE(test::readFile(ini).contains(c.stored)) << test::readFile(ini).toStdString();
    }
}

TEST(Startup, QtDialogsSpeakTheLanguageOfTheWindows)
{
    QTranslator translator;
    if (!loadQtTranslations(translator, QLocale(QLocale::Russian)))
        GTEST_SKIP() << "Qt's Russian translations are not installed (qt6-translations-l10n)";
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));
    // The translator belongs to the whole application, so it is taken out again; a new button box
    // then shows the English text.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("Cancel"));
}

} // namespace
