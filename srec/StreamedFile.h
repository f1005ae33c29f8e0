#pragma once

#include "base/FileAccess.h"

#include <QString>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// An output file created new and written in pieces, such as S-record text
// coming out of SRecordEncoder. The disk writes run on a writer thread of
// their own while the caller makes the next pieces, and the disk is started on
// every few MiB written, so that the flush at the end waits for little more
// than the last of them. Only the writes and the flush happen on that thread; the file is
// created, committed and removed by the caller. The file is a draft (base/FileAccess.h)
// until commit(): until then its name is free, and an interruption removes it.
namespace orvane {

class StreamedFile {
public:
    StreamedFile() = default;
    ~StreamedFile(); // removes the file unless commit() succeeded
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    // Starts `path`, which must not exist (or, with `replace`, a regular file
    // there that commit() replaces in one rename, keeping its permission
    // bits). False (errnum() set) when it cannot.
    bool create(const QString& path, bool replace = false);
    // Queues a copy of the bytes; false once any write has failed.
    bool write(const char* data, std::size_t size);
    // Waits for every write, flushes the file to the disk, closes it and gives
    // it its name. On any failure the file is removed and errnum() tells why.
    bool commit();
    int errnum() const { return errnum_; }

private:
    struct Piece {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    void writerLoop();
    void stopWriter();
    void discard();

    Draft draft_;
    bool replace_ = false;
    int fd_ = -1;
    int errnum_ = 0; // set by the caller's thread only, from writerError_ when it joins
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Piece> free_;  // empty buffers to fill
    std::vector<Piece> queue_; // filled buffers, oldest first
    bool closing_ = false;
    int writerError_ = 0;
};

} // namespace orvane
