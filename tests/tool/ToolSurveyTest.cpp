/*
 * Runs the built orvane-tool as a separate process on a small sample image and judges it by exit
 * code, stdout, stderr and the files it leaves behind. The fixture writes the image and a
 * translation table to a fresh temporary folder before a test, and changed copies and pictures go
 * to the same folder. Some tests also read the built binaries with readelf, or run a copy of the
 * tool away from its neighbours, to check how the plain tool and its drawing part are joined. The
 * label test draws the same map in this process and compares the pixels.
 */
#include "sample/SampleFiles.h"
#include "support/EnglishTexts.h"
#include "support/TempDir.h"
#include "survey/ImageMap.h"
#include "survey/MapPicture.h"
#include "tool/ToolProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Reads four bytes, lowest first: 78 56 34 12 gives 0x12345678. The caller must keep at + 3 inside
// the array.
std::uint32_t readLe32Of(const QByteArray& b, qsizetype at)
{
    // The top byte is widened to unsigned before its shift, since a byte of 0x80 or more moved up
    // by 24 bits does not fit a signed int.
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

struct ToolSurvey : ::testing::Test {
    QTemporaryDir dir;
    QString image, table;

    void SetUp() override
    {
        // Built once for the whole run and only read afterwards; the file is written anew for each
        // test, so no test sees another's changes.
        static const QByteArray sample = makeSampleImage();
        image = writeFile(dir, QStringLiteral("S10XEVL1.BIN"), sample);
        table = writeFile(dir, QStringLiteral("t.tra"), makeSampleTranslationTable());
    }
    // Flips the lowest bit of one byte, so the copy keeps the image's length and differs in that
    // byte alone; 0x40 becomes 0x41. The offset must lie inside the image. The file name is fixed,
    // so a test can work with one changed copy at a time.
    QString changedCopy(qsizetype at)
    {
        QByteArray bytes = readFile(image);
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        return writeFile(dir, QStringLiteral("changed.bin"), bytes);
    }
};

// orvane-tool starts without Qt Gui; the commands that draw run in
// orvane-tool-pictures (a module it loads on POSIX systems, a program it
// starts on Windows), found beside it, and without it they say so.
TEST_F(ToolSurvey, ThePlainToolLoadsNoQtGuiAndHandsTheDrawingCommandsOver)
{
#ifdef Q_OS_WIN
    // The names of the DLLs a program imports stand in its import table as
    // they are.
    const auto needed = [](const QString& program) { return readFile(program); };
    EXPECT_FALSE(needed(QStringLiteral(ORVANE_TOOL_PROGRAM)).contains("Qt6Gui.dll"));
    EXPECT_TRUE(needed(QStringLiteral(ORVANE_PICTURES_PROGRAM)).contains("Qt6Gui.dll"));
#else
    const QString readelf = peer(QStringLiteral("readelf"));
    ASSERT_FALSE(readelf.isEmpty());
    const auto needed = [&](const QString& program) {
        const ProcessResult r = runProgram(readelf, {QStringLiteral("-d"), program});
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a lambda that
        // returns the output does not allow.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out;
    };
    EXPECT_FALSE(needed(QStringLiteral(ORVANE_TOOL_PROGRAM)).contains("libQt6Gui"));
    // The pictures module must show the name, which also proves that the search can find it;
    // otherwise an empty output would satisfy the check on the plain tool.
    EXPECT_TRUE(needed(QStringLiteral(ORVANE_PICTURES_PROGRAM)).contains("libQt6Gui"));
#endif

    // With both parts in their built place drawing works, so the failure of the copy below comes
    // from where it stands.
    const ProcessResult drawn = runTool({QStringLiteral("map"), image, QStringLiteral("-o"), dir.filePath("m.png")});
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err.toStdString();
    EXPECT_FALSE(QImage(dir.filePath("m.png")).isNull());

    const QString alone = dir.filePath(QFileInfo(QStringLiteral(ORVANE_TOOL_PROGRAM)).fileName());
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_TOOL_PROGRAM), alone));
    const ProcessResult lost = runProgram(alone, {QStringLiteral("map"), image});
    EXPECT_EQ(lost.exitCode, 1);
#ifdef Q_OS_WIN
    EXPECT_TRUE(lost.err.contains("cannot start")) << lost.err.toStdString();
#else
    EXPECT_TRUE(lost.err.contains("cannot load")) << lost.err.toStdString();
#endif
    // diff keeps 1 for files that differ, so the failure that gives map a 1 has to be a 2 here.
    EXPECT_EQ(runProgram(alone, {QStringLiteral("diff"), image, image}).exitCode, 2); // trouble, not "identical"
    // What needs no drawing still runs there.
    EXPECT_EQ(runProgram(alone, {QStringLiteral("fonts"), image}).exitCode, 0);
}

