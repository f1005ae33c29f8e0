/*
 * Checks the English translation from two sides. The first tests work on text: they compare the
 * source files with the Linguist file, by a regular expression and by Qt's lupdate, and look for
 * untranslated Russian, unfinished entries and lost arguments. The later tests install the built
 * translation, open the real controls and windows, and compare their texts and sizes. A translator
 * applies to the whole application, so it is installed before the controls are created and must be
 * gone when the test ends.
 */
#include "app/FontEditorWindow.h"
#include "app/OrvaneApplication.h"
#include "base/EditHistory.h"
#include "fonts/CharacterList.h"
#include "fonts/FontWriter.h"
#include "glyph_editor/GlyphEditorDialog.h"
#include "image/FlashOutput.h"
#include "string_editor/StringEditorWindow.h"
#include "string_editor/StringItemDialog.h"
#include "strings/StringList.h"
#include "support/FontEditorControls.h"
#include "survey_window/ImageMapWindow.h"
#include "widgets/BusyFeedback.h"
#include "widgets/FilenameEdit.h"
#include "widgets/FlashOutcomeBox.h"
#include "widgets/MessageService.h"
#include "widgets/StatusLine.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "support/EnglishTexts.h"
#include "support/SRecordPeer.h"
#include "support/ScriptedMessages.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using namespace orvane;

namespace {

// The files whose every text goes through tr() or translate().
const char* const kTranslatedSources[] = {
    "survey_window/ImageMapWindow.cpp", "glyph_editor/GlyphEditorDialog.cpp", "glyph_editor/PixelZoomView.cpp",
    "string_editor/StringItemDialog.cpp", "string_editor/StringEditorWindow.cpp",
    "string_editor/StringEditorTransfer.cpp", "string_editor/UnwrittenStrings.cpp", "app/FontEditorWindow.cpp",
    "app/InsistentQuestion.cpp", "app/FontSource.cpp", "app/RecentImagesMenu.cpp", "app/CharacterViews.cpp",
    "app/EditingAids.cpp", "app/FontWriting.cpp", "app/FontFileTransfer.cpp", "app/ImageSurvey.cpp",
    // Shared controls and the application's own texts.
    "widgets/StatusLine.cpp", "widgets/BusyFeedback.cpp", "widgets/FilenameEdit.cpp", "widgets/FlashOutcomeBox.cpp",
    "widgets/MessageService.cpp", "widgets/SaveFileDialog.cpp", "app/AppSettings.cpp", "app/ProfileIni.cpp",
    "app/OrvaneApplication.cpp", "app/main.cpp",
    // Format code whose messages, headers and step names the windows show.
    "base/FileAccess.cpp", "base/FileIdentity.cpp", "image/FlashOutput.cpp", "fonts/FontWriter.cpp",
    "fonts/CharacterList.cpp", "fonts/RangeFill.cpp", "strings/StringList.cpp",
    // The map and diff reports: the windows' Russian, the tool's English.
    "survey/ImageDiff.cpp", "survey/ImageMap.cpp", "survey/MapPicture.cpp",
    // Files read and written for other programs: their refusals.
    "interchange/StringsTransfer.cpp", "interchange/Po.cpp", "interchange/Csv.cpp", "interchange/Bdf.cpp",
    "interchange/FontFile.cpp", "interchange/FontGlyphs.cpp", "interchange/GlyphFit.cpp"};

// Every user action's file: the actions' messages are what the windows show
// and the tool prints. Not every action has a text of its own.
std::vector<std::string> actionSources()
{
    // The folder is read at run time, so a new action is covered without a change here.
    // entryList() returns bare file names, so the folder is put back in front to give paths
    // relative to the source directory, as in the fixed list.
    std::vector<std::string> names;
    const QDir operations(QStringLiteral(ORVANE_SOURCE_DIR "/operations"));
    for (const QString& file : operations.entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name))
        names.push_back("operations/" + file.toStdString());
    return names;
}

