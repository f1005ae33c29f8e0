#pragma once

#include "image/FirmwareImage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Delivering a writer's result: the changed blocks into the firmware image (when
// asked) and as S-records of the same blocks, with nothing half-done.
// Everything that can be checked is checked before either file is touched; the
// S-record file is written under a temporary name before the new image is
// made, so that an existing S-record name or a full disk leaves both files as
// they were, and takes its name right after the new image took the image's.
// A crash at any moment leaves the old image or the new one, and an S-record
// file only beside the new one.
namespace orvane {

enum class FlashResult {
    Ok,
    ImageOpenFailed,     // the image cannot be opened (for reading its size or for writing)
    ImageNotAsRead,      // the image is another file or holds other bytes than were read
    ImageBusy,           // another program is writing the image (its lock is held)
    ImagePastEnd,        // a block would reach past the end of the image; nothing written
    SRecordCreateFailed, // the S-record file cannot be created new (e.g. it exists)
    SRecordWriteFailed,  // writing the S-record file failed; the partial file is removed
    ImageWriteFailed,    // writing a patch into the new image failed; the image as it was, no S-record file
    ImageStageFailed,    // the new image could not be made beside the old one; the image as it was
    ImageHasLinks,       // the image has other names (hard links); nothing written
    SRecordPlaceFailed,  // the image was written, but the S-record file could not take its name
};

struct FlashOutcome {
    FlashResult result = FlashResult::Ok;
    int errnum = 0;
    QString systemText; // the system's message for the failing call, when there is one
    FileError file;     // the failing call's error: the image's or the S-record file's
    QString imagePath;
    QString sRecordPath;
    // ImagePastEnd / ImageWriteFailed: the block concerned and the image's size.
    std::size_t patchIndex = 0;
    std::uint64_t patchOffset = 0;
    std::uint64_t patchLength = 0;
    std::int64_t imageSize = 0;
    // ImageWriteFailed: whether the image holds its old bytes (always, now
    // that the new image is written beside it).
    bool imageRestored = false;
    // ImageHasLinks: how many names the image has.
    std::uint64_t imageLinks = 0;

    bool ok() const { return result == FlashResult::Ok; }
    // Whether the windows show the system's text alone, in an error box
    // without a caption (opening or creating a file failed).
    bool isSystemText() const;
    // How it ended, naming the file and the block concerned: what the tool
    // prints and the action's outcome carries. Empty when it went through.
    Message message() const;
    // What a window's box and status line show: the system's text alone where
    // isSystemText(), else message().
    Message boxMessage() const;
    QString uiMessage() const { return boxMessage().text(); }
};

// The S-record file of the blocks, in their order: S0 header, S3 records, S7.
QByteArray sRecordFileOf(const std::vector<Patch>& patches);

// (1) when `updateImage`, the image must open for writing, be the file read
// with the bytes read, have no other name, not be locked by another writer,
// and hold every patch; (2) the S-record file of the patches, in their order,
// is written beside its name, which must be free (a failed or short write
// removes it); (3) when `updateImage`, the new image is written beside the old
// one and renamed over it (FirmwareImage::writePatches; on failure the draft
// of the S-record file is removed again and the image is as it was); (4) the
// S-record file takes its name.
// With `replaceSRecord`, an existing S-record file is replaced instead, so
// any failure before (4) leaves the old one whole.
FlashOutcome writeFlashOutput(bool updateImage, FirmwareImage& image, const std::vector<Patch>& patches,
                              const QString& sRecordPath, bool replaceSRecord = false);

} // namespace orvane
