#include "app/OrvaneApplication.h"
#include "app/Unit1.h"
#include "fonts/CharacterList.h"
#include "glyph_editor/SimbolEditor.h"
#include "string_editor/StringEditor.h"
#include "string_editor/StringItemEditor.h"
#include "survey_window/SurveyWindow.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "support/ScriptedMessages.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace orvane;

namespace {

// The windows whose every text goes through tr().
const char* const kTranslatedSources[] = {"survey_window/SurveyWindow.cpp",
                                          "glyph_editor/SimbolEditor.cpp",
                                          "glyph_editor/PixelZoomView.cpp",
                                          "string_editor/StringItemEditor.cpp",
                                          "string_editor/StringEditor.cpp",
                                          "string_editor/StringEditorTransfer.cpp",
                                          "string_editor/UnwrittenStrings.cpp",
                                          "app/Unit1.cpp",
                                          "app/Unit1Bdf.cpp",
                                          "app/Unit1Recent.cpp",
                                          "app/Unit1Survey.cpp",
                                          "app/Unit1Tools.cpp",
                                          "app/Unit1Window.cpp",
                                          "app/Unit1Writer.cpp"};
// Files of those windows with no text of their own: they stay free of Russian.
const char* const kSourcesWithoutTexts[] = {"string_editor/StringEditorWindow.cpp", "app/Unit1Editors.cpp",
                                            "app/Unit1Fonts.cpp", "app/Unit1Strings.cpp"};

// The text of adjacent C++ string literals as the compiler joins them.
QString joinedLiterals(const QString& literals)
{
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QString text;
    for (auto it = literal.globalMatch(literals); it.hasNext();) {
        const QString body = it.next().captured(1);
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (body[i] == QLatin1Char('\\') && i + 1 < body.size()) {
                ++i;
                text += body[i] == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : body[i];
            } else {
                text += body[i];
            }
        }
    }
    return text;
}

// Every label and button of a shown window is as wide and as high as its text needs.
void expectNothingClipped(QWidget* window)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        if (label && label->wordWrap())
            continue; // its height follows its width
        EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
        EXPECT_LE(w->fontMetrics().height(), w->height()) << w->objectName().toStdString();
    }
}

