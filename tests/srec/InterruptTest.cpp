// SIGINT, SIGTERM and SIGHUP while a program makes its files: a child process
// with the program's InterruptCleanup gets as far as a case says, tells the
// test so through a pipe and waits; the test sends the signal. The child must
// end by that signal, with nothing it made left behind and a file it was
// replacing as it was.
#include "base/FileAccess.h"
#include "srec/StreamedFile.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// What the child has made when the signal comes; it writes its own files
// into `dir`, and `out.bin` there holds "old" before it starts.
struct MadeCase {
    const char* name;
    void (*make)(const QString& dir);
    bool oldFileKept; // out.bin "old" is still there afterwards (else no out.bin)
};

void streamed(const QString& dir, bool replace)
{
    // Leaked on purpose: the child never returns from waiting.
    auto* file = new StreamedFile;
    if (!file->create(QDir(dir).filePath(QStringLiteral("out.bin")), replace))
        ::_exit(3);
    const QByteArray piece(1 << 20, 's');
    for (int i = 0; i < 3; ++i)
        file->write(piece.constData(), static_cast<std::size_t>(piece.size()));
}

const MadeCase kMade[] = {
    {"StreamedDraft",
     [](const QString& dir) {
         QFile::remove(QDir(dir).filePath(QStringLiteral("out.bin")));
         streamed(dir, false);
     },
     false},
    {"StreamedReplacement", [](const QString& dir) { streamed(dir, true); }, true},
    {"NewFileOfAnUnfinishedCommand",
     [](const QString& dir) {
         QFile::remove(QDir(dir).filePath(QStringLiteral("out.bin")));
         if (createNewFileWith(QDir(dir).filePath(QStringLiteral("out.bin")), "made").result != CreateResult::Written)
             ::_exit(3);
     },
     false},
    {"StagedReplacement",
     [](const QString& dir) {
         auto* staged = new StagedReplacement;
         if (stageReplacement(QDir(dir).filePath(QStringLiteral("out.bin")), "new", *staged).result !=
             CreateResult::Written)
             ::_exit(3);
     },
     true},
    {"DraftFolder",
     [](const QString& dir) {
         FileError error;
         const QByteArray temp = makeDraftFolder(QDir(dir).filePath(QStringLiteral("folder")), error);
         if (temp.isEmpty() ||
             createNewFileWith(QFile::decodeName(temp) + QStringLiteral("/a.bin"), "a").result != CreateResult::Written)
             ::_exit(3);
     },
     true},
    {"FolderNamedBeforeTheEnd",
     [](const QString& dir) {
         FileError error;
         const QString folder = QDir(dir).filePath(QStringLiteral("folder"));
         const QByteArray temp = makeDraftFolder(folder, error);
         if (temp.isEmpty() ||
             createNewFileWith(QFile::decodeName(temp) + QStringLiteral("/a.bin"), "a").result != CreateResult::Written)
             ::_exit(3);
         if (!publishDraftFolder(temp, folder, {QStringLiteral("a.bin")}, error))
             ::_exit(3);
     },
     true},
};

struct SignalCase {
    const char* name;
    int signal;
};

const SignalCase kSignals[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};

class Interrupted : public ::testing::TestWithParam<std::tuple<MadeCase, SignalCase>> {};

// Runs `body` in a child with the cleanup installed; once it has written 'r'
// to `ready`, sends `signal`, then (with `sendGo`) writes a byte to `go`.
// Returns the child's wait status (-2 when it never got ready).
using ChildBody = std::function<void(const QString& dir, int ready, int go)>;
int runInterrupted(const ChildBody& body, const QString& dir, int signal, bool sendGo)
{
    int ready[2];
    int go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        {
            // Ended as a program's main() ends it: the cleanup goes first.
            InterruptCleanup cleanup;
            body(dir, ready[1], go[0]);
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c = 0;
    const bool reached = ::read(ready[0], &c, 1) == 1 && c == 'r';
    ::kill(child, signal);
    if (sendGo && ::write(go[1], "g", 1) != 1)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(go[1]);
    return reached ? status : -2;
}

TEST_P(Interrupted, RemovesWhatItMadeAndEndsByTheSignal)
{
    const MadeCase& made = std::get<0>(GetParam());
    const SignalCase& sig = std::get<1>(GetParam());
    QTemporaryDir dir;
    writeFile(dir, QStringLiteral("out.bin"), "old");

    const int status = runInterrupted(
        [&made](const QString& d, int ready, int go) {
            made.make(d);
            if (::write(ready, "r", 1) != 1)
                ::_exit(4);
            char c = 0;
            while (::read(go, &c, 1) != 0) {} // the signal ends it here
            ::_exit(5);
        },
        dir.path(), sig.signal, false);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), sig.signal);

    QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (made.oldFileKept) {
        EXPECT_EQ(readFile(dir.filePath(QStringLiteral("out.bin"))), QByteArray("old"));
        names.removeAll(QStringLiteral("out.bin"));
    }
    EXPECT_EQ(names, QStringList()) << "left behind";
}

INSTANTIATE_TEST_SUITE_P(EachSignal, Interrupted,
                         ::testing::Combine(::testing::ValuesIn(kMade), ::testing::ValuesIn(kSignals)),
                         [](const ::testing::TestParamInfo<std::tuple<MadeCase, SignalCase>>& param) {
                             return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
                         });

// A signal that comes while a name is being given waits for it: the file is
// then whole under its name, and the process still ends by the signal.
TEST(InterruptHold, ASignalWaitsForTheHoldToEnd)
{
    QTemporaryDir dir;
    const int status = runInterrupted(
        [](const QString& d, int ready, int goFd) {
            InterruptHold hold;
            if (::write(ready, "r", 1) != 1)
                ::_exit(4);
            char c = 0;
            if (::read(goFd, &c, 1) != 1) // the signal has been sent by now
                ::_exit(4);
            Draft draft;
            FileError error;
            if (!openDraft(QDir(d).filePath(QStringLiteral("whole.bin")), 0644, false, draft, error) ||
                ::write(draft.fd, "whole", 5) != 5 || !publishDraft(draft, false, error, true))
                ::_exit(3);
        },
        dir.path(), SIGTERM, true);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("whole.bin"))), QByteArray("whole"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("whole.bin")});
}

} // namespace
