// Translations carried from one firmware build to the next, as gettext carries
// them from one release of a program to the next: the sample's strings
// translated once, then the same string table 16 bytes on, as another build
// keeps it.
#include "interchange/Po.h"
#include "support/TempDir.h"
#include "tool/ToolProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

constexpr std::uint32_t kStart = 0x227670; // where the sample keeps its strings
constexpr std::uint32_t kEnd = 0x229A30;
constexpr std::uint32_t kMoved = 16; // how far on the other build keeps them

QString reversed(QString text)
{
    std::reverse(text.begin(), text.end());
    return text;
}

QString hexOf(std::uint32_t value) { return QStringLiteral("0x") + QString::number(value, 16).toUpper(); }

// Every entry translated as its text backwards (as long as the text, so it
// fits every slot, and unlike it), the header as it was.
QByteArray translatedAll(const QByteArray& exported)
{
    po::ReadResult r = po::read(exported);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    for (po::Entry& e : r.entries)
        e.translation = reversed(e.id);
    std::vector<std::pair<QString, QString>> header;
    for (const QString& field : r.header.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = field.indexOf(QStringLiteral(": "));
        header.emplace_back(field.left(colon), field.mid(colon + 2));
    }
    return po::write(header, r.entries);
}

// Messages that pocount counts as translated, fuzzy and untranslated.
std::array<int, 3> pocountOf(const QString& path)
{
    const ProcessResult r = runProgram(peer(QStringLiteral("pocount")), {QStringLiteral("--csv"), path});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return {-1, -1, -1};
    const QStringList fields = lines[1].split(QLatin1Char(','));
    if (fields.size() < 7)
        return {-1, -1, -1};
    return {fields[1].trimmed().toInt(), fields[4].trimmed().toInt(), fields[6].trimmed().toInt()};
}

class ToolStringsBuilds : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const ProcessResult r = runTool({QStringLiteral("sample"), dir.path()});
        if (r.exitCode == 1 && r.err.contains("no sample"))
            GTEST_SKIP() << "this build has no sample";
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        oldImage = dir.filePath(QStringLiteral("S10XEVL1.BIN"));
        table = dir.filePath(QStringLiteral("RussianUPLowerS100.tra"));
    }

    // The sample with its string table 16 bytes on; `change` edits it.
    QString movedBuild(const QString& name, const std::function<void(QByteArray&)>& change = {})
    {
        QByteArray image = readFile(oldImage);
        const QByteArray area = image.mid(kStart, kEnd - kStart);
        image.replace(kStart, kMoved, QByteArray(kMoved, '\xFF'));
        image.replace(kStart + kMoved, area.size(), area);
        if (change)
            change(image);
        return writeFile(dir, name, image);
    }

    ProcessResult exportFrom(const QString& image, const QString& out, std::uint32_t shift,
                             const QStringList& more = {})
    {
        return runTool(QStringList{QStringLiteral("export-strings"), image, QStringLiteral("-o"), out,
                                   QStringLiteral("--table"), table, QStringLiteral("--start"), hexOf(kStart + shift),
                                   QStringLiteral("--end"), hexOf(kEnd + shift)} +
                       more);
    }

    ProcessResult importInto(const QString& image, const QString& in, const QString& srec, std::uint32_t shift)
    {
        return runTool({QStringLiteral("import-strings"), image, in, QStringLiteral("--srec"), srec,
                        QStringLiteral("--table"), table, QStringLiteral("--start"), hexOf(kStart + shift),
                        QStringLiteral("--end"), hexOf(kEnd + shift)});
    }

    // The texts of the table as an export keyed by the text lists them.
    std::vector<QString> textsOf(const QString& image, std::uint32_t shift)
    {
        const QString out = dir.filePath(QStringLiteral("texts%1.po").arg(++exports));
        EXPECT_EQ(exportFrom(image, out, shift).exitCode, 0);
        std::vector<QString> texts;
        for (const po::Entry& e : po::read(readFile(out)).entries)
            texts.push_back(e.id);
        return texts;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QString oldImage, table;
    int exports = 0;
};