std::vector<std::string> translatedSources()
{
    // Joins the fixed list and the actions for lupdate. Files listed as having no texts are left
    // out, as there is nothing to extract from them.
    std::vector<std::string> names(std::begin(kTranslatedSources), std::end(kTranslatedSources));
    for (std::string& name : actionSources())
        names.push_back(std::move(name));
    return names;
}
// Files of those windows with no text of their own: they stay free of Russian.
const char* const kSourcesWithoutTexts[] = {"string_editor/StringEditorPlacement.cpp"};

// The text of adjacent C++ string literals as the compiler joins them.
QString joinedLiterals(const QString& literals)
{
    // Group 1 is the body between the quotes. A backslash is consumed together with the character
    // after it, so an escaped quote does not end the literal.
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QString text;
    for (auto it = literal.globalMatch(literals); it.hasNext();) {
        const QString body = it.next().captured(1);
        for (qsizetype i = 0; i < body.size(); ++i) {
            // \n becomes a line feed, and any other escape gives the character after the
            // backslash, which is right for \" and \\. So the two literals "ab\n" "cd" give ab, a
            // line feed and cd, the form in which the Linguist file holds the text.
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

// The (context, source text) pairs of a Linguist file.
std::set<std::pair<QString, QString>> linguistTexts(const QString& path)
{
    // A set, so a text used several times in one context counts once. A file that cannot be opened
    // gives an empty set, and the caller has to notice that.
    std::set<std::pair<QString, QString>> texts;
    QFile ts(path);
    if (!ts.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&ts);
    QString context;
    // atEnd() also turns true on a parse error, so broken XML ends the loop with the pairs read so
    // far. A context's name comes before its messages and stays in force until the next name.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            texts.emplace(context, xml.readElementText());
    }
    return texts;
}

// Every label and button of a shown window is as wide and as high as its text needs.
void expectNothingClipped(QWidget* window)
{
    // The window must be shown before the call: children of a hidden window are not visible and
    // would all be skipped. The search goes through nested widgets as well.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)))
            continue;
        const auto* label = qobject_cast<QLabel*>(w);
        if (label && label->wordWrap())
            continue; // its height follows its width
        // The width is held against the size hint, but the height only against one line of the
        // font, so a button may be lower than its style suggests as long as its text fits.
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
    // Only the language decides, not the country. Everything else in the table, the C locale and
    // German included, stays with Russian.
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
    // Keyed by the source text alone, so a text found under any context satisfies this test.
    // Whether the context is right is checked with lupdate further down.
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
            // The source element comes before its translation, so source still holds the text this
            // translation belongs to.
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            const QString text = xml.readElementText();
            ++messages;
            EXPECT_FALSE(unfinished) << source.toStdString();
            EXPECT_FALSE(text.isEmpty()) << source.toStdString();
            translations[source] = text;
        }
    }
    // The loop ends on a parse error just as on the end of the file. Without this check a damaged
    // file would be judged by its first part only.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_GT(messages, 0);

    // tr() or QT_TR_NOOP() of one literal or of several adjacent ones, or
    // translate() or QT_TRANSLATE_NOOP() of them in a named context (free
    // functions, and the messages of the format code).
    const QRegularExpression trCall(QStringLiteral(
        R"re(\b(?:tr|translate|QT_TR_NOOP|QT_TRANSLATE_NOOP)\((?:\s*"[^"]*"\s*,)?((?:\s*"(?:[^"\\]|\\.)*")+)\s*\))re"));
    // The flag tells whether the file must contain at least one translated text. Actions may have
    // none, so they carry false but are still searched for stray Russian.
    std::vector<std::pair<std::string, bool>> sources;
    for (const char* name : kTranslatedSources)
        sources.emplace_back(name, true);
    for (const std::string& name : actionSources())
        sources.emplace_back(name, false);
    for (const char* name : kSourcesWithoutTexts)
        sources.emplace_back(name, false);
    for (const auto& [name, hasTexts] : sources) {
        QFile file(QStringLiteral(ORVANE_SOURCE_DIR "/") + QString::fromStdString(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QString code = QString::fromUtf8(file.readAll());
        int found = 0;
        // The expression wants the closing bracket right after the literals. A call with further
        // arguments, such as a plural count, is not matched, so its Russian text stays in the code
        // and the scan below reports it.
        for (auto it = trCall.globalMatch(code); it.hasNext(); ++found) {
            const QString text = joinedLiterals(it.next().captured(1));
            EXPECT_TRUE(translations.count(text)) << name << ": " << text.toStdString();
        }
        if (hasTexts) {
            // No match in a file known to have texts means that the list or the expression no
            // longer fits the code, and the checks above would have passed without testing
            // anything.
            EXPECT_GT(found, 0) << name;
        }
        // No Russian text is left outside tr() in a translated window.
        QString untranslated = code;
        // Cutting out the recognized calls leaves only Russian that no translator can reach. The
        // expression also spans line breaks, so texts split over several lines disappear as a
        // whole.
        untranslated.replace(trCall, QStringLiteral("tr()"));
        // Ё and ё lie outside the ranges А-Я and а-я in Unicode and have to be named separately.
        const QRegularExpression russian(QStringLiteral("[А-Яа-яЁё]"));
        for (const QString& line : untranslated.split(QLatin1Char('\n'))) {
            // Only lines that start with // are exempt. A Russian remark after code on the same
            // line, or inside a block comment, counts as a failure.
            if (line.contains(russian) && !line.trimmed().startsWith(QLatin1String("//"))) {
                ADD_FAILURE() << name << ": " << line.toStdString();
            }
        }
    }
}

using test::EnglishTexts;

// A message's arguments go into its English as into its Russian: every
// translation names exactly the arguments its source names.
TEST(EnglishUi, EveryTranslationKeepsTheArgumentsOfItsSource)
{
    QFile ts(QStringLiteral(ORVANE_SOURCE_DIR "/translations/orvane_en.ts"));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    const QRegularExpression marker(QStringLiteral("%\\d+"));
    // Collects the markers as a set, so order and repetition are free: "%1 из %2" may become "%2
    // with %1", but leaving out %2 fails. All digits are taken, so %10 is not mistaken for %1.
    const auto markersOf = [&](const QString& text) {
        std::set<QString> found;
        for (auto it = marker.globalMatch(text); it.hasNext();)
            found.insert(it.next().captured());
        return found;
    };
    QString source;
    int compared = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString translation = xml.readElementText();
            EXPECT_EQ(markersOf(translation), markersOf(source))
                << source.toStdString() << " / " << translation.toStdString();
            ++compared;
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(compared, 0);
}

// Qt's own extractor finds in the translated files exactly the texts of the
// Linguist file, each in the context the file gives it: a text filed under
// another class, or a wrong context string of translate(), stays Russian.
TEST(EnglishUi, LupdateFindsEveryTextInTheContextOfTheFile)
{
    if (!test::peersRunHere())
        GTEST_SKIP() << test::kNoPeersHere;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // lupdate merges into a file that already exists. Writing to a new one gives exactly what the
    // code contains and leaves the kept file untouched.
    const QString found = dir.filePath(QStringLiteral("found.ts"));
    // Silent mode leaves only real warnings on the error channel, which is expected to be empty
    // below. The include path lets lupdate find the headers, from which it learns the classes that
    // serve as contexts.
    QStringList args{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                     QStringLiteral("-I"), QStringLiteral(ORVANE_SOURCE_DIR)};
    for (const std::string& name : translatedSources())
        args << QStringLiteral(ORVANE_SOURCE_DIR "/") + QString::fromStdString(name);
    args << QStringLiteral("-ts") << found;
    QProcess lupdate;
    lupdate.start(QStringLiteral(ORVANE_LUPDATE), args);
    // False if the tool could not be started or needs more than a minute. The exit code means
    // something only after this.
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    const QByteArray warnings = lupdate.readAllStandardError();
    ASSERT_EQ(lupdate.exitCode(), 0) << warnings.toStdString();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();

    const auto extracted = linguistTexts(found);
    const auto kept = linguistTexts(QStringLiteral(ORVANE_SOURCE_DIR "/translations/orvane_en.ts"));
    ASSERT_FALSE(extracted.empty());
    // Compared in both directions: the first loop finds texts missing from the file or filed under
    // another context, the second finds entries whose text has left the code.
    for (const auto& [context, text] : extracted) {
        EXPECT_TRUE(kept.count({context, text})) << context.toStdString() << ": " << text.toStdString();
    }
    for (const auto& [context, text] : kept) {
        EXPECT_TRUE(extracted.count({context, text}))
            << "not in the code: " << context.toStdString() << ": " << text.toStdString();
    }
}

// What the shared controls and the format code hand to the windows speaks
// English too: the status line, message boxes and their buttons, the
// refusals of a write, the list headers and the names of undo steps.
TEST(EnglishUi, SharedControlsAndFormatTextsSpeakEnglish)
{
    // Keeps the English texts installed while it lives, so it has to come before the controls and
    // lists below.
    EnglishTexts english;
    ASSERT_TRUE(english.installed());

    {
        QWidget window;
        window.resize(600, 300);
        auto* line = new StatusLine(&window);
        // The full path goes in, but only the file name may come out. The last argument chooses
        // between the two endings about the firmware.
        line->showWritten(QStringLiteral("/tmp/out/font.srec"), 1234, true);
        EXPECT_EQ(line->text(), QStringLiteral("Written: font.srec, 1234 bytes; firmware updated"));
        line->showWritten(QStringLiteral("/tmp/out/font.srec"), 1234, false);
        EXPECT_EQ(line->text(), QStringLiteral("Written: font.srec, 1234 bytes; firmware left as it was"));
        line->showExported(QStringLiteral("/tmp/out/strings.po"), 7);
        EXPECT_EQ(line->text(), QStringLiteral("Written: strings.po, 7 bytes"));
        // Filled by hand to get the refusal without a font: the status selects the message, and 19
        // and 18 are the numbers it must carry.
        FontLayout layout;
        layout.status = FontLayoutStatus::TooLarge;
        layout.total = 19;
        layout.available = 18;
        line->showRefused(layout.uiMessage());
        EXPECT_EQ(line->text(), QStringLiteral("Not written: The font's current size (19) must be smaller (18). Delete "
                                               "unused characters from the font"));
    }
    {
        // Scripted boxes are limited to this block, because the next one needs Qt's real message
        // box. With no answer scripted, the unsaved question counts as refused.
        test::ScriptedMessages boxes;
        FlashOutcome outcome;
        outcome.result = FlashResult::ImageNotAsRead;
        outcome.imagePath = QStringLiteral("S100.bin");
        EXPECT_FALSE(showFlashOutcome(nullptr, outcome));
        EXPECT_FALSE(askUnsavedQuestion(nullptr));
        ASSERT_EQ(boxes.shown().size(), 2U);
        EXPECT_EQ(boxes.shown()[0].text,
                  QStringLiteral("the image S100.bin changed since it was read: read it again; nothing written"));
        EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("You have not saved your changes. Continue anyway?"));
        EXPECT_EQ(boxes.shown()[1].caption, QStringLiteral("Question"));
    }
    {
        // Qt's own box, with the buttons the program gives it.
        QString caption;
        QStringList buttons;
        // askQuestion() blocks in the box's own event loop, so the inspection is queued beforehand
        // and runs inside that loop. The click on No at its end closes the box and lets the test
        // go on.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            QAbstractButton* no = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                buttons << b->text();
                // Found by role and not by its label, since the label is the very thing under
                // test.
                if (box->buttonRole(b) == QMessageBox::NoRole)
                    no = b;
            }
            ASSERT_NE(no, nullptr);
            no->click();
        });
        EXPECT_FALSE(askQuestion(nullptr, QStringLiteral("Go on?")));
        EXPECT_EQ(caption, QStringLiteral("Question"));
        // Sorted so that the result does not depend on the order in which the box lists its
        // buttons.
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({QStringLiteral("No"), QStringLiteral("Yes")}));
    }
    {
        DelayedProgress progress(nullptr, QStringLiteral("Filling"), 10, 0);
        QString cancel;
        // The hook receives the progress dialog while advance() runs, which is why cancel can be
        // checked right after that call.
        progress.shown = [&](QProgressDialog& dialog) {
            const auto* button = dialog.findChild<QPushButton*>();
            ASSERT_NE(button, nullptr);
            cancel = button->text();
        };
        progress.advance(1);
        EXPECT_EQ(cancel, QStringLiteral("Cancel"));
        FilenameEdit edit;
        EXPECT_EQ(edit.button()->toolTip(), QStringLiteral("Choose file"));
    }
    {
        CharacterList characters;
        // The headers are looked up by column constant, so moving a column does not break the
        // check, and they come straight from the list without a view.
        const std::pair<int, const char*> charColumns[] = {{CharacterList::ColIndex, "Char"},
                                                           {CharacterList::ColData, "Picture"},
                                                           {CharacterList::ColCharCode, "Code"},
                                                           {CharacterList::ColCharWidth, "Width"},
                                                           {CharacterList::ColCharHeight, "Height"}};
        for (const auto& [column, header] : charColumns)
            EXPECT_EQ(characters.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                      QString::fromLatin1(header));
        StringList strings;
        const std::pair<int, const char*> stringColumns[] = {{StringList::ColRecId, "Pos"},
                                                             {StringList::ColOffset, "Offset"},
                                                             {StringList::ColLen, "Length"},
                                                             {StringList::ColDATA1, "String"}};
        for (const auto& [column, header] : stringColumns)
            EXPECT_EQ(strings.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                      QString::fromLatin1(header));

        // An edit's step is named in English, and so is a refusal of the list.
        CharRecord row;
        row.Index = 0x41;
        row.CharWidth = 3;
        characters.appendAndPost(row);
        // Created after the row was appended, so the width change from 3 to 4 is the step that
        // gives the label. The label shows the Index 0x41, not the row number 0.
        auto* history = new EditHistory(&characters, 10);
        characters.editRow(0, [](CharRecord& r) { r.CharWidth = 4; });
        EXPECT_EQ(history->undoLabel(), QStringLiteral("change to character 0x41"));
        try {
            // The refusal must come as an exception. If the call returns, ADD_FAILURE() reports
            // it, since otherwise the missing exception would go unnoticed.
            strings.editRow(0, [](StringRecord&) {});
            ADD_FAILURE() << "an empty list has a row to edit";
        } catch (const StringListError& e) {
            EXPECT_STREQ(e.what(), "The string list has no current row");
        }
    }
}

