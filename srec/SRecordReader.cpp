/*
 * Turns S-record text into records plus one shared buffer of their data bytes, and merges
 * neighbouring records into address ranges. The line checker does the work: it is fed lines in
 * file order, since line numbers, the data record count and the end-of-file state carry over from
 * line to line. The whole-file reader cuts the text at each LF, feeds the checker and copies out
 * what it holds after each line. The first fault stops both and stays set.
 */
#include "srec/SRecordReader.h"

#include "base/HexDigit.h"

namespace orvane {

namespace {

QString typeName(int type) { return QStringLiteral("S%1").arg(type); }

QString hexByte(std::uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QChar('0')).toUpper(); }

} // namespace

int addressBytesOf(int type)
{
    switch (type) {
    case 0:
    case 1:
    case 5:
    case 9: return 2;
    case 2:
    case 6:
    case 8: return 3;
    case 3:
    case 7: return 4;
    default: return 0;
    }
}

// Returns false so that a check can record its fault and leave in one statement. The line number
// is already that of the faulty line, because it is raised before any check runs.
bool SRecordLines::fail(SRecordFault fault, const QString& what)
{
    fault_ = fault;
    faultLine_ = line_;
    faultText_ = what;
    hasRecord_ = false;
    return false;
}

bool SRecordLines::line(QByteArrayView text, bool longer)
{
    // Returning before the line number is raised keeps the line count at the faulty line.
    if (!ok())
        return false;
    ++line_;
    hasRecord_ = false;
    if (text.endsWith('\r'))
        text.chop(1);
    const qsizetype length = text.size();
    // Tested ahead of the termination check, so blank lines may follow S7, S8 or S9. A line of
    // just CR is blank too, its CR being gone by now.
    if (length == 0 && !longer)
        return true; // a blank line, often the end of the file
    const char* s = text.data();
    if (terminated_)
        return fail(SRecordFault::AfterTermination, QStringLiteral("a line after the termination record"));
    if (s[0] != 'S')
        return fail(SRecordFault::NotARecord, QStringLiteral("the line does not begin with 'S'"));
    if (length < 2 || s[1] < '0' || s[1] > '9' || s[1] == '4')
        return fail(SRecordFault::BadType, length < 2 ? QStringLiteral("the line has no record type")
                                                      : QStringLiteral("unknown record type 'S%1'").arg(QChar(s[1])));
    const int type = s[1] - '0';
    const qsizetype digits = length - 2;
    // The position in the message counts from 1 over the whole line: the first digit after "S1" is
    // character 3.
    for (qsizetype i = 0; i < digits; ++i)
        if (hexDigitValue(s[2 + i]) < 0)
            return fail(
                SRecordFault::BadHexDigit,
                QStringLiteral("character %1 ('%2') is not a hexadecimal digit").arg(3 + i).arg(QChar(s[2 + i])));
    // Must come before the parity check: a line cut to 515 characters leaves 513 digits and would
    // be reported as odd instead.
    if (longer)
        return fail(SRecordFault::CountMismatch,
                    QStringLiteral("line too long: more than %1 bytes, a record holds at most 256").arg(digits / 2));
    if (digits % 2 != 0)
        return fail(SRecordFault::OddDigitCount, QStringLiteral("odd number of hexadecimal digits (%1)").arg(digits));
    const qsizetype byteCount = digits / 2;
    const int addressBytes = addressBytesOf(type);
    // count byte + address + checksum at the least
    if (byteCount < 1 + addressBytes + 1)
        return fail(SRecordFault::TooShort, QStringLiteral("%1 record too short: %2 bytes, at least %3 needed")
                                                .arg(typeName(type))
                                                .arg(byteCount)
                                                .arg(addressBytes + 2));
    // Keeps the decoding loop inside the 256-byte buffer: one count byte and the 255 bytes it can
    // announce.
    if (byteCount > 256)
        return fail(SRecordFault::CountMismatch,
                    QStringLiteral("line too long: %1 bytes, a record holds at most 256").arg(byteCount));
    std::uint8_t* bytes = bytes_;
    // Both digits are known to be valid from the loop above, so no negative value is shifted here.
    for (qsizetype i = 0; i < byteCount; ++i)
        bytes[i] = static_cast<std::uint8_t>(hexDigitValue(s[2 + 2 * i]) << 4 | hexDigitValue(s[3 + 2 * i]));
    const int count = bytes[0];
    if (count != byteCount - 1)
        return fail(SRecordFault::CountMismatch,
                    QStringLiteral("count byte says %1 bytes follow, the line holds %2").arg(count).arg(byteCount - 1));
    unsigned sum = 0;
    for (qsizetype i = 0; i < byteCount - 1; ++i)
        sum += bytes[i];
    // For S104001041AA the sum is 04 + 00 + 10 + 41 = 55 hex, and FF - 55 gives AA.
    const std::uint8_t expected = static_cast<std::uint8_t>(0xFF - (sum & 0xFF));
    const std::uint8_t written = bytes[byteCount - 1];
    if (expected != written)
        return fail(SRecordFault::ChecksumMismatch,
                    QStringLiteral("checksum %1, the bytes give %2").arg(hexByte(written), hexByte(expected)));

    std::uint32_t address = 0;
    for (int i = 0; i < addressBytes; ++i)
        address = address << 8 | bytes[1 + i];
    const auto dataLength = static_cast<std::uint32_t>(byteCount - 2 - addressBytes);

    if (type >= 5 && dataLength != 0)
        return fail(SRecordFault::DataInControlRecord,
                    QStringLiteral("%1 record carries %2 data bytes").arg(typeName(type)).arg(dataLength));
    // The running count is cut to the width of the field, so long files still match: after 65537
    // data records an S5 must say 1.
    if ((type == 5 || type == 6) && address != (dataRecords_ & (type == 5 ? 0xFFFFu : 0xFFFFFFu)))
        return fail(SRecordFault::RecordCountWrong, QStringLiteral("%1 record counts %2 data records, %3 were read")
                                                        .arg(typeName(type))
                                                        .arg(address)
                                                        .arg(dataRecords_));

    // Set only once every check has passed. The data offset stays 0 here; readSRecords fills it
    // in.
    record_ = SRecord{};
    record_.type = type;
    record_.address = address;
    record_.dataLength = dataLength;
    record_.line = line_;
    addressBytes_ = addressBytes;
    hasRecord_ = true;
    if (isDataRecord(type))
        ++dataRecords_;
    if (type >= 7)
        terminated_ = true;
    return true;
}

