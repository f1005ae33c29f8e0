/*
 * Carries the tool's reading and writing: text to the standard streams, output files created or
 * replaced, and inputs read up to a cap. Trouble with files and streams is thrown as cli::Refusal,
 * but the plain print functions do not look at their writes; checkStdout() finds a failed one
 * later through the stream's error flag. A path of "-" stands for standard output or standard
 * input, depending on the side it is used on. Outputs are compared with the inputs before they are
 * opened. Content for a NewFile goes through write(), which reports failure by its result, and
 * then commit(), which throws.
 */
#include "tool/Output.h"

#include "base/FileAccess.h"
#include "base/FileIdentity.h"
#include "base/Platform.h"
#include "operations/TranslationFiles.h"
#include "tool/Cli.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>

namespace orvane::tool {

void printOutBytes(const QByteArray& bytes)
{
    // The length is passed along, so zero bytes inside the data go out as well.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void printOut(const QString& text) { printOutBytes(text.toUtf8()); }

void printErr(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Standard output is buffered, so it is flushed first to keep the message behind the text
    // printed before it when both reach the same terminal.
    std::fflush(stdout);
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

void printNote(const QString& text)
{
    // The line break is added after escaping, so it stays a real one.
    printErr(QStringLiteral("orvane-tool: note: ") + escapedText(text) + QLatin1Char('\n'));
}

QString escapedText(const QString& text) { return ops::escapedText(text); }

// Drawing is limited to a terminal, which keeps carriage returns and escape sequences out of a
// redirected log.
Progress::Progress(const QString& what) : what_(what), active_(isTerminal(stderr)) {}

Progress::~Progress()
{
    // Returns to the start of the line and erases it, but only if update() ever drew something.
    if (shown_)
        std::fputs("\r\033[K", stderr);
}

void Progress::update(double share)
{
    if (!active_)
        return;
    // The fraction is cut off, so 0.421 and 0.429 both give 42 and the second call draws nothing.
    const int percent = static_cast<int>(share * 100.0);
    if (percent == lastPercent_)
        return;
    lastPercent_ = percent;
    shown_ = true;
    const QByteArray line = QStringLiteral("\r%1: %2%").arg(what_).arg(percent).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

namespace {

[[noreturn]] void stdoutFailed(int errnum)
{
    throw cli::Refusal(QStringLiteral("cannot write to standard output: %1")
                           .arg(errnum ? systemErrorText(errnum) : QStringLiteral("write error")));
}

} // namespace

void checkStdout()
{
    // Cleared so that a stale value is not reported. If the flush succeeds but an earlier write
    // had set the error flag, errno normally stays 0 and the message falls back to "write error".
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        stdoutFailed(errno);
}

namespace {

NamedFile toolFile(const QString& path, int standardStream, const QString& streamName)
{
    // The stream is identified by its descriptor, so a shell redirection onto one of the input
    // files is noticed as well.
    if (path == QLatin1String("-"))
        return {streamName, identityOfDescriptor(standardStream)};
    return namedFile(path);
}

} // namespace

void refuseOutputsAmongInputs(const QStringList& outputs, const QStringList& inputs)
{
    std::vector<NamedFile> out;
    std::vector<NamedFile> in;
    for (const QString& path : outputs)
        out.push_back(toolFile(path, STDOUT_FILENO, QStringLiteral("standard output")));
    for (const QString& path : inputs)
        in.push_back(toolFile(path, STDIN_FILENO, QStringLiteral("standard input")));
    if (const std::optional<OutputIsInput> match = outputAmongInputs(out, in))
        throw cli::Refusal(outputIsInputMessage(*match).text());
}

NewFile::NewFile(const QString& path, bool replace, const QStringList& inputs)
    : path_(path), toStdout_(path == QLatin1String("-"))
{
    refuseOutputsAmongInputs({path}, inputs);
    if (toStdout_)
        return;
    // Asking to replace a file that does not exist is plain creation; this flag also picks the
    // wording of later failures.
    replacing_ = replace && QFileInfo::exists(path);
    // Written under a name of its own beside the old file and renamed over it
    // by commit(), so that a failure leaves the old file whole.
    if (replacing_ && !QFileInfo(path).isFile())
        throw cli::Refusal(QStringLiteral("cannot replace %1: not a regular file").arg(path));
    if (file_.create(path, replacing_))
        return;
    if (replacing_)
        throw cli::Refusal(
            QStringLiteral("cannot create a new file beside %1: %2").arg(path, systemErrorText(file_.errnum())));
    throw cli::Refusal(QStringLiteral("cannot create %1: %2").arg(path, systemErrorText(file_.errnum())));
}

NewFile::~NewFile() = default;

bool NewFile::write(const char* data, std::size_t size)
{
    if (!toStdout_)
        return file_.write(data, size);
    // After the first failure nothing more is sent, and the first error number is kept for
    // commit().
    if (errnum_ != 0)
        return false;
    errno = 0;
    // A short count is a failure even if errno was not set; EIO then stands in, because a nonzero
    // errnum_ is what marks the stream as failed.
    if (std::fwrite(data, 1, size, stdout) != size)
        errnum_ = errno ? errno : EIO;
    return errnum_ == 0;
}

void NewFile::commit()
{
    if (toStdout_) {
        if (errnum_ != 0)
            stdoutFailed(errnum_);
        // Earlier writes may still sit in the buffer, so their failure can first show in this
        // flush.
        checkStdout();
        return;
    }
    if (!file_.commit())
        throw cli::Refusal(QStringLiteral("cannot write %1: %2 (%3)")
                               .arg(path_, systemErrorText(file_.errnum()),
                                    replacing_ ? QStringLiteral("the old file is unchanged")
                                               : QStringLiteral("the file was removed")));
}

cli::OptionSpec forceOption()
{
    return {QStringLiteral("force"),
            {},
            false,
            {},
            QStringLiteral("replace the output file if it exists (atomically: the old file stays whole on failure)")};
}

void writeNewFile(const QString& path, const QByteArray& content, bool replace, const QStringList& inputs)
{
    refuseOutputsAmongInputs({path}, inputs);
    if (path == QLatin1String("-")) {
        // The inputs were compared above, so none are passed on. The result of write() can be
        // dropped because commit() throws for a failure it remembered.
        NewFile out(path);
        out.write(content.constData(), static_cast<std::size_t>(content.size()));
        out.commit();
        return;
    }
    refuseUnlessCreated(path, replace ? replaceFileWith(path, content) : createNewFileWith(path, content), replace);
}

void refuseUnlessCreated(const QString& path, const CreateOutcome& outcome, bool replace)
{
    // Results other than the two tested here return quietly, and the caller goes on as after
    // success.
    if (outcome.result == CreateResult::CreateFailed)
        throw cli::Refusal(QStringLiteral("cannot create %1: %2").arg(path, outcome.error.message(path).text()));
    if (outcome.result == CreateResult::WriteFailed)
        throw cli::Refusal(QStringLiteral("cannot write %1: %2%3")
                               .arg(path, outcome.error.text,
                                    replace ? QStringLiteral(" (the old file is unchanged)")
                                            : QStringLiteral(" (the file was removed)")));
}

QString capText(std::int64_t cap)
{
    const QString bytes = QStringLiteral("%1 bytes").arg(cap);
    // The larger unit is tried first, since whole MiB are whole KiB too. 1048576 gives "1 MiB
    // (1048576 bytes)", 3072 gives "3 KiB (3072 bytes)", and 1536 divides evenly by neither and
    // stays "1536 bytes".
    if (cap >= (1 << 20) && cap % (1 << 20) == 0)
        return QStringLiteral("%1 MiB (%2)").arg(cap >> 20).arg(bytes);
    if (cap >= (1 << 10) && cap % (1 << 10) == 0)
        return QStringLiteral("%1 KiB (%2)").arg(cap >> 10).arg(bytes);
    return bytes;
}

namespace {

[[noreturn]] void tooLarge(const QString& role, const QString& where, std::int64_t cap)
{
    throw cli::Refusal(QStringLiteral("%1 %2 holds more than %3, the most this command reads; nothing was written")
                           .arg(role, where, capText(cap)));
}

} // namespace

QByteArray readWholeFile(const QString& path, const QString& role, std::int64_t cap)
{
    // A FIFO or device is refused before any read: it could block or never end.
    WholeFile read = readRegularFile(path, cap);
    // Tested ahead of the general failure, so an input over the cap gets the message that states
    // the limit.
    if (!read.ok && read.error.errnum == EFBIG)
        tooLarge(role, path, cap);
    if (!read.ok)
        throw cli::Refusal(read.error.notRegular
                               ? QStringLiteral("cannot open %1 %2").arg(role, read.error.message(path).text())
                               : QStringLiteral("cannot open %1 %2: %3").arg(role, path, read.error.text));
    // A member of a local object is not moved on return by itself; without std::move the bytes
    // would be copied.
    return std::move(read.bytes);
}

QByteArray readInputFile(const QString& path, const QString& role, std::int64_t cap)
{
    if (path != QLatin1String("-"))
        return readWholeFile(path, role, cap);
    InputStream in(path, role);
    QByteArray bytes;
    constexpr std::size_t piece = std::size_t{1} << 20;
    while (true) {
        const auto at = static_cast<std::size_t>(bytes.size());
        // Room for a whole piece is added, then cut back to what arrived. data() is taken after
        // the resize, which may move the array.
        bytes.resize(static_cast<qsizetype>(at + piece));
        const std::size_t got = in.read(bytes.data() + at, piece, cap);
        bytes.resize(static_cast<qsizetype>(at + got));
        // Zero can only mean the end of input: read() throws once the cap is passed, so until then
        // it asks for at least one byte.
        if (got == 0)
            break;
    }
    bytes.squeeze();
    return bytes;
}

InputStream::InputStream(const QString& path, const QString& role) : path_(path), role_(role)
{
    if (path == QLatin1String("-")) {
        // owned_ stays unset on this path, so the destructor leaves standard input open.
        fd_ = 0; // standard input on every system
        return;
    }
    FileError error;
    fd_ = openRegularFile(path, O_RDONLY, error);
    if (fd_ < 0)
        throw cli::Refusal(error.notRegular ? QStringLiteral("cannot open %1 %2").arg(role, error.message(path).text())
                                            : QStringLiteral("cannot open %1 %2: %3").arg(role, path, error.text));
    owned_ = true;
    if (DescriptorIdentity st; identifyFile(fd_, st))
        size_ = st.size;
}

InputStream::~InputStream()
{
    if (owned_)
        closeFile(fd_);
}

std::size_t InputStream::read(char* dst, std::size_t size, std::int64_t cap)
{
    const QString where = owned_ ? path_ : QStringLiteral("on standard input");
    // One byte past the cap is asked for, so that an input of exactly the cap
    // is whole and one byte more is refused.
    const auto room = static_cast<std::size_t>(std::max<std::int64_t>(cap + 1 - done_, 0));
    // With a cap of 100 and 98 bytes done, at most 3 are asked for. Two more make exactly 100 and
    // pass; three make 101 and are refused below.
    const std::size_t want = std::min(size, room);
    const std::int64_t n = readSome(fd_, dst, want);
    if (n < 0) {
        // Saved at once, because building the message may change errno.
        const int errnum = errno;
        throw cli::Refusal(
            owned_ ? QStringLiteral("cannot read %1 %2: %3").arg(role_, path_, systemErrorText(errnum))
                   : QStringLiteral("cannot read %1 from standard input: %2").arg(role_, systemErrorText(errnum)));
    }
    done_ += n;
    if (done_ > cap)
        tooLarge(role_, where, cap);
    return static_cast<std::size_t>(n);
}

// The prefix is added after upper-casing, so its x stays small: 43981 gives 0xABCD.
QString hex(std::uint64_t value) { return QStringLiteral("0x") + QString::number(value, 16).toUpper(); }

// Padded to two digits, so 10 gives 0A.
QString hexByte(std::uint8_t value) { return QString::number(value, 16).toUpper().rightJustified(2, QChar('0')); }

} // namespace orvane::tool