// With the English texts from the build the windows speak English and every
// control is as wide as its text needs.
TEST(EnglishUi, TranslatedWindowsSpeakEnglishAndClipNothing)
{
    QTranslator english;
    // Loads the compiled file from the build folder, so this test needs the translations to have
    // been built, not only the Linguist source.
    ASSERT_TRUE(
        english.load(QStringLiteral("orvane_en"), QStringLiteral(ORVANE_BINARY_DIR "/share/orvane/translations")));
    ASSERT_TRUE(QCoreApplication::installTranslator(&english));

    ImageMap map;
    // Both flags are set so that the line has to end with both remarks, in this order. Only the
    // end is compared, which leaves the layout of the numbers before it free.
    MapRange r;
    r.label = QStringLiteral("Menu12/2 glyphs");
    r.length = 16;
    r.pastEnd = true;
    r.overlaps = true;
    map.ranges.push_back(r);
    {
        ImageMapWindow form(map);
        // A window with this attribute deletes itself when closed, which would be fatal for one
        // that lives on the stack. The map and comparison windows below get the same treatment.
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Firmware map"));
        ASSERT_EQ(form.ListBox1->count(), 1);
        EXPECT_TRUE(form.ListBox1->item(0)->text().endsWith(QStringLiteral("  past the end of the file  overlaps")));
    }
    {
        ImageDiffDialog dialog(QStringLiteral("diff"), {});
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
        GlyphEditorDialog dialog(nullptr, &characters, settings);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Character editor"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Char:"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label8"))->text(), QStringLiteral("from"));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("Button9"))->text(), QStringLiteral("Fill"));
        expectNothingClipped(&dialog);
        // A widened label stays clear of the controls beside it.
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            // Siblings share a parent, so their geometries can be compared directly. children()
            // also returns layouts and other objects that are not widgets, and the cast filters
            // them out. Touching edges are fine, but one shared pixel fails.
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
        // Opened without a font, so the place of the picture has to show the hint as text.
        StringItemDialog dialog(nullptr, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("String item editor"));
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("Button4"))->text(), QStringLiteral("Apply"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Image1"))->text(),
                  QStringLiteral("No font loaded: read a font variant in the main window"));
        expectNothingClipped(&dialog);
        dialog.hide();
    }
    {
        // No translation table yet: the window says so on opening.
        test::ScriptedMessages boxes;
        // Passed by pointer, so the settings are declared before the window and outlive it. The
        // scripted boxes come first too, because the window already reports the missing table
        // while it is being built.
        StringEditorSettings settings;
        StringEditorWindow form(nullptr, &settings);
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
        // The settings file lies in a temporary folder, so the test neither depends on the user's
        // own settings nor changes them. The folder is declared first and is removed after the
        // window is gone.
        FontEditorWindow w(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Font and text editor for SGH-S100, S300, V200"));
        EXPECT_EQ(ui(w).readFontsButton->text(), QStringLiteral("Read fonts"));
        EXPECT_EQ(ui(w).cbUpdateFirmwareFile->text(), QStringLiteral("Write changes to the firmware file"));
        EXPECT_EQ(ui(w).undoButton->text(), QStringLiteral("Undo"));
        expectNothingClipped(&w);
        w.hide();
    }
    // Otherwise later tests in the same process would get English texts where they expect Russian.
    QCoreApplication::removeTranslator(&english);
}

} // namespace

