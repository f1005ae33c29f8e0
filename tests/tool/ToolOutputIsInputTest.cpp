// No command writes over what it reads: an output that is one of the inputs,
// by its own name, through a symbolic or a hard link, or as standard output
// redirected into it, is refused with --force too, and every file stays as it
// was.
#include "tool/ToolProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace orvane::test;

namespace {

// Both names are relative and match files that the sample command writes. The tool runs inside the
// test folder, so they serve as arguments, as link targets and as the text expected in messages.
constexpr const char* kImage = "S10XEVL1.BIN";
constexpr const char* kTable = "RussianUPLowerS100.tra";

// Every name in the folder with its bytes, its inode and what a link leads to.
struct Entry {
    QByteArray bytes;
    // Shows a file that was replaced by another with the same bytes, which a comparison of
    // contents alone would miss. It stays 0 when the lookup fails.
    std::uint64_t inode = 0; // on Windows the file index
    QString linkTarget;
    // The map comparison in the tests uses this for the values and compares the names too, so an
    // added, removed or renamed file also counts as a change.
    bool operator==(const Entry&) const = default;
};

std::map<QString, Entry> snapshot(const QString& folder)
{
    std::map<QString, Entry> all;
    const QDir dir(folder);
    // Hidden files are listed so that a leftover temporary file shows up. Folders are not listed,
    // so "sub" is not part of a snapshot.
    for (const QString& name : dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        Entry e;
        // Opening follows a symbolic link, so a link's entry holds the bytes of its target. A file
        // that cannot be opened keeps empty bytes.
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            e.bytes = f.readAll();
#ifdef Q_OS_WIN
        // An access mode of 0 is enough to query the file's information, and the reparse point
        // flag opens a link itself instead of what it leads to.
        const HANDLE h = CreateFileW(QDir::toNativeSeparators(dir.filePath(name)).toStdWString().c_str(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        BY_HANDLE_FILE_INFORMATION info{};
        if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info))
            e.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
#else
        struct stat st {};
        // lstat, not stat: it gives the link's own inode, so a link replaced by a regular file is
        // noticed. With stat it would report the target's inode.
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0)
            e.inode = st.st_ino;
#endif
        e.linkTarget = QFile::symLinkTarget(dir.filePath(name));
        all[name] = e;
    }
    return all;
}

// Each test gets a fresh folder with the sample, a font and a strings file exported from it, and
// further names that lead to the same files. The tests then aim outputs at these names and compare
// snapshots of the folder.
class ToolOutputIsInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp is fatal, and GoogleTest then does not run the test body, so
        // the cases never start on a half-prepared folder.
        ASSERT_TRUE(dir.isValid());
        // The sample image and table, a font and the strings exported from them.
        ASSERT_EQ(runTool({QStringLiteral("sample"), dir.path()}).exitCode, 0);
        // f.bdf is the input of the import-font cases below, which pass the same two numbers.
        ASSERT_EQ(tool({QStringLiteral("export-font"), kImage, QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("-o"), QStringLiteral("f.bdf")})
                      .exitCode,
                  0);
        ASSERT_EQ(
            tool({QStringLiteral("export-strings"), kImage, QStringLiteral("-o"), QStringLiteral("x.po")}).exitCode, 0);
#ifdef Q_OS_WIN
        // Symbolic links need a privilege on Windows; hard links do not.
        ASSERT_TRUE(CreateHardLinkW(
            QDir::toNativeSeparators(dir.filePath(QStringLiteral("image-hard"))).toStdWString().c_str(),
            QDir::toNativeSeparators(dir.filePath(QString::fromLatin1(kImage))).toStdWString().c_str(), nullptr));
#else
        // The target is stored as a bare name, which the system resolves from the link's own
        // folder. Only the place of the link itself needs the full path.
        ASSERT_EQ(::symlink(kImage, path("image-link").constData()), 0);
        // A chain of two links, link-to-link to image-link to the image: reading just one level
        // would give image-link and miss the input.
        ASSERT_EQ(::symlink("image-link", path("link-to-link").constData()), 0);
        // A hard link has no target to read. It can be matched to the image only by the identity
        // of the file, not by resolving names.
        ASSERT_EQ(::link(path(kImage).constData(), path("image-hard").constData()), 0);
        ASSERT_EQ(::symlink(kTable, path("table-link").constData()), 0);
        ASSERT_EQ(::symlink("f.bdf", path("bdf-link").constData()), 0);
#endif
        // The case with "sub/../" needs this folder, as POSIX looks up "sub" before it goes back
        // up.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    }

    QByteArray path(const char* name) const { return QFile::encodeName(dir.filePath(QString::fromLatin1(name))); }

    // Runs in the test folder, so that arguments can be the short names which the messages are
    // expected to repeat.
    ProcessResult tool(const QStringList& args, const std::function<void()>& inChild = {})
    {
        return runTool(args, dir.path(), inChild);
    }

    QTemporaryDir dir;
};