TEST_F(ToolStringsBuilds, MsgmergeKeepsEveryTranslationAndImportFindsEveryString)
{
    const QString msgmerge = peer(QStringLiteral("msgmerge")), msgfmt = peer(QStringLiteral("msgfmt"));
    if (msgmerge.isEmpty() || msgfmt.isEmpty())
        GTEST_SKIP() << "gettext is not installed";
    ASSERT_EQ(exportFrom(oldImage, path(QStringLiteral("old.po")), 0).exitCode, 0);
    const std::vector<QString> sources = textsOf(oldImage, 0);
    ASSERT_EQ(sources.size(), 96u);
    writeFile(dir, QStringLiteral("old-translated.po"), translatedAll(readFile(path(QStringLiteral("old.po")))));

    const QString moved = movedBuild(QStringLiteral("NEW.BIN"));
    ASSERT_EQ(exportFrom(moved, path(QStringLiteral("new-build.po")), kMoved).exitCode, 0);

    // gettext keys a message by its text: every translation carries over,
    // none fuzzy, with the references of the new build.
    ProcessResult r = runProgram(msgmerge, {QStringLiteral("--quiet"), path(QStringLiteral("old-translated.po")),
                                            path(QStringLiteral("new-build.po")), QStringLiteral("-o"),
                                            path(QStringLiteral("merged.po"))});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const po::ReadResult merged = po::read(readFile(path(QStringLiteral("merged.po"))));
    ASSERT_TRUE(merged.ok) << merged.error.toStdString();
    ASSERT_EQ(merged.entries.size(), 96u);
    const po::ReadResult newBuild = po::read(readFile(path(QStringLiteral("new-build.po"))));
    ASSERT_EQ(newBuild.entries.size(), 96u);
    for (std::size_t i = 0; i < merged.entries.size(); ++i) {
        const po::Entry& e = merged.entries[i];
        EXPECT_FALSE(e.fuzzy()) << e.id.toStdString();
        EXPECT_EQ(e.translation, reversed(e.id));
        EXPECT_EQ(e.references, newBuild.entries[i].references) << e.id.toStdString();
    }
    r = runProgram(msgfmt, {QStringLiteral("--check"), QStringLiteral("--statistics"), QStringLiteral("-o"),
                            path(QStringLiteral("merged.mo")), path(QStringLiteral("merged.po"))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("96 translated messages.")) << r.err.toStdString();

    // The old file straight into the new build: every text is found where it
    // stands now.
    r = importInto(moved, path(QStringLiteral("old-translated.po")), path(QStringLiteral("old.s3")), kMoved);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("96 of 96 strings translated; 1036 bytes at 0x227680 written")) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    std::vector<QString> expected;
    for (const QString& s : sources)
        expected.push_back(reversed(s));
    EXPECT_EQ(textsOf(moved, kMoved), expected);
    EXPECT_EQ(runTool({QStringLiteral("verify"), path(QStringLiteral("old.s3")), moved}).exitCode, 0);

    // The merged file into a fresh copy of the new build does the same.
    const QString again = movedBuild(QStringLiteral("NEW2.BIN"));
    r = importInto(again, path(QStringLiteral("merged.po")), path(QStringLiteral("merged.s3")), kMoved);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("96 of 96 strings translated;")) << r.out.toStdString();
    EXPECT_EQ(readFile(again), readFile(moved));
}