namespace {

// Each window has a title of its own, in either language.
TEST(EnglishUi, EveryWindowHasATitleOfItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The string editor reports a missing translation table when it is built. Scripted boxes keep
    // that from stopping the test with a real dialog.
    test::ScriptedMessages boxes;
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Russian");
        // Stays empty on the Russian pass. Being declared before the windows, it is destroyed
        // after them, so the English texts last as long as the windows that use them and are gone
        // before another pass could start.
        std::optional<test::EnglishTexts> texts;
        if (english) {
            texts.emplace();
            ASSERT_TRUE(texts->installed());
        }
        // Each window is declared after the objects it is given, so it is destroyed before them.
        // The string and glyph editors work with the main window's settings, so main must outlive
        // both.
        FontEditorWindow main(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
        StringEditorWindow strings(&main, &main.settings);
        StringItemDialog item(&strings, nullptr);
        CharacterList characters;
        GlyphEditorDialog glyphs(nullptr, &characters, main.settings);
        ImageMap one;
        one.ranges.emplace_back();
        ImageMapWindow map(one);
        map.setAttribute(Qt::WA_DeleteOnClose, false);
        ImageDiffDialog diff(QString(), {});
        diff.setAttribute(Qt::WA_DeleteOnClose, false);
        const QStringList titles{main.windowTitle(),   strings.windowTitle(), item.windowTitle(),
                                 glyphs.windowTitle(), map.windowTitle(),     diff.windowTitle()};
        // A set drops duplicates: if two of the six windows shared a title, it would hold 5
        // against 6 in the list. The failure message prints all the titles.
        EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), titles.size())
            << titles.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
