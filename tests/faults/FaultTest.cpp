// Faults on real files while the two writers ("Создать SREC-файл" of the font
// editor and of the string editor) deliver their blocks: a full disk under the
// S-record file and under the image, a read-only image, an image removed or
// cut short after it was read, an S-record name that is taken, a folder where
// the image should be, another file or other bytes under the image's name
// than were read, another writer holding the image. Each must end in one clear message, leave no S-record
// file behind, and leave the image byte for byte as it was.
#include "app/FontEditorWindow.h"
#include "base/FileAccess.h"
#include "string_editor/StringEditorWindow.h"
#include "strings/TranslationTable.h"
#include "support/FileLinks.h"
#include "support/FontEditorControls.h"
#include "support/GridRows.h"
#include "support/HeldLock.h"
#include "support/ScriptedMessages.h"
#include "support/SmallFileSystem.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace orvane;
using namespace orvane::test;

namespace {

// The image both writers work on: 0x3000 bytes in three 4 KiB pages.
//  page 0: the font directory at 0x100, the header at 0x500, the character
//          table at 0x560, and strings from 0xFF0 running over into page 1;
//  page 2: the glyph block at 0x2000.
// Written sparse, only page 0 takes room on the disk: the glyph block and the
// strings' second half are holes, so that writing them on a full disk fails
// after the writes into page 0 have gone through.
constexpr qsizetype kImageSize = 0x3000;
constexpr int kDirectory = 0x100;
constexpr int kHeader = 0x500;
constexpr int kTable = 0x560;
constexpr int kBlock = 0x2000;
constexpr int kStrings = 0xFF0;
constexpr int kStringsEnd = 0x1030;

void put16(QByteArray& b, int at, unsigned v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

QByteArray imageBytes()
{
    QByteArray img(kImageSize, '\0');
    // Font "Prop", proportional, height 8, codes 0-3 with the widths 3, 4, 2, 5
    // laid from 8 in code order; the block is 8 + 14 = 22 bytes.
    img.replace(kDirectory, 4, "Prop");
    img[kDirectory + 21] = 1;
    img[kDirectory + 22] = 1;
    put32(img, kDirectory + 32, kHeader);
    img[kHeader + 4] = 8;
    put16(img, kHeader + 8, 3);
    put32(img, kHeader + 12, kTable);
    put32(img, kHeader + 16, kBlock);
    const int widths[] = {3, 4, 2, 5};
    int offset = 8;
    for (int c = 0; c < 4; ++c) {
        img[kTable + 4 * c] = 1;
        img[kTable + 4 * c + 1] = static_cast<char>(widths[c]);
        put16(img, kTable + 4 * c + 2, static_cast<unsigned>(offset));
        offset += widths[c];
    }
    for (int i = 0; i < offset; ++i)
        img[kBlock + i] = static_cast<char>(0x5A ^ (i * 29));
    // Strings: "Hello", "World", then "Tail" across the page boundary.
    img.replace(kStrings, 16, QByteArray("Hello\0\0\0World\0\0\0", 16));
    img.replace(0x1000, 8, QByteArray("Tail\0\0\0\0", 8));
    return img;
}

// Writes the image densely, or only its first page into a file of full size.
bool writeImage(const QString& path, bool sparse)
{
    const QByteArray img = imageBytes();
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray part = sparse ? img.left(0x1000) : img;
    return f.write(part) == part.size() && f.resize(kImageSize);
}

// Fills a file system until it has no room left.
void fillUp(const QString& path)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray chunk(1024, 'f');
    while (filler.write(chunk) == chunk.size() && filler.flush()) {}
}

#ifdef Q_OS_WIN
// Makes a file read-only by its attribute, where that stops this process
// (Wine run by root maps it to permission bits, which do not). Undone on
// destruction.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : path_(QDir::toNativeSeparators(path).toStdWString())
    {
        if (!SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY))
            return;
        set_ = true;
        const HANDLE h = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        else
            stops_ = GetLastError() == ERROR_ACCESS_DENIED;
    }
    ~ReadOnlyFile()
    {
        if (set_)
            SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool active() const { return stops_; }
    int errnum() const { return EACCES; }

private:
    std::wstring path_;
    bool set_ = false;
    bool stops_ = false;
};
#else
// Makes a file read-only for this process as firmly as it can: as root, whom
// permission bits do not stop, with the immutable attribute (chattr +i);
// otherwise by its mode. Undone on destruction.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : path_(QFile::encodeName(path))
    {
        if (::geteuid() != 0) {
            if (::chmod(path_.constData(), 0444) == 0) {
                mode_ = true;
                errnum_ = EACCES;
            }
            return;
        }
        const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) {
                immutable_ = true;
                errnum_ = EPERM;
            }
        }
        ::close(fd);
    }
    ~ReadOnlyFile()
    {
        if (mode_)
            ::chmod(path_.constData(), 0644);
        if (immutable_) {
            const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool active() const { return mode_ || immutable_; }
    int errnum() const { return errnum_; }

private:
    QByteArray path_;
    bool mode_ = false;
    bool immutable_ = false;
    int errnum_ = 0;
};
#endif

// One of the two windows that write: read its data from the image, change
// something (so that a write would change bytes of page 0), write.
class Writer {
public:
    virtual ~Writer() = default;
    virtual void read(const QString& image) = 0;
    virtual void edit() = 0;
    virtual void setImageName(const QString& name) = 0;
    virtual void setSRecordName(const QString& name) = 0;
    virtual void write() = 0;
    // Whether the edit is still waiting to be written, where the window keeps
    // track of it.
    virtual bool editStillUnsaved() const = 0;
    // The image as the window read it, which its write goes through.
    virtual FirmwareImage& image() = 0;
};

class FontWriter : public Writer {
public:
    explicit FontWriter(const QString& settings) : window_(nullptr, settings) {}
    void read(const QString& image) override
    {
        ui(window_).imageField->setFileName(image);
        ui(window_).seFontTableOffset->setValue(kDirectory);
        ui(window_).Button3Click();
        ASSERT_EQ(ui(window_).fontList->count(), 1);
        ui(window_).fontList->setCurrentIndex(0);
        ui(window_).ComboBox1Change();
        ui(window_).Button1Click();
        ASSERT_EQ(ui(window_).characters->recordCount(), 4);
    }
    void edit() override
    {
        // Code 1 narrowed from 4 to 2: the table and the glyphs after it move.
        test::selectRow(window_, 1);
        ui(window_).characters->editRow(test::currentRowOf(window_), [](CharRecord& r) { r.CharWidth = 2; });
        ASSERT_TRUE(window_.fontDocument.UnsavedChanges());
    }
    void setImageName(const QString& name) override { ui(window_).imageField->setFileName(name); }
    void setSRecordName(const QString& name) override
    {
        ui(window_).sRecordDialog.choose = [name] { return name; };
    }
    void write() override { ui(window_).Button2Click(); }
    bool editStillUnsaved() const override { return window_.fontDocument.UnsavedChanges(); }
    FirmwareImage& image() override { return window_.fontSession.LoadedImage; }

private:
    FontEditorWindow window_;
};

class StringWriter : public Writer {
public:
    StringWriter() : form_(nullptr) {}
    void read(const QString& image) override
    {
        form_.imageField->setFileName(image);
        form_.seStringOffset->setValue(kStrings);
        form_.seEndAddress->setValue(kStringsEnd);
        form_.Button1Click();
        // Three strings; two where the second page is a hole (sparse image).
        ASSERT_GE(form_.strings->recordCount(), 2);
    }
    void edit() override
    {
        form_.strings->editRow(0, [](StringRecord& r) {
            r.DATA1 = QStringLiteral("Jelly");
            r.DATA1Bytes = "Jelly";
        });
    }
    void setImageName(const QString& name) override { form_.imageField->setFileName(name); }
    void setSRecordName(const QString& name) override
    {
        form_.sRecordDialog.choose = [name] { return name; };
    }
    void write() override { form_.Button2Click(); }
    bool editStillUnsaved() const override { return true; } // the string editor keeps no such flag
    FirmwareImage& image() override { return form_.session.LoadedImage; }

private:
    StringEditorWindow form_;
};

enum class Fault {
    None,              // the control: everything is written
    SRecordDiskFull,   // no room for the S-record file
    ImageDiskFull,     // no room for the image's holes
    ReadOnlyImage,     // the image cannot be opened for writing
    ImageRemoved,      // removed after reading
    ImageTruncated,    // cut short after reading, before the blocks' end
    SRecordExists,     // the S-record name is taken
    SRecordFolderGone, // the S-record file's folder does not exist
    ImageIsFolder,     // the file field names a folder
    // The image written must be the image read:
    ImageReplaced,    // another file of the same bytes renamed over it
    ImageSymlinked,   // the name turned into a symlink to a copy
    ReadBytesChanged, // a byte the write replaces changed in place
    ImageLocked,      // another writer holds the image's lock
};

struct FaultCase {
    const char* name;
    Fault fault;
};

const FaultCase kFaults[] = {
    {"NoFault", Fault::None},
    {"SRecordDiskFull", Fault::SRecordDiskFull},
    {"ImageDiskFull", Fault::ImageDiskFull},
    {"ReadOnlyImage", Fault::ReadOnlyImage},
    {"ImageRemoved", Fault::ImageRemoved},
    {"ImageTruncated", Fault::ImageTruncated},
    {"SRecordExists", Fault::SRecordExists},
    {"SRecordFolderGone", Fault::SRecordFolderGone},
    {"ImageIsFolder", Fault::ImageIsFolder},
    {"ImageReplaced", Fault::ImageReplaced},
    {"ImageSymlinked", Fault::ImageSymlinked},
    {"ReadBytesChanged", Fault::ReadBytesChanged},
    {"ImageLocked", Fault::ImageLocked},
};

// Changes one byte of a file in place (same file, same size).
void flipByte(const QString& path, qint64 at)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    char c = 0;
    ASSERT_TRUE(f.getChar(&c));
    ASSERT_TRUE(f.seek(at));
    ASSERT_TRUE(f.putChar(static_cast<char>(c ^ 0x01)));
}