TEST_F(ToolOutputIsInput, AnOutputThatIsAnInputIsRefusedWhateverForceSays)
{
    const QString force = QStringLiteral("--force");
    const QString img = QString::fromLatin1(kImage);
    const QString tra = QString::fromLatin1(kTable);
    struct Case {
        QStringList args;
        // Null marks the case whose output is not an input and which must succeed.
        const char* output; // as the message names them
        const char* input;
    };
    // Messages repeat the names as they were typed. Where "./RussianUPLowerS100.tra" is expected,
    // the arguments name no table, yet the table counts as an input. The image stays an input
    // under --no-image as well, and the bdf-link case has the link on the input side and the plain
    // name as output.
    const Case cases[] = {
        {{"import-strings", img, "x.po", "--srec", img, force}, kImage, kImage},
        {{"import-strings", img, "x.po", "--srec", "image-link", force}, "image-link", kImage},
        {{"import-strings", img, "x.po", "--srec", "image-hard", force, "--no-image"}, "image-hard", kImage},
        {{"import-strings", img, "x.po", "--srec", "x.po", force}, "x.po", "x.po"},
        {{"import-strings", img, "x.po", "--srec", "table-link", force}, "table-link", "./RussianUPLowerS100.tra"},
        {{"import-font", img, "0", "0", "f.bdf", "--srec", img, force}, kImage, kImage},
        {{"import-font", img, "0", "0", "f.bdf", "--srec", "link-to-link", force, "--no-image"},
         "link-to-link",
         kImage},
        {{"import-font", img, "0", "0", "bdf-link", "--srec", "f.bdf", force}, "f.bdf", "bdf-link"},
        {{"import-font", img, "0", "0", "f.bdf", "--srec", "sub/../" + img, force}, "sub/../S10XEVL1.BIN", kImage},
        {{"srec", img, "-o", img, force}, kImage, kImage},
        {{"srec", img, "-o", "image-hard", force}, "image-hard", kImage},
        {{"export-font", img, "0", "0", "-o", img, force}, kImage, kImage},
        {{"export-font", img, "0", "0", "-o", "table-link", "--table", tra, force}, "table-link", kTable},
        {{"export-strings", img, "-o", "image-link", force}, "image-link", kImage},
        {{"export-strings", img, "-o", "table-link", force}, "table-link", "./RussianUPLowerS100.tra"},
        {{"export-table", tra, "-o", "table-link", force}, "table-link", kTable},
        {{"map", img, "-o", "image-hard"}, "image-hard", kImage},
        {{"map", img, "-o", "./" + img}, "./S10XEVL1.BIN", kImage},
        // Last, as it replaces the link: what is not an input is written.
        {{"srec", "x.po", "-o", "image-hard", force}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
#ifdef Q_OS_WIN
        // The symbolic links were not made (see SetUp).
        if (c.args.filter(QStringLiteral("-link")).size() > 0)
            continue;
#endif
        // Taken anew for each case, so a failure is reported under the case that caused it.
        const auto before = snapshot(dir.path());
        const ProcessResult r = tool(c.args);
        if (!c.output) {
            // The check is by identity, not by name: another file is written.
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            // The folder is meant to change here, so the snapshots are not compared.
            continue;
        }
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // Both names are checked with the whole sentence, so a refusal for another reason, such as
        // an existing output, does not pass.
        EXPECT_TRUE(r.err.contains(QStringLiteral("the output %1 is the input %2 (the same file): nothing was written")
                                       .arg(QString::fromLatin1(c.output), QString::fromLatin1(c.input))
                                       .toUtf8()))
            << r.err.toStdString();
        // Covers the whole folder: contents, inodes, link targets and the set of names, so a
        // temporary file left behind fails too.
        EXPECT_TRUE(snapshot(dir.path()) == before);
    }
}

// Standard output redirected into an input (">>" keeps the file, so the
// shell cannot have cut it first) is an output like any other.
TEST_F(ToolOutputIsInput, StandardOutputIntoAnInputIsRefused)
{
    const QString img = QString::fromLatin1(kImage);
    // Here "-" stands for standard output, so no argument names the image as the output. The tool
    // can learn of it only from the open descriptor or handle.
    const QStringList commands[] = {
        {QStringLiteral("export-strings"), img, QStringLiteral("-o"), QStringLiteral("-")},
        {QStringLiteral("export-font"), img, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("-o"),
         QStringLiteral("-")},
        {QStringLiteral("srec"), img, QStringLiteral("-o"), QStringLiteral("-")},
    };
    // Encoded before the child starts and captured by value, so the child has only to open the
    // file and redirect.
    const QByteArray target = path(kImage);
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const auto before = snapshot(dir.path());
#ifdef Q_OS_WIN
        // The image opened for appending as the tool's standard output.
        SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        // Append access with OPEN_EXISTING neither cuts nor creates the file, as with ">>". The
        // handle must be inheritable, or the child could not use it.
        const HANDLE out =
            CreateFileW(QDir::toNativeSeparators(QFile::decodeName(target)).toStdWString().c_str(), FILE_APPEND_DATA,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        QProcess p;
        p.setProgram(QStringLiteral(ORVANE_TOOL_PROGRAM));
        p.setArguments(args);
        p.setWorkingDirectory(dir.path());
        p.setCreateProcessArgumentsModifier([out](QProcess::CreateProcessArguments* a) {
            a->startupInfo->dwFlags |= STARTF_USESTDHANDLES;
            a->startupInfo->hStdOutput = out;
        });
        const ProcessResult r = runProcess(p);
        // Closed only after the run, because the child inherits the handle when it starts.
        CloseHandle(out);
#else
        const ProcessResult r = tool(args, [target] {
            // O_APPEND without O_TRUNC leaves the image whole on opening, so any change in the
            // snapshot comes from the tool's writes.
            const int fd = ::open(target.constData(), O_WRONLY | O_APPEND);
            ::dup2(fd, 1);
        });
#endif
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        // An output without a name of its own appears in the message as "standard output".
        EXPECT_TRUE(r.err.contains("the output standard output is the input S10XEVL1.BIN")) << r.err.toStdString();
        EXPECT_TRUE(snapshot(dir.path()) == before);
    }
}

} // namespace
