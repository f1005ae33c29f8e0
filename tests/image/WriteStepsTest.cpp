// The delivery stopped at each step of its write: the step made to fail as a
// disk would, or the process ended there as by SIGKILL or a power cut (a
// child process that _exits: forked on POSIX, on Windows this program run
// again for the one case). Whatever the step, the image's name holds the
// old image or the new one, and the S-record file exists only beside the new
// one. And the files changed under the writer while it works (renamed over,
// cut short, given another name) are refused before the image changes.
#include "image/FlashOutput.h"

#include "base/FileAccess.h"

#include "support/ByteList.h"
#include "support/FileLinks.h"
#include "support/ProcessRun.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace orvane;
using namespace orvane::test;

namespace {

constexpr int kStoppedHere = 77;

QByteArray oldImage() { return countingBytes(64, 0x30); }

// A character table and a glyph block, as the font writer gives them.
const std::vector<Patch> kPatches{{4, "TABL"}, {32, "GLYPHS"}};

QByteArray newImage()
{
    QByteArray b = oldImage();
    b.replace(4, 4, "TABL");
    b.replace(32, 6, "GLYPHS");
    return b;
}

struct StepCase {
    const char* name;
    WriteStep step;
    std::size_t patch;
    bool imageNewAfter; // where the write has got to once this step is passed
};

const StepCase kSteps[] = {
    {"Checked", WriteStep::Checked, 0, false},
    {"SRecordWritten", WriteStep::SRecordWritten, 0, false},
    {"ImageCopied", WriteStep::ImageCopied, 0, false},
    {"TableWritten", WriteStep::PatchWritten, 0, false},
    {"GlyphsWritten", WriteStep::PatchWritten, 1, false},
    {"ImageFlushed", WriteStep::ImageFlushed, 0, false},
    {"ImageReplaced", WriteStep::ImageReplaced, 0, true},
    {"SRecordPlaced", WriteStep::SRecordPlaced, 0, true},
};

struct Folder {
    QTemporaryDir dir;
    QString image;
    QString srec;
    FirmwareImage file;
    Folder()
    {
        image = writeFile(dir, QStringLiteral("fw.bin"), oldImage());
        srec = dir.filePath(QStringLiteral("out.s3"));
        file = FirmwareImage(image);
        EXPECT_TRUE(file.read(0, 64).status.ok());
    }
    // Every name in the folder but the image and the S-record file.
    QStringList others() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("fw.bin"));
        names.removeAll(QStringLiteral("out.s3"));
        return names;
    }
};

bool atStep(const StepCase& c, WriteStep step, std::size_t patch)
{
    return step == c.step && (step != WriteStep::PatchWritten || patch == c.patch);
}

class WriteSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(WriteSteps, AFailedStepLeavesTheOldImageAndNoSRecordFile)
{
    const StepCase& c = GetParam();
    Folder f;
    f.file.setWriteStepHook([&c](WriteStep step, std::size_t patch) { return !atStep(c, step, patch); });
    const FlashOutcome out = writeFlashOutput(true, f.file, kPatches, f.srec);
    if (c.imageNewAfter) {
        // Past the rename nothing fails: the write is whole.
        EXPECT_TRUE(out.ok()) << out.message().text().toStdString();
        EXPECT_EQ(readFile(f.image), newImage());
        EXPECT_EQ(readFile(f.srec), sRecordFileOf(kPatches));
    } else {
        EXPECT_FALSE(out.ok());
        EXPECT_FALSE(out.message().text().isEmpty());
        EXPECT_TRUE(out.message().text().contains(f.image) || out.message().text().contains(f.srec))
            << out.message().text().toStdString();
        EXPECT_EQ(readFile(f.image), oldImage());
        EXPECT_FALSE(QFileInfo::exists(f.srec));
    }
    EXPECT_EQ(f.others(), QStringList()) << "no draft left beside them";
}

// The write of the case in a process of its own that ends at the step; its
// exit status.
#ifdef Q_OS_WIN
// The folder of the parent's case, in the environment of the child (this
// program run again for that case alone).
constexpr const char* kChildFolder = "ORVANE_WRITE_STEPS_FOLDER";