TEST(EnglishUi, EnglishOnlyForEnglishSystems)
{
    struct Case {
        const char* locale;
        bool english;
    };
    const Case cases[] = {{"en_US", true}, {"en_GB", true},  {"en", true},    {"ru_RU", false},
                          {"C", false},    {"de_DE", false}, {"uk_UA", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(usesEnglish(QLocale(QString::fromLatin1(c.locale))), c.english);
    }
}

// Every source text of the translated windows is in the Linguist file with a
// finished, non-empty English translation.
TEST(EnglishUi, EverySourceTextHasAnEnglishTranslation)
{
    QFile ts(QStringLiteral(ORVANE_SOURCE_DIR "/translations/orvane_en.ts"));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    std::map<QString, QString> translations;
    QString source;
    int messages = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString text = xml.readElementText();
            ++messages;
            EXPECT_FALSE(unfinished) << source.toStdString();
            EXPECT_FALSE(text.isEmpty()) << source.toStdString();
            translations[source] = text;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_GT(messages, 0);

    // tr() or QT_TR_NOOP() of one literal or of several adjacent ones, or
    // translate() of them in a named context (free functions).
    const QRegularExpression trCall(
        QStringLiteral(R"re(\b(?:tr|translate|QT_TR_NOOP)\((?:\s*"[^"]*"\s*,)?((?:\s*"(?:[^"\\]|\\.)*")+)\s*\))re"));
    std::vector<std::pair<const char*, bool>> sources;
    for (const char* name : kTranslatedSources)
        sources.emplace_back(name, true);
    for (const char* name : kSourcesWithoutTexts)
        sources.emplace_back(name, false);
    for (const auto& [name, hasTexts] : sources) {
        QFile file(QStringLiteral(ORVANE_SOURCE_DIR "/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QString code = QString::fromUtf8(file.readAll());
        int found = 0;
        for (auto it = trCall.globalMatch(code); it.hasNext(); ++found) {
            const QString text = joinedLiterals(it.next().captured(1));
            EXPECT_TRUE(translations.count(text)) << name << ": " << text.toStdString();
        }
        if (hasTexts) {
            EXPECT_GT(found, 0) << name;
        }
        // No Russian text is left outside tr() in a translated window.
        QString untranslated = code;
        untranslated.replace(trCall, QStringLiteral("tr()"));
        const QRegularExpression russian(QStringLiteral("[А-Яа-яЁё]"));
        for (const QString& line : untranslated.split(QLatin1Char('\n'))) {
            if (line.contains(russian) && !line.trimmed().startsWith(QLatin1String("//"))) {
                ADD_FAILURE() << name << ": " << line.toStdString();
            }
        }
    }
}

// With the English texts from the build the windows speak English and every
// control is as wide as its text needs.
TEST(EnglishUi, TranslatedWindowsSpeakEnglishAndClipNothing)
{
    QTranslator english;
    ASSERT_TRUE(
        english.load(QStringLiteral("orvane_en"), QStringLiteral(ORVANE_BINARY_DIR "/share/orvane/translations")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&english));

    ImageMap map;
    MapRange r;
    r.label = QStringLiteral("Menu12/2 glyphs");
    r.length = 16;
    r.pastEnd = true;
    r.overlaps = true;
    map.ranges.push_back(r);
    {
        TSurveyForm form(map);
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Firmware map"));
        ASSERT_EQ(form.ListBox1->count(), 1);
        EXPECT_TRUE(form.ListBox1->item(0)->text().endsWith(QStringLiteral("  past the end of the file  overlaps")));
    }
    {
        TSurveyDiffDialog dialog(QStringLiteral("diff"));
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Firmware comparison"));
        auto* close = dialog.findChild<QPushButton*>(QStringLiteral("Button1"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("Close"));
        EXPECT_GE(close->width(), close->sizeHint().width());
        dialog.hide();
    }
    {
        CharacterList characters;
        SimbolEditorSettings settings;
        TSimbolEditorDlg dialog(nullptr, &characters, settings);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Character editor"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Char:"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label8"))->text(), QStringLiteral("from"));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("Button9"))->text(), QStringLiteral("Fill"));
        expectNothingClipped(&dialog);
        // A widened label stays clear of the controls beside it.
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            for (const QObject* o : label->parentWidget()->children()) {
                const auto* other = qobject_cast<const QWidget*>(o);
                if (other && other != label && other->isVisible()) {
                    EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                        << label->objectName().toStdString() << " " << other->objectName().toStdString();
                }
            }
        }
        dialog.hide();
    }
    {
        TStringItemEditorDlg dialog(nullptr, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("String editor"));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("Button4"))->text(), QStringLiteral("Apply"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Image1"))->text(),
                  QStringLiteral("No font loaded: read a font variant in the main window"));
        expectNothingClipped(&dialog);
        dialog.hide();
    }
    {
        // No translation table yet: the window says so on opening.
        test::ScriptedMessages boxes;
        StringEditorSettings settings;
        TStringEditorForm form(nullptr, &settings);
        ASSERT_EQ(boxes.shown().size(), 1U);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Cannot load the translation table"));
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Error"));
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("String editor"));
        EXPECT_EQ(form.readButton->text(), QStringLiteral("Read"));
        EXPECT_EQ(form.writeButton->text(), QStringLiteral("Create SREC file"));
        EXPECT_EQ(form.cbUpdateFirmwareFile->text(), QStringLiteral("Write changes to the firmware file"));
        EXPECT_EQ(form.addressBox->title(), QStringLiteral("String table addresses"));
        EXPECT_EQ(form.exportPoAction->text(), QStringLiteral("Export PO…"));
        expectNothingClipped(&form);
        // An empty list refuses the export in English.
        form.exportPoAction->trigger();
        ASSERT_EQ(boxes.shown().size(), 2U);
        EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("The string list is empty: read the string table first."));
        EXPECT_EQ(boxes.shown()[1].caption, QStringLiteral("Export PO"));
        form.hide();
    }
    {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        TOrvaneFontEditorMain w(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Font and text editor for SGH-S100, S300, V200"));
        EXPECT_EQ(w.readFontsButton->text(), QStringLiteral("Read fonts"));
        EXPECT_EQ(w.cbUpdateFirmwareFile->text(), QStringLiteral("Write changes to the firmware file"));
        EXPECT_EQ(w.undoButton->text(), QStringLiteral("Undo"));
        expectNothingClipped(&w);
        w.hide();
    }
    QCoreApplication::removeTranslator(&english);
}

} // namespace
