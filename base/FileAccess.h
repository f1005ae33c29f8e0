#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// File access as the editors need it: every read or write opens the file anew
// and closes it before returning. Failures carry the system's text for errno
// (strerror, cut to 200 bytes), which the windows show in a caption-less box.
namespace orvane {

QString systemErrorText(int errnum);

struct FileError {
    int errnum = 0;
    QString text; // the system's message; or a message of ours when errnum is 0
};

// Reads `size` bytes at `offset` of an existing file opened read-only (others may
// read and write it meanwhile). Bytes the file lacks read as zero, so the result
// is always `size` bytes long; `bytesRead` says how many came from the file.
struct RangeRead {
    QByteArray bytes;
    std::int64_t bytesRead = 0;
    std::int64_t fileSize = 0;
};
std::optional<RangeRead> readFileRange(const QString& path, std::uint64_t offset, std::uint64_t size,
                                       FileError* error = nullptr);

// The size of an existing regular file, or nothing (error filled) when it cannot
// be opened for reading.
std::optional<std::int64_t> fileSize(const QString& path, FileError* error = nullptr);

// One block to be written at a file offset.
struct Patch {
    std::uint64_t offset = 0;
    QByteArray bytes;
};

// Writes the patches into an existing file (never created, never truncated,
// never grown: a patch reaching past the end is refused before anything is
// written). When a write fails part-way, the bytes already replaced are put back
// from what was read before writing, as far as the disk allows.
enum class PatchResult { Written, OpenFailed, PastEnd, WriteFailed };
struct PatchOutcome {
    PatchResult result = PatchResult::Written;
    FileError error;
    std::int64_t fileSize = 0;
    std::size_t failedPatch = 0; // index of the patch that lay past the end or failed
    // WriteFailed: whether the bytes that were there before are back on the disk.
    bool restored = false;
};
PatchOutcome writePatchesToExistingFile(const QString& path, const std::vector<Patch>& patches);

// Creates a new file exclusively (fails when the name exists) and writes all of
// `content`, flushed to the disk. On any failure after creation the partial file
// is removed, so no half-written file stays behind.
enum class CreateResult { Written, CreateFailed, WriteFailed };
struct CreateOutcome {
    CreateResult result = CreateResult::Written;
    FileError error;
};
CreateOutcome createNewFileWith(const QString& path, const QByteArray& content);

// Writes `content` as `path`, replacing the file there: a new file is written
// beside it (same folder, so on the same file system), flushed to the disk,
// and renamed over the old one, and the folder is flushed. Any failure removes
// the new file and leaves the old one whole. Only a regular file (or no file)
// is replaced; the new file takes the old one's permission bits.
CreateOutcome replaceFileWith(const QString& path, const QByteArray& content);

// The same in two steps, for a writer that has more to do between them: the
// new file is written beside `path` (stage), then renamed over it (commit) or
// removed again (discard), the old file staying whole until the commit.
struct StagedReplacement {
    QByteArray tempPath; // empty when nothing is staged
    QByteArray targetPath;
    QByteArray folder;
};
CreateOutcome stageReplacement(const QString& path, const QByteArray& content, StagedReplacement& staged);
CreateOutcome commitReplacement(StagedReplacement& staged);
void discardReplacement(StagedReplacement& staged);

} // namespace orvane