#ifndef _WIN32
// The module shows nothing but its entry point: the tool's code it carries
// (orvane-tool has its own copy of much of it) is bound inside it.
TEST_F(ToolSurvey, PicturesModuleShowsItsEntryPointAlone)
{
    const QString readelf = peer(QStringLiteral("readelf"));
    ASSERT_FALSE(readelf.isEmpty());
    const ProcessResult r = runProgram(
        readelf, {QStringLiteral("--dyn-syms"), QStringLiteral("-W"), QStringLiteral(ORVANE_PICTURES_PROGRAM)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList shown;
    for (const QByteArray& line : r.out.split('\n')) {
        // Num: Value Size Type Bind Vis Ndx Name
        const QList<QByteArray> f = line.simplified().split(' ');
        // A line such as "12: 0000000000001139 42 FUNC GLOBAL DEFAULT 14 name" gives f[0] "12:",
        // f[4] the binding, f[6] the section and f[7] the name. The heading "Num:" also ends in a
        // colon, so its "Ndx" rules it out; UND marks a symbol taken from elsewhere, and the
        // nameless first entry has only seven fields.
        if (f.size() >= 8 && f[0].endsWith(':') && f[6] != "UND" && f[6] != "Ndx" && f[4] != "LOCAL")
            shown.append(QString::fromLatin1(f[7]));
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("orvane_tool_pictures_main")});
}

// The module is looked for in orvane-tool's own place only, and one there
// that cannot be loaded is refused with the loader's reason: no search path,
// working folder or program path of the environment brings the built one in.
TEST_F(ToolSurvey, PicturesModuleComesFromTheToolsOwnPlaceOnly)
{
    // The folder with the working module. The environment below points there in three ways, so a
    // lookup through one of them would load it and the run would succeed.
    const QString built = QFileInfo(QStringLiteral(ORVANE_PICTURES_PROGRAM)).absolutePath();
    struct Case {
        const char* name;
        QByteArray besideTool; // the bytes of a module beside the copied tool, or none
        // The end of the system loader's own message, which the tool must pass on unchanged.
        const char* reason;
    };
    const Case cases[] = {
        {"none beside it", {}, "No such file or directory"},
        {"not a module", QByteArray(4096, '#'), "invalid ELF header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, apart from the fixture's, so a module written for one case
        // is never beside the tool of another.
        QTemporaryDir place;
        const QString alone = place.filePath(QFileInfo(QStringLiteral(ORVANE_TOOL_PROGRAM)).fileName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANE_TOOL_PROGRAM), alone));
        if (!c.besideTool.isEmpty())
            writeFile(place, QStringLiteral("orvane-tool-pictures.so"), c.besideTool);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables are replaced, not extended, and reach only the child process; the test's
        // own environment stays as it is.
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), built);
        env.insert(QStringLiteral("PATH"), built);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(built);
        p.setProgram(alone);
        const QString out = dir.filePath(QStringLiteral("m.png"));
        p.setArguments({QStringLiteral("map"), image, QStringLiteral("-o"), out});
        const ProcessResult r = runProcess(p);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.startsWith("orvane-tool: cannot load ")) << r.err.toStdString();
        // The reason has to be the last thing on stderr, followed by a single line end.
        EXPECT_TRUE(r.err.endsWith(QByteArray(": ") + c.reason + "\n")) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// The map's labels come from the DejaVu Sans the program carries, under no