int writeInAChild(const StepCase&, Folder& f)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolder), f.dir.path());
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--gtest_filter=%1.%2")
                            .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    return orvane::test::runProcess(child).exitCode;
}
#else
int writeInAChild(const StepCase& c, Folder& f)
{
    f.file.setWriteStepHook([&c](WriteStep step, std::size_t patch) {
        if (atStep(c, step, patch))
            ::_exit(kStoppedHere);
        return true;
    });
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        writeFlashOutput(true, f.file, kPatches, f.srec);
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
#endif

TEST_P(WriteSteps, AProcessEndedAtAStepLeavesTheOldImageOrTheNewOne)
{
    const StepCase& c = GetParam();
#ifdef Q_OS_WIN
    if (const QString folder = qEnvironmentVariable(kChildFolder); !folder.isEmpty()) {
        // The child: the parent's image read anew, written, ended at the step.
        FirmwareImage file(QDir(folder).filePath(QStringLiteral("fw.bin")));
        if (!file.read(0, 64).status.ok())
            std::_Exit(3);
        file.setWriteStepHook([&c](WriteStep step, std::size_t patch) {
            if (atStep(c, step, patch))
                std::_Exit(kStoppedHere);
            return true;
        });
        writeFlashOutput(true, file, kPatches, QDir(folder).filePath(QStringLiteral("out.s3")));
        std::_Exit(0);
    }
#endif
    Folder f;
    ASSERT_EQ(writeInAChild(c, f), kStoppedHere) << "the step was not reached";

    const QByteArray image = readFile(f.image);
    EXPECT_EQ(image, c.imageNewAfter ? newImage() : oldImage());
    // The S-record file only once the image has its new bytes, and then whole.
    if (QFileInfo::exists(f.srec)) {
        EXPECT_EQ(image, newImage());
        EXPECT_EQ(readFile(f.srec), sRecordFileOf(kPatches));
    }
    EXPECT_EQ(QFileInfo::exists(f.srec), c.step == WriteStep::SRecordPlaced);
    // What a process ended at once leaves: drafts under names of their own,
    // never a half-written file under a final name.
    for (const QString& name : f.others()) {
        EXPECT_TRUE(name.startsWith(QLatin1String(".fw.bin.")) || name.startsWith(QLatin1String(".out.s3.")))
            << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EachStep, WriteSteps, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

// Without the image the S-record file alone: made whole, then named.
TEST(WriteStepsWithoutImage, TheSRecordFileIsWholeOrAbsent)
{
    for (const WriteStep stop : {WriteStep::SRecordWritten, WriteStep::SRecordPlaced}) {
        Folder f;
        f.file.setWriteStepHook([stop](WriteStep step, std::size_t) { return step != stop; });
        const FlashOutcome out = writeFlashOutput(false, f.file, kPatches, f.srec);
        EXPECT_EQ(out.ok(), stop == WriteStep::SRecordPlaced);
        EXPECT_EQ(QFileInfo::exists(f.srec), stop == WriteStep::SRecordPlaced);
        EXPECT_EQ(readFile(f.image), oldImage());
        EXPECT_EQ(f.others(), QStringList());
    }
}

// Changes by another program while the S-record file is made durable, the
// moment between the checks and the rename: refused, with the image's name
// left on what that program put there, and no S-record file.
TEST(WriteStepsUnderChange, AnImageChangedBeforeTheRenameIsRefused)
{
    struct Case {
        const char* what;
        void (*change)(const Folder& f);
        QByteArray (*expected)();
    };
    const Case cases[] = {
        {"another file renamed over it",
         [](const Folder& f) {
             const QString other = writeFile(f.dir, QStringLiteral("other.bin"), QByteArray(64, 'o'));
             ASSERT_TRUE(renameOver(other, f.image));
         },
         [] { return QByteArray(64, 'o'); }},
        {"cut short", [](const Folder& f) { ASSERT_TRUE(QFile::resize(f.image, 10)); },
         [] { return oldImage().left(10); }},
        {"given a second name",
         [](const Folder& f) { ASSERT_TRUE(makeHardLink(f.image, f.dir.filePath(QStringLiteral("alias.bin")))); },
         [] { return oldImage(); }},
    };
    for (const Case& c : cases) {
        Folder f;
        bool changed = false;
        f.file.setWriteStepHook([&](WriteStep step, std::size_t) {
            if (step == WriteStep::SRecordWritten && !changed) {
                changed = true;
                c.change(f);
            }
            return true;
        });
        const FlashOutcome out = writeFlashOutput(true, f.file, kPatches, f.srec);
        EXPECT_TRUE(changed) << c.what;
        EXPECT_EQ(out.result, FlashResult::ImageNotAsRead) << c.what << ": " << out.message().text().toStdString();
        EXPECT_TRUE(out.message().text().contains(f.image)) << c.what;
        EXPECT_EQ(readFile(f.image), c.expected()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(f.srec)) << c.what;
        QStringList others = f.others();
        others.removeAll(QStringLiteral("alias.bin"));
        EXPECT_EQ(others, QStringList()) << c.what;
    }
}

// A hard link is another name of the same file: a new file in its place
// would leave that name on the old bytes. Refused, both names as they were.
TEST(WriteStepsLinks, AnImageWithAnotherNameIsRefused)
{
    Folder f;
    const QString alias = f.dir.filePath(QStringLiteral("alias.bin"));
    ASSERT_TRUE(makeHardLink(f.image, alias));
    const FlashOutcome out = writeFlashOutput(true, f.file, kPatches, f.srec);
    EXPECT_EQ(out.result, FlashResult::ImageHasLinks);
    EXPECT_EQ(out.imageLinks, 2u);
    EXPECT_TRUE(out.message().text().contains(f.image)) << out.message().text().toStdString();
    EXPECT_TRUE(out.message().text().contains(QStringLiteral("жестких ссылок: 2")))
        << out.message().text().toStdString();
    EXPECT_EQ(readFile(f.image), oldImage());
    EXPECT_EQ(readFile(alias), oldImage());
    EXPECT_FALSE(QFileInfo::exists(f.srec));
}

#ifndef Q_OS_WIN // Windows files have no such modes and owners, and no symbolic link here.
// The new file takes the old one's place whole: its permission bits, its
// owner and group (where this process may give them), its holes, and a
// symbolic link to it stays a link to the new bytes.
TEST(WriteStepsReplacement, KeepsModeOwnerHolesAndTheLink)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.bin"));
    const QByteArray nativeReal = QFile::encodeName(real);
    // 8 MiB with 64 bytes of data at the start and a hole after them.
    {
        const int fd = ::open(nativeReal.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, oldImage().constData(), 64, 0), 64);
        ASSERT_EQ(::ftruncate(fd, 8 << 20), 0);
        ::close(fd);
    }
    ASSERT_EQ(::chmod(nativeReal.constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(nativeReal.constData(), 4321, 4322), 0);
    }
    const QString link = dir.filePath(QStringLiteral("fw.bin"));
    ASSERT_TRUE(QFile::link(real, link));

    FirmwareImage image(link);
    ASSERT_TRUE(image.read(0, 64).status.ok());
    const FlashOutcome out = writeFlashOutput(true, image, kPatches, dir.filePath(QStringLiteral("out.s3")));
    ASSERT_TRUE(out.ok()) << out.message().text().toStdString();

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(nativeReal.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(st.st_size, 8 << 20);
    EXPECT_LT(st.st_blocks * 512, 1 << 20) << "the hole was filled in";
    EXPECT_EQ(readFile(real).left(64), newImage());
    // The image's identity follows the new file: a second write goes ahead.
    EXPECT_TRUE(writeFlashOutput(true, image, {{0, "again"}}, dir.filePath(QStringLiteral("two.s3"))).ok());
    EXPECT_TRUE(readFile(real).startsWith("again"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
}

#endif

} // namespace