enum class WriterKind { Font, Strings };

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(WriterKind k, std::ostream* os) { *os << (k == WriterKind::Font ? "font writer" : "string writer"); }

class WriterFault : public ::testing::TestWithParam<std::tuple<WriterKind, FaultCase>> {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { writer.reset(); }

    std::unique_ptr<Writer> makeWriter()
    {
        if (std::get<0>(GetParam()) == WriterKind::Font)
            return std::make_unique<FontWriter>(dir.filePath(QStringLiteral("orvane.ini")));
        auto w = std::make_unique<StringWriter>();
        boxes.clear(); // the translation table's load error at opening (no table is named)
        return w;
    }

    QTemporaryDir dir;
    ScriptedMessages boxes;
    std::unique_ptr<Writer> writer;
};

TEST_P(WriterFault, OneClearMessageNoSRecordFileLeftImageUnchanged)
{
    const Fault fault = std::get<1>(GetParam()).fault;
    std::unique_ptr<SmallFileSystem> small;
    if (fault == Fault::SRecordDiskFull || fault == Fault::ImageDiskFull) {
        small = std::make_unique<SmallFileSystem>("size=64k");
        if (!small->mounted())
            GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    }

    QString image = dir.filePath(QStringLiteral("S10XEVL1.BIN"));
    if (fault == Fault::ImageDiskFull)
        image = small->filePath(QStringLiteral("S10XEVL1.BIN"));
    QString srec = dir.filePath(QStringLiteral("out.s3"));
    if (fault == Fault::SRecordDiskFull)
        srec = small->filePath(QStringLiteral("out.s3"));
    ASSERT_TRUE(writeImage(image, fault == Fault::ImageDiskFull));

    writer = makeWriter();
    writer->read(image);
    writer->edit();
    writer->setSRecordName(srec);
    boxes.clear();

    // The fault, after reading and before writing.
    int expectedErrno = 0;
    std::unique_ptr<ReadOnlyFile> readOnly;
    const QByteArray takenContent = "S00600004844521B\r\n";
    QString folder;
    std::unique_ptr<HeldLock> lock;
    switch (fault) {
    case Fault::None: break;
    case Fault::SRecordDiskFull:
    case Fault::ImageDiskFull:
        fillUp(small->filePath(QStringLiteral("filler")));
        expectedErrno = ENOSPC;
        break;
    case Fault::ReadOnlyImage:
        readOnly = std::make_unique<ReadOnlyFile>(image);
        if (!readOnly->active())
            GTEST_SKIP() << "cannot make a file read-only here";
        expectedErrno = readOnly->errnum();
        break;
    case Fault::ImageRemoved:
        ASSERT_TRUE(QFile::remove(image));
        expectedErrno = ENOENT;
        break;
    case Fault::ImageTruncated:
        ASSERT_TRUE(QFile::resize(image, kStrings + 8)); // strings and glyph block reach beyond it
        break;
    case Fault::SRecordExists:
        writeFile(dir, QStringLiteral("out.s3"), takenContent);
        expectedErrno = EEXIST;
        break;
    case Fault::SRecordFolderGone:
        srec = dir.filePath(QStringLiteral("no-such-folder/out.s3"));
        writer->setSRecordName(srec);
        expectedErrno = ENOENT;
        break;
    case Fault::ImageIsFolder:
        folder = dir.filePath(QStringLiteral("folder.bin"));
        ASSERT_TRUE(QDir().mkpath(folder));
        writer->setImageName(folder);
        expectedErrno = EISDIR;
        break;
    case Fault::ImageReplaced: {
        const QString copy = dir.filePath(QStringLiteral("copy.bin"));
        ASSERT_TRUE(writeImage(copy, false));
        ASSERT_TRUE(renameOver(copy, image));
        break;
    }
    case Fault::ImageSymlinked: {
        const QString copy = dir.filePath(QStringLiteral("copy.bin"));
        ASSERT_TRUE(writeImage(copy, false));
        ASSERT_TRUE(QFile::remove(image));
        // Windows makes no symbolic link here: the name becomes a second name
        // of the copy instead, another file all the same.
        ASSERT_TRUE(kSymbolicLinks ? makeSymbolicLink(copy, image) : makeHardLink(copy, image));
        break;
    }
    case Fault::ReadBytesChanged:
        flipByte(image, kBlock + 1);    // inside the glyph block the font writer replaces
        flipByte(image, kStrings + 10); // inside the string area
        break;
    case Fault::ImageLocked:
        lock = std::make_unique<HeldLock>(image);
        ASSERT_TRUE(lock->locked());
        break;
    }
    const bool imageThere = QFileInfo(image).isFile();
    const QByteArray imageHash = imageThere ? sha256Of(image) : QByteArray();
    const qint64 imageSize = imageThere ? QFileInfo(image).size() : -1;

    writer->write();
    lock.reset();

    if (fault == Fault::None) {
        EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join('\n').toStdString();
        EXPECT_TRUE(QFileInfo(srec).isFile());
        EXPECT_NE(sha256Of(image), imageHash) << "the control write must change the image";
        EXPECT_EQ(QFileInfo(image).size(), imageSize);
        return;
    }

    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join('\n').toStdString();
    const auto& box = boxes.shown()[0];
    EXPECT_EQ(box.icon, MsgIcon::Error);
    if (expectedErrno != 0)
        EXPECT_TRUE(box.text.contains(systemErrorText(expectedErrno))) << box.text.toStdString();
    else
        EXPECT_TRUE(box.text.contains(image)) << box.text.toStdString();

    if (fault == Fault::SRecordExists)
        EXPECT_EQ(readFile(srec), takenContent);
    else
        EXPECT_FALSE(QFileInfo::exists(srec));

    if (imageThere) {
        EXPECT_EQ(sha256Of(image), imageHash);
        EXPECT_EQ(QFileInfo(image).size(), imageSize);
    } else {
        EXPECT_FALSE(QFileInfo::exists(image)) << "a missing image must not be created";
    }
    if (!folder.isEmpty()) {
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
    EXPECT_TRUE(writer->editStillUnsaved());
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<WriterKind, FaultCase>>& info)
{
    return std::string(std::get<0>(info.param) == WriterKind::Font ? "Font_" : "Strings_") +
           std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(BothWriters, WriterFault,
                         ::testing::Combine(::testing::Values(WriterKind::Font, WriterKind::Strings),
                                            ::testing::ValuesIn(kFaults)),
                         caseName);

// Faults in the middle of the write, at its steps: another file renamed over
// the image or the image cut short while the S-record file is being made
// durable, a disk failing between the character table and the glyph block.
// The window shows one box naming the image; the name keeps what is there
// (the other file, the cut file, the old image), and no S-record file exists.
enum class MidWrite { RenamedOver, CutShort, FirstPatchFails };

struct MidWriteCase {
    const char* name;
    MidWrite fault;
};

const MidWriteCase kMidWrite[] = {
    {"RenamedOverWhileTheSRecordFileIsMade", MidWrite::RenamedOver},
    {"CutShortWhileTheSRecordFileIsMade", MidWrite::CutShort},
    {"DiskFailsAfterTheFirstBlock", MidWrite::FirstPatchFails},
};

class WriterMidWrite : public ::testing::TestWithParam<std::tuple<WriterKind, MidWriteCase>> {
protected:
    QTemporaryDir dir;
    ScriptedMessages boxes;
};

TEST_P(WriterMidWrite, TheNameKeepsWhatIsThereAndNoSRecordFileIsMade)
{
    const MidWrite fault = std::get<1>(GetParam()).fault;
    const QString image = dir.filePath(QStringLiteral("S10XEVL1.BIN"));
    const QString srec = dir.filePath(QStringLiteral("out.s3"));
    ASSERT_TRUE(writeImage(image, false));
    std::unique_ptr<Writer> writer;
    if (std::get<0>(GetParam()) == WriterKind::Font)
        writer = std::make_unique<FontWriter>(dir.filePath(QStringLiteral("orvane.ini")));
    else
        writer = std::make_unique<StringWriter>();
    writer->read(image);
    writer->edit();
    writer->setSRecordName(srec);
    boxes.clear();

    const QByteArray other(kImageSize, 'o');
    bool reached = false;
    writer->image().setWriteStepHook([&](WriteStep step, std::size_t patch) {
        if (fault == MidWrite::FirstPatchFails) {
            reached = reached || (step == WriteStep::PatchWritten && patch == 0);
            return !(step == WriteStep::PatchWritten && patch == 0);
        }
        if (step != WriteStep::SRecordWritten)
            return true;
        reached = true;
        if (fault == MidWrite::RenamedOver) {
            const QString copy = writeFile(dir, QStringLiteral("other.bin"), other);
            EXPECT_TRUE(renameOver(copy, image));
        } else {
            EXPECT_TRUE(QFile::resize(image, 1000));
        }
        return true;
    });
    writer->write();
    EXPECT_TRUE(reached);

    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(boxes.shown()[0].text.contains(image)) << boxes.shown()[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(srec));
    switch (fault) {
    case MidWrite::RenamedOver: EXPECT_EQ(readFile(image), other); break;
    case MidWrite::CutShort: EXPECT_EQ(readFile(image), imageBytes().left(1000)); break;
    case MidWrite::FirstPatchFails: EXPECT_EQ(readFile(image), imageBytes()); break;
    }
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("S10XEVL1.BIN"));
    left.removeAll(QStringLiteral("orvane.ini"));
    EXPECT_EQ(left, QStringList()) << "no draft left beside them";
    EXPECT_TRUE(writer->editStillUnsaved());
}

INSTANTIATE_TEST_SUITE_P(BothWriters, WriterMidWrite,
                         ::testing::Combine(::testing::Values(WriterKind::Font, WriterKind::Strings),
                                            ::testing::ValuesIn(kMidWrite)),
                         [](const ::testing::TestParamInfo<std::tuple<WriterKind, MidWriteCase>>& param) {
                             return std::string(std::get<0>(param.param) == WriterKind::Font ? "Font_" : "Strings_") +
                                    std::get<1>(param.param).name;
                         });

#ifndef Q_OS_WIN // Windows has no FIFO in a folder, and its devices (NUL) are no files the windows find.
// A FIFO with no writer where a regular file belongs: opening it for reading
// the ordinary way waits for a writer that never comes. Each reader refuses it
// at once, says so where the window speaks, and reads nothing.
class NotARegularFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fifo = dir.filePath(QStringLiteral("fifo"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    }
    QTemporaryDir dir;
    QString fifo;
    ScriptedMessages boxes;
};

TEST_F(NotARegularFile, AsTheSettingsFile)
{
    FontEditorWindow window(nullptr, fifo);
    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join('\n').toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.contains(fifo)) << boxes.shown()[0].text.toStdString();
}