// font settings of the system: a configuration that would change every label
// (full hinting, no smoothing) changes no pixel, and the pixels are those of
// the picture drawn here through the system's own DejaVu Sans.
TEST_F(ToolSurvey, MapPicturesLabelsComeFromTheCarriedFontWhateverTheSystemsSettings)
{
    // Takes in the system's configuration first, if there is one, so its fonts can still be found,
    // and then overrides hinting and smoothing on the matched font.
    const QString settings = writeFile(dir, QStringLiteral("fonts.conf"),
                                       "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                                       "<fontconfig><include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                                       "<match target=\"font\">"
                                       "<edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>"
                                       "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>"
                                       "</match></fontconfig>\n");
    // Draws the map in a child process and returns its pixels. Each call needs a name of its own,
    // because the tool does not overwrite a picture. The conversion gives both results one format,
    // as QImage compares the format along with the pixels.
    const auto drawn = [&](const QString& name, bool otherSettings) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (otherSettings)
            env.insert(QStringLiteral("FONTCONFIG_FILE"), settings);
        p.setProcessEnvironment(env);
        p.setProgram(QStringLiteral(ORVANE_BINARY_DIR "/tool/orvane-tool"));
        p.setArguments({QStringLiteral("map"), image, QStringLiteral("-o"), dir.filePath(name)});
        const ProcessResult r = runProcess(p);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage plain = drawn(QStringLiteral("plain.png"), false);
    // Two null images compare equal, so without this check two pictures that failed to load would
    // pass as the same.
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(drawn(QStringLiteral("other.png"), true), plain);

    // The labels are part of the compared pixels, so the picture drawn in this process needs the
    // same texts as the tool's.
    const EnglishTexts english; // the tool's language
    ASSERT_TRUE(english.installed());
    // The options name the sample's offsets outright, while the tool was given none on its command
    // line; equal pictures therefore also need the tool to arrive at the same map.
    const std::optional<ImageMap> map = buildImageMap(image, [] {
        MapOptions o;
        o.directoryOffset = kSampleFontDirectory;
        o.stringStart = kSampleStringStart;
        o.stringEnd = kSampleStringEnd;
        return o;
    }());
    ASSERT_TRUE(map.has_value());
    // QFont silently falls back to another family when the one asked for is missing; QFontInfo
    // tells which was really chosen, so a missing font is reported here and not as a difference in
    // pixels.
    ASSERT_EQ(QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(drawImageMap(*map).image, plain);
}
#endif

// The exit codes follow cmp: 0 for the same content, 1 for a difference, 2 for trouble.
TEST_F(ToolSurvey, DiffExitsLikeCmp)
{
    struct Case {
        const char* what;
        // A function and not a finished list, so that the changed copy is written only when its
        // case runs, with the fixture at hand.
        std::function<QStringList(ToolSurvey&)> args;
        int exit;
    };
    const Case cases[] = {
        {"identical",
         [](ToolSurvey& t) {
             return QStringList{t.image, t.image};
         },
         0},
        {"one byte differs",
         [](ToolSurvey& t) {
             return QStringList{t.image, t.changedCopy(64)};
         },
         1},
        {"a missing file",
         [](ToolSurvey& t) {
             return QStringList{t.image, t.dir.filePath("none.bin")};
         },
         2},
        {"a table that does not load",
         [](ToolSurvey& t) {
             // The image is no translation table. Both files are the same one, so a tool that
             // ignored the failed table would exit with 0, not 2; the next case works the same way
             // with a start of 10 above an end of 5.
             return QStringList{t.image, t.image, QStringLiteral("--table"), t.image};
         },
         2},
        {"end below start",
         [](ToolSurvey& t) {
             return QStringList{t.image,
                                t.image,
                                QStringLiteral("--start"),
                                QStringLiteral("10"),
                                QStringLiteral("--end"),
                                QStringLiteral("5")};
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = runTool(QStringList{QStringLiteral("diff")} + c.args(*this));
        EXPECT_EQ(r.exitCode, c.exit) << r.err.toStdString();
    }
}

TEST_F(ToolSurvey, DiffNamesTheChangedGlyphAndWritesItsSheet)
{
    const QByteArray bytes = readFile(image);
    // Follows two stored offsets: the word 32 bytes into the font directory leads to a header, and
    // the word 16 bytes into that header leads to the glyph block.
    const qsizetype block = static_cast<qsizetype>(
        readLe32Of(bytes, readLe32Of(bytes, static_cast<qsizetype>(kSampleFontDirectory) + 32) + 16));
    // Glyphs take 6 bytes apiece here, so code 0x41 begins 0x41 * 6 = 390 bytes into the block.
    // Only its first byte changes, and the report must name that code.
    const QString changed = changedCopy(block + 0x41 * 6);
    const QString sheets = dir.filePath(QStringLiteral("sheets"));
    const ProcessResult r = runTool({QStringLiteral("diff"), image, changed, QStringLiteral("--json"),
                                     QStringLiteral("--png"), sheets, QStringLiteral("--table"), table});
    ASSERT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    const QJsonArray variants = o.value(QStringLiteral("variants")).toArray();
    // Stops here on another count, since the lines below index the first entry.
    ASSERT_EQ(variants.size(), 1);
    EXPECT_EQ(variants[0][QStringLiteral("font")].toString(), QStringLiteral("System8"));
    EXPECT_EQ(variants[0][QStringLiteral("codes")][0][QStringLiteral("code")].toInt(), 0x41);
    // The changed byte must be counted once, as a glyph, and not again as a string or as an
    // unexplained range.
    EXPECT_EQ(o.value(QStringLiteral("stringChangeCount")).toInt(), 0);
    EXPECT_EQ(o.value(QStringLiteral("otherRangeCount")).toInt(), 0);
    // The test only names the folder, so the tool has to create it.
    EXPECT_FALSE(QImage(sheets + QStringLiteral("/System8-0.png")).isNull());
}

TEST_F(ToolSurvey, MapPrintsJsonAndWritesThePicture)
{
    const QString png = dir.filePath(QStringLiteral("map.png"));
    const ProcessResult r =
        runTool({QStringLiteral("map"), image, QStringLiteral("--json"), QStringLiteral("-o"), png});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    // stdout must hold nothing but JSON; other text would make the parse fail and leave this array
    // empty. An absent number reads as 0, so this count is what shows that the report was read.
    EXPECT_EQ(o.value(QStringLiteral("fonts")).toArray().size(), 5);
    EXPECT_EQ(o.value(QStringLiteral("flagCount")).toInt(), 0);
    const QImage picture(png);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(picture.width(), 1024);
    // An existing picture is never overwritten.
    EXPECT_EQ(runTool({QStringLiteral("map"), image, QStringLiteral("-o"), png}).exitCode, 1);
}

} // namespace
} // namespace orvane::test
