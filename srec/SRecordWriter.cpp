#include "srec/SRecordWriter.h"

#include <algorithm>

namespace orvane {

namespace {

// Upper-case hex digit pairs for every byte value, so a byte costs one copy.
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

inline char* putByte(char* out, std::uint8_t v, unsigned& sum)
{
    sum += v;
    out[0] = kHex.pair[v][0];
    out[1] = kHex.pair[v][1];
    return out + 2;
}

// Address bytes of a record: two for S0, four for S3.
constexpr int addressBytes(std::uint8_t kind) { return kind == 0 ? 2 : 4; }

// Line of a record with n data bytes:
//   'S' <type> <count:2> <address:4|8> <data:2n> <checksum:2> CR LF
// where count = address bytes + n + 1, so the line is 2 + 2 * (count + 1) + 2
// characters: 48 for a full S3 record.
constexpr std::int64_t lineLength(std::uint8_t kind, std::int64_t n) { return 2 + 2 * (addressBytes(kind) + n + 2) + 2; }

// Renders one record at `out`; returns the end of the line.
char* putRecord(char* out, std::uint8_t kind, std::uint32_t address, const std::uint8_t* data, int n)
{
    unsigned sum = 0;
    *out++ = 'S';
    *out++ = kind == 0 ? '0' : '3';
    out = putByte(out, static_cast<std::uint8_t>(addressBytes(kind) + n + 1), sum);
    if (kind == 0) {
        out = putByte(out, 0, sum);
        out = putByte(out, 0, sum);
    } else {
        out = putByte(out, static_cast<std::uint8_t>(address >> 24), sum);
        out = putByte(out, static_cast<std::uint8_t>(address >> 16), sum);
        out = putByte(out, static_cast<std::uint8_t>(address >> 8), sum);
        out = putByte(out, static_cast<std::uint8_t>(address), sum);
    }
    for (int i = 0; i < n; ++i)
        out = putByte(out, data[i], sum);
    unsigned ignored = 0;
    // One's complement of the low byte of count + address + data.
    out = putByte(out, static_cast<std::uint8_t>(0xFF - (sum & 0xFF)), ignored);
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
    for (std::int32_t done = 0; done < length;) {
        const int n = static_cast<int>(std::min<std::int32_t>(kSRecordDataBytes, length - done));
        out = putRecord(out, kind, next, data + done, n);
        done += n;
        next += static_cast<std::uint32_t>(n); // addresses wrap like the 32-bit field
    }
    return 0;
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