TEST_F(NotARegularFile, AsTheImageOfTheFontWindow)
{
    const QString image = dir.filePath(QStringLiteral("S10XEVL1.BIN"));
    ASSERT_TRUE(writeImage(image, false));
    FontEditorWindow window(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
    ui(window).imageField->setFileName(image);
    ui(window).seFontTableOffset->setValue(kDirectory);
    ui(window).Button3Click();
    ASSERT_EQ(ui(window).fontList->count(), 1);
    ui(window).fontList->setCurrentIndex(0);
    ui(window).ComboBox1Change();
    boxes.clear();

    ui(window).imageField->setFileName(fifo);
    ui(window).Button1Click();
    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join('\n').toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.contains(fifo)) << boxes.shown()[0].text.toStdString();
    EXPECT_FALSE(ui(window).characters->isOpen() && ui(window).characters->recordCount() > 0);

    // "Прочесть шрифты" on it says nothing, as for any image it cannot open.
    ui(window).Button3Click();
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(NotARegularFile, AsTheImageAndTheTableOfTheStringEditor)
{
    StringEditorWindow form(nullptr);
    boxes.clear();
    form.imageField->setFileName(fifo);
    form.Button1Click();
    EXPECT_TRUE(form.strings->isEmpty());

    QString name = fifo;
    bool accept = true;
    form.FilenameEdit2AfterDialog(name, accept);
    EXPECT_FALSE(accept);
    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Ошибка загрузки таблицы перекодировки"));
}

#endif

} // namespace
