#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Motorola S-records as the phones' flashing tools take them: one S0 header,
// S3 data records with 32-bit addresses (image file offsets), one fixed S7.
namespace orvane {

// The header block both editors write.
inline constexpr char kSRecordHeader[] = "By Tembrook";
// The termination record, always the same whatever came before it.
inline constexpr char kSRecordTermination[] = "S705A002000058\r\n";
// At most this many data bytes go into one record.
inline constexpr int kSRecordDataBytes = 16;

// Appends the records of one block to `file`, the buffer standing for the open
// S-record file (the caller writes it to disk in one go). `kind` 0 gives S0
// records (address ignored, written as 0000), 3 gives S3 records starting at
// `address`, 7 gives the fixed termination record (data and length ignored).
// An empty block of kind 0 or 3, a negative length, or any other kind appends
// nothing. Always returns 0.
std::int32_t WriteSRecords(QByteArray& file, std::uint8_t kind, std::uint32_t address, const std::uint8_t* data,
                           std::int32_t length);

// The number of bytes WriteSRecords appends for a block of kind 0 or 3.
std::int64_t sRecordBytesFor(std::uint8_t kind, std::int64_t length);

struct SRecordBlock {
    std::uint32_t address = 0;
    QByteArray bytes;
};

// A whole S-record file: the S0 header "By Tembrook", the S3 records of every
// block in the order given, the S7 termination. Sized once before writing.
QByteArray buildSRecordFile(const std::vector<SRecordBlock>& blocks);

// Where streamed S-record text goes: called with consecutive pieces of the
// file, each at most kSRecordChunkBytes long; returns false to stop (a failed
// write), after which nothing more is passed to it.
using SRecordSink = std::function<bool(const char* data, std::size_t size)>;

// The size of the pieces a streaming encoder hands to its sink (whole lines
// only, so a piece never ends inside a record).
inline constexpr std::size_t kSRecordChunkBytes = std::size_t{1} << 18;

// Renders records into one fixed buffer and hands it to the sink whenever the
// next line might not fit, so a file of any size costs the same memory. The
// lines are the ones WriteSRecords gives for the same calls.
class SRecordEncoder {
public:
    explicit SRecordEncoder(SRecordSink sink);
    ~SRecordEncoder();
    SRecordEncoder(const SRecordEncoder&) = delete;
    SRecordEncoder& operator=(const SRecordEncoder&) = delete;

    // The S0 records of `length` bytes (address 0000).
    bool header(const std::uint8_t* data, std::size_t length);
    // The S3 records of a block at `address`. A block passed in pieces whose
    // lengths are multiples of 16 gives the same lines as the whole block.
    bool data(std::uint32_t address, const std::uint8_t* bytes, std::size_t length);
    // The fixed S7 record.
    bool termination();
    // Hands what is left in the buffer to the sink; true when every piece was
    // taken.
    bool finish();
    bool failed() const { return failed_; }

private:
    bool records(std::uint8_t kind, std::uint32_t address, const std::uint8_t* bytes, std::size_t length);
    bool flush();

    SRecordSink sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

// The whole S-record file of buildSRecordFile, streamed into `sink` in pieces
// of at most kSRecordChunkBytes. Returns false as soon as the sink refuses one.
bool writeSRecordFile(const std::vector<SRecordBlock>& blocks, const SRecordSink& sink);

} // namespace orvane