TEST_F(ToolStringsBuilds, AStringChangedInTheNewBuildIsReportedAndLeftAlone)
{
    ASSERT_EQ(exportFrom(oldImage, path(QStringLiteral("old.po")), 0).exitCode, 0);
    const QByteArray translated = translatedAll(readFile(path(QStringLiteral("old.po"))));
    writeFile(dir, QStringLiteral("old-translated.po"), translated);
    qsizetype at = -1;
    const QString changed = movedBuild(QStringLiteral("CHANGED.BIN"), [&](QByteArray& image) {
        at = image.indexOf(QByteArray("Settings\0", 9), kStart);
        ASSERT_GT(at, 0);
        image.replace(at, 8, QByteArray("Setup\0\0\0", 8));
    });
    ASSERT_GT(at, 0);
    const int line = static_cast<int>(translated.left(translated.indexOf("msgid \"Settings\"")).count('\n')) + 1;

    const ProcessResult r =
        importInto(changed, path(QStringLiteral("old-translated.po")), path(QStringLiteral("c.s3")), kMoved);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("95 of 96 strings translated (1 string changed in this build left as it is);"))
        << r.out.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("orvane-tool: note: %1:%2: the string at %3 is now \"Setup\", not \"Settings\" "
                             "(changed in this build; left as it is)\n")
                  .arg(path(QStringLiteral("old-translated.po")))
                  .arg(line)
                  .arg(hexOf(static_cast<std::uint32_t>(at))));
    EXPECT_EQ(readFile(changed).mid(at, 8), QByteArray("Setup\0\0\0", 8));
    // Every other string has its translation.
    const std::vector<QString> sources = textsOf(oldImage, 0);
    std::vector<QString> expected;
    for (const QString& s : sources)
        expected.push_back(s == QLatin1String("Settings") ? QStringLiteral("Setup") : reversed(s));
    EXPECT_EQ(textsOf(changed, kMoved), expected);
}

// The file as translators' tools read it, in both forms: one entry per text
// (a text in two slots, and an empty slot, which has no entry) and one per
// slot.
TEST_F(ToolStringsBuilds, BothFormsPassGettextAndTranslateToolkit)
{
    const QString msgfmt = peer(QStringLiteral("msgfmt"));
    if (msgfmt.isEmpty() || peer(QStringLiteral("pocount")).isEmpty())
        GTEST_SKIP() << "gettext or translate-toolkit is not installed";
    // "Да" twice and an empty slot at the start of the table.
    const QString image = movedBuild(QStringLiteral("DUP.BIN"), [](QByteArray& img) {
        const qsizetype at = img.indexOf(QByteArray("No\0", 3), kStart + kMoved);
        ASSERT_GT(at, 0);
        img.replace(at, 2, QByteArray("\x84\xA0", 2)); // "Да" in the sample's phone codes
        img.replace(kStart + 8, 8, QByteArray(8, '\0'));
    });
    struct Case {
        const char* name;
        QStringList more;
        std::size_t entries;
        int counted; // pocount passes over the entry of the empty slot
    };
    const Case cases[] = {
        {"by text", {}, 95, 95},
        {"by offset", {QStringLiteral("--offset-contexts")}, 97, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out =
            path(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".po"));
        // From 8 bytes before the moved table: 8 zero bytes, then its strings.
        const ProcessResult r = runTool(QStringList{QStringLiteral("export-strings"), image, QStringLiteral("-o"), out,
                                                    QStringLiteral("--table"), table, QStringLiteral("--start"),
                                                    hexOf(kStart + 8), QStringLiteral("--end"), hexOf(kEnd + kMoved)} +
                                        c.more);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const ProcessResult check =
            runProgram(msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), path(QStringLiteral("x.mo")), out});
        EXPECT_EQ(check.exitCode, 0) << check.err.toStdString();
        EXPECT_TRUE(check.err.isEmpty()) << check.err.toStdString();
        EXPECT_EQ(po::read(readFile(out)).entries.size(), c.entries);
        EXPECT_EQ(pocountOf(out), (std::array<int, 3>{0, 0, c.counted}));
    }
    const QByteArray byText = readFile(path(QStringLiteral("by-text.po")));
    const qsizetype da = byText.indexOf("msgid \"Да\"");
    ASSERT_GT(da, 0);
    const QByteArray before = byText.left(da);
    EXPECT_EQ(before.mid(before.lastIndexOf("#:")).count(' '), 2) << before.toStdString(); // two references
}

} // namespace
