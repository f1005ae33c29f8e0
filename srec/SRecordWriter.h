#pragma once

#include <QByteArray>

#include <cstdint>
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

} // namespace orvane
