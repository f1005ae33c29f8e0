#include "srec/SRecordWriter.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvane {

namespace {

// Upper-case hex digit pairs for every byte value, high nibble first, so a
// byte costs one two-character copy.
struct HexPairs {
    char pair[256][2];
    constexpr HexPairs() : pair{}
    {
        constexpr char digits[] = "0123456789ABCDEF";
        for (int v = 0; v < 256; ++v) {
            pair[v][0] = digits[v >> 4];
            pair[v][1] = digits[v & 0x0F];
        }
    }
};
constexpr HexPairs kHex;

inline char* putByte(char* out, std::uint8_t v)
{
    std::memcpy(out, kHex.pair[v], 2);
    return out + 2;
}

// Address bytes of a record: two for S0, four for S3.
constexpr int addressBytes(std::uint8_t kind) { return kind == 0 ? 2 : 4; }

// Line of a record with n data bytes:
//   'S' <type> <count:2> <address:4|8> <data:2n> <checksum:2> CR LF
// where count = address bytes + n + 1, so the line is 2 + 2 * (count + 1) + 2
// characters: 48 for a full S3 record.
constexpr std::int64_t lineLength(std::uint8_t kind, std::int64_t n)
{
    return 2 + 2 * (addressBytes(kind) + n + 2) + 2;
}

// Renders one record at `out`; returns the end of the line. The checksum is
// the one's complement of the low byte of count + address + data bytes.
template <int N>
inline char* putRecordOf(char* out, std::uint8_t kind, std::uint32_t address, const std::uint8_t* data, int n)
{
    const int count = N > 0 ? N : n;
    const auto countByte = static_cast<std::uint8_t>(addressBytes(kind) + count + 1);
    unsigned sum = countByte;
    *out++ = 'S';
    *out++ = kind == 0 ? '0' : '3';
    out = putByte(out, countByte);
    if (kind == 0) {
        out = putByte(out, 0);
        out = putByte(out, 0);
    } else {
        for (int shift = 24; shift >= 0; shift -= 8) {
            const auto b = static_cast<std::uint8_t>(address >> shift);
            sum += b;
            out = putByte(out, b);
        }
    }
    for (int i = 0; i < count; ++i) {
        sum += data[i];
        out = putByte(out, data[i]);
    }
    out = putByte(out, static_cast<std::uint8_t>(0xFF - (sum & 0xFF)));
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

std::int64_t sRecordBytesFor(std::uint8_t kind, std::int64_t length)
{
    if ((kind != 0 && kind != 3) || length <= 0)
        return 0;
    const std::int64_t full = length / kSRecordDataBytes;
    const std::int64_t rest = length % kSRecordDataBytes;
    return full * lineLength(kind, kSRecordDataBytes) + (rest ? lineLength(kind, rest) : 0);
}

std::int32_t WriteSRecords(QByteArray& file, std::uint8_t kind, std::uint32_t address, const std::uint8_t* data,
                           std::int32_t length)
{
    if (kind == 7) {
        file.append(kSRecordTermination, static_cast<qsizetype>(sizeof kSRecordTermination - 1));
        return 0;
    }
    const std::int64_t bytes = sRecordBytesFor(kind, length);
    if (bytes == 0 || data == nullptr)
        return 0;
    // The output grows once by exactly the size of all lines; each line is then
    // rendered straight into its place, with no allocation per record.
    const qsizetype start = file.size();
    file.resize(start + static_cast<qsizetype>(bytes));
    char* out = file.data() + start;
    std::uint32_t next = address;
    std::int32_t done = 0;
    // Full records with their length known at compile time, then the rest.
    for (; length - done >= kSRecordDataBytes; done += kSRecordDataBytes) {
        out = putRecordOf<kSRecordDataBytes>(out, kind, next, data + done, kSRecordDataBytes);
        next += kSRecordDataBytes; // addresses wrap like the 32-bit field
    }
    if (done < length)
        putRecordOf<0>(out, kind, next, data + done, length - done);
    return 0;
}

SRecordEncoder::SRecordEncoder(SRecordSink sink)
    : sink_(std::move(sink)), buffer_(std::make_unique_for_overwrite<char[]>(kSRecordChunkBytes))
{
}

SRecordEncoder::~SRecordEncoder() = default;

bool SRecordEncoder::flush()
{
    if (failed_)
        return false;
    if (used_ > 0 && !sink_(buffer_.get(), used_))
        failed_ = true;
    used_ = 0;
    return !failed_;
}

bool SRecordEncoder::records(std::uint8_t kind, std::uint32_t address, const std::uint8_t* bytes, std::size_t length)
{
    if (failed_)
        return false;
    if (length == 0 || bytes == nullptr)
        return true;
    constexpr auto fullLine = static_cast<std::size_t>(lineLength(3, kSRecordDataBytes));
    std::uint32_t next = address;
    std::size_t done = 0;
    while (done < length) {
        // As many whole records as the rest of the buffer holds, at least one.
        if (kSRecordChunkBytes - used_ < fullLine && !flush())
            return false;
        const std::size_t room = (kSRecordChunkBytes - used_) / fullLine;
        const std::size_t fullLeft = (length - done) / kSRecordDataBytes;
        const std::size_t runs = std::min(room, fullLeft);
        char* out = buffer_.get() + used_;
        for (std::size_t i = 0; i < runs; ++i) {
            out = putRecordOf<kSRecordDataBytes>(out, kind, next, bytes + done, kSRecordDataBytes);
            next += kSRecordDataBytes; // addresses wrap like the 32-bit field
            done += kSRecordDataBytes;
        }
        if (runs == 0) {
            // Only a short last record is left, and it fits: a full line did.
            out = putRecordOf<0>(out, kind, next, bytes + done, static_cast<int>(length - done));
            done = length;
        }
        used_ = static_cast<std::size_t>(out - buffer_.get());
    }
    return true;
}

bool SRecordEncoder::header(const std::uint8_t* data, std::size_t length) { return records(0, 0, data, length); }

bool SRecordEncoder::data(std::uint32_t address, const std::uint8_t* bytes, std::size_t length)
{
    return records(3, address, bytes, length);
}

bool SRecordEncoder::termination()
{
    if (failed_)
        return false;
    constexpr std::size_t size = sizeof kSRecordTermination - 1;
    if (kSRecordChunkBytes - used_ < size && !flush())
        return false;
    std::memcpy(buffer_.get() + used_, kSRecordTermination, size);
    used_ += size;
    return true;
}

bool SRecordEncoder::finish() { return flush(); }

bool writeSRecordFile(const std::vector<SRecordBlock>& blocks, const SRecordSink& sink)
{
    SRecordEncoder encoder(sink);
    encoder.header(reinterpret_cast<const std::uint8_t*>(kSRecordHeader), sizeof kSRecordHeader - 1);
    for (const SRecordBlock& b : blocks)
        encoder.data(b.address, reinterpret_cast<const std::uint8_t*>(b.bytes.constData()),
                     static_cast<std::size_t>(b.bytes.size()));
    encoder.termination();
    return encoder.finish();
}

QByteArray buildSRecordFile(const std::vector<SRecordBlock>& blocks)
{
    constexpr std::int32_t headerLength = static_cast<std::int32_t>(sizeof kSRecordHeader - 1);
    std::int64_t total = sRecordBytesFor(0, headerLength) + static_cast<std::int64_t>(sizeof kSRecordTermination - 1);
    for (const SRecordBlock& b : blocks)
        total += sRecordBytesFor(3, b.bytes.size());
    QByteArray file;
    file.reserve(static_cast<qsizetype>(total));
    WriteSRecords(file, 0, 0, reinterpret_cast<const std::uint8_t*>(kSRecordHeader), headerLength);
    // WriteSRecords takes a 32-bit length; a larger block goes in whole-record
    // pieces, which gives the same lines.
    constexpr qsizetype piece = 0x7FFFFFF0;
    for (const SRecordBlock& b : blocks) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(b.bytes.constData());
        for (qsizetype done = 0; done < b.bytes.size(); done += piece)
            WriteSRecords(file, 3, b.address + static_cast<std::uint32_t>(done), data + done,
                          static_cast<std::int32_t>(std::min(piece, b.bytes.size() - done)));
    }
    WriteSRecords(file, 7, 0, nullptr, 0);
    return file;
}

} // namespace orvane