SRecordFile readSRecords(QByteArrayView text, void (*progress)(double, void*), void* progressContext)
{
    SRecordFile out;
    // Every data byte takes two characters, so this bounds the data buffer.
    out.data.reserve(text.size() / 2);
    const qsizetype size = text.size();
    const char* chars = text.data();
    qsizetype pos = 0;
    qsizetype nextProgress = 1 << 20;
    SRecordLines lines;

    while (pos < size) {
        qsizetype end = pos;
        while (end < size && chars[end] != '\n')
            ++end;
        const qsizetype lineStart = pos;
        // A last line without LF ends at the end of the text, and an LF at the very end starts no
        // further line.
        pos = end < size ? end + 1 : end;

        // Calls come at line ends, at least 1 MiB of text apart.
        if (progress && pos >= nextProgress) {
            progress(static_cast<double>(pos) / static_cast<double>(size), progressContext);
            nextProgress = pos + (1 << 20);
        }

        if (!lines.line(text.sliced(lineStart, end - lineStart))) {
            out.fault = lines.fault();
            out.faultLine = lines.faultLine();
            out.faultText = lines.faultText();
            out.lineCount = lines.lineCount();
            return out;
        }
        if (!lines.hasRecord())
            continue;
        SRecord r = lines.record();
        // Taken before the append, so it points at this record's first byte. The bytes must be
        // copied now, as the next record overwrites the checker's buffer.
        r.dataOffset = static_cast<std::uint32_t>(out.data.size());
        const QByteArrayView data = lines.recordData();
        out.data.append(data.data(), data.size());
        out.records.push_back(r);
    }
    out.lineCount = lines.lineCount();
    if (progress)
        progress(1.0, progressContext);
    return out;
}

// Compares each record only with the latest range, so overlapping or out-of-order records start a
// new one. 16 bytes at 0x100 followed by 16 at 0x110 give one range, 0x100 to 0x120.
std::vector<AddressRange> dataRanges(const SRecordFile& file)
{
    std::vector<AddressRange> ranges;
    for (const SRecord& r : file.records) {
        if (!isDataRecord(r.type) || r.dataLength == 0)
            continue;
        // 64 bits wide, so that a record reaching address 0xFFFFFFFF ends at 0x100000000 and not
        // at 0.
        const std::uint64_t first = r.address;
        const std::uint64_t end = first + r.dataLength;
        if (!ranges.empty() && ranges.back().end == first)
            ranges.back().end = end;
        else
            ranges.push_back({first, end});
    }
    return ranges;
}

} // namespace orvane
