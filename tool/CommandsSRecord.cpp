#include "base/ByteOrder.h"
#include "base/FileAccess.h"
#include "image/FirmwareImage.h"
#include "srec/SRecordReader.h"
#include "srec/SRecordWriter.h"
#include "tool/Commands.h"
#include "tool/Output.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace orvane::tool {

using cli::OptionSpec;
using cli::Refusal;

Command srecCommand()
{
    Command c;
    c.spec.name = QStringLiteral("srec");
    c.spec.synopsis = QStringLiteral("IN.bin -o OUT.s3 [--address N] [--offset N] [--length N]");
    c.spec.summary = QStringLiteral("write bytes of a file as an S-record file, as the editors write them");
    c.spec.description =
        QStringLiteral("Takes --length bytes (default: up to the end) from --offset (default 0) of IN.bin and\n"
                       "writes them as one S0 record \"By Tembrook\", S3 records of 16 data bytes from --address\n"
                       "(default: the offset) and the S7 record. OUT.s3 must not exist yet (--force replaces it).");
    c.spec.options = {
        {QStringLiteral("output"), QChar('o'), true, QStringLiteral("OUT.s3"),
         QStringLiteral("the S-record file to create")},
        {QStringLiteral("address"), {}, true, QStringLiteral("N"), QStringLiteral("address of the first byte")},
        {QStringLiteral("offset"), {}, true, QStringLiteral("N"), QStringLiteral("first byte of IN.bin to take")},
        {QStringLiteral("length"), {}, true, QStringLiteral("N"), QStringLiteral("number of bytes to take")},
        forceOption(),
    };
    c.spec.minPositional = c.spec.maxPositional = 1;
    c.run = [](const cli::ParsedArgs& args) {
        const QString in = args.positional.at(0);
        if (!args.has(QStringLiteral("output")))
            throw cli::UsageError(QStringLiteral("-o OUT.s3 is required"));
        const QString out = args.value(QStringLiteral("output"));
        const std::uint64_t offset = args.number(QStringLiteral("offset"), 0, UINT32_MAX);
        const auto length = args.optionalNumber(QStringLiteral("length"), UINT32_MAX);
        const auto address = args.optionalNumber(QStringLiteral("address"), UINT32_MAX);

        FirmwareImage image(in);
        const ImageStatus opened = image.open();
        if (!opened.ok())
            throw Refusal(opened.file.notRegular ? opened.file.message(in).text()
                                                 : QStringLiteral("cannot open %1: %2").arg(in, opened.file.text));
        const auto fileBytes = static_cast<std::uint64_t>(image.size());
        if (offset > fileBytes)
            throw Refusal(QStringLiteral("%1: offset %2 lies past the end of the file (%3 bytes)")
                              .arg(in, hex(offset))
                              .arg(fileBytes));
        const std::uint64_t count = length.value_or(fileBytes - offset);
        if (!rangeInside(offset, count, fileBytes))
            throw Refusal(QStringLiteral("%1: %2 bytes from offset %3 reach past the end of the file (%4 bytes)")
                              .arg(in)
                              .arg(count)
                              .arg(hex(offset))
                              .arg(fileBytes));
        if (count == 0)
            throw Refusal(QStringLiteral("%1: no bytes to write from offset %2").arg(in, hex(offset)));
        const std::uint64_t first = address.value_or(offset);
        // S3 addresses have 32 bits: the last byte must still have one.
        if (first + count - 1 > UINT32_MAX)
            throw Refusal(QStringLiteral("%1 bytes from address %2 pass the 32-bit addresses of S3 records")
                              .arg(count)
                              .arg(hex(first)));
        // The input is read a piece at a time, so a file of any size costs the
        // same memory; pieces of whole records give the lines of one block.
        NewFile output(out, args.has(QStringLiteral("force")), {in});
        SRecordEncoder encoder([&output](const char* data, std::size_t n) { return output.write(data, n); });
        encoder.header(reinterpret_cast<const std::uint8_t*>(kSRecordHeader), sizeof kSRecordHeader - 1);
        constexpr std::uint64_t piece = std::uint64_t{1} << 20; // a multiple of 16
        static_assert(piece % kSRecordDataBytes == 0);
        std::uint64_t done = 0;
        while (done < count && !encoder.failed()) {
            const std::uint64_t want = std::min(piece, count - done);
            const ImageBytes read = image.peek(offset + done, want);
            if (read.status.error == ImageError::Changed)
                throw Refusal(QStringLiteral("%1 changed while it was read").arg(in));
            if (!read.status.ok())
                throw Refusal(QStringLiteral("cannot read %1: %2").arg(in, read.status.file.message(in).text()));
            const auto got = static_cast<std::uint64_t>(read.bytesRead);
            if (got != want)
                throw Refusal(
                    QStringLiteral("%1: only %2 of %3 bytes could be read").arg(in).arg(done + got).arg(count));
            const QByteArray& buffer = read.bytes;
            encoder.data(static_cast<std::uint32_t>(first + done),
                         reinterpret_cast<const std::uint8_t*>(buffer.constData()), static_cast<std::size_t>(got));
            done += got;
        }
        encoder.termination();
        encoder.finish();
        output.commit();
    };
    return c;
}

namespace {

QString rangeText(const AddressRange& r) { return QStringLiteral("%1-%2").arg(hex(r.first), hex(r.end - 1)); }

// The summary names this many address ranges and counts the others.
constexpr std::size_t kRangesShown = 16;
// and this many bytes of the S0 records.
constexpr qsizetype kHeaderShown = 256;

// The most an S-record file of an image can reasonably take: records of 16
// data bytes take 46 characters and a line end for them, so four times the
// image, and never less than the cap of every other input.
std::int64_t sRecordCapFor(std::int64_t imageSize)
{
    return std::max<std::int64_t>(kInputCap, imageSize > INT64_MAX / 4 ? INT64_MAX : 4 * imageSize);
}

// The image's bytes that the records are compared with, read through
// FirmwareImage for looking only, a window at a time. A window grows while
// the records run on from one to the next and starts small where they jump,
// so a sparse image of gigabytes costs what the records cover, and records
// scattered over it cost no more than their own bytes.
class ImageWindow {
public:
    ImageWindow(FirmwareImage& image, const QString& path, std::uint64_t size) : image_(image), path_(path), size_(size)
    {
    }

    // The image's bytes from `address`, at least `length` of them; the caller
    // has checked that they lie inside the image.
    const char* at(std::uint64_t address, std::uint32_t length, bool continues)
    {
        if (address >= first_ && address + length <= first_ + static_cast<std::uint64_t>(bytes_.size()))
            return bytes_.constData() + (address - first_);
        constexpr std::uint64_t smallest = 256, largest = std::uint64_t{1} << 20;
        next_ = continues ? std::min(largest, std::max(smallest, next_ * 2)) : smallest;
        const std::uint64_t want = std::min(std::max<std::uint64_t>(next_, length), size_ - address);
        ImageBytes read = image_.peek(address, want);
        if (read.status.error == ImageError::Changed)
            throw Refusal(QStringLiteral("%1 changed while it was compared").arg(path_));
        if (!read.status.ok())
            throw Refusal(
                QStringLiteral("cannot read image %1: %2").arg(path_, read.status.file.message(path_).text()));
        if (static_cast<std::uint64_t>(read.bytesRead) < want)
            throw Refusal(QStringLiteral("%1: only %2 of %3 bytes at %4 could be read")
                              .arg(path_)
                              .arg(read.bytesRead)
                              .arg(want)
                              .arg(hex(address)));
        bytes_ = std::move(read.bytes);
        first_ = address;
        return bytes_.constData();
    }

private:
    FirmwareImage& image_;
    const QString& path_;
    std::uint64_t size_;
    QByteArray bytes_; // the image's bytes from first_
    std::uint64_t first_ = 0;
    std::uint64_t next_ = 0;
};

// What verify says of the file, gathered record by record: nothing of the
// records is kept but their counts, the first ranges and the first fault.
struct VerifySummary {
    std::map<int, std::uint64_t> typeCounts;
    std::uint64_t records = 0;
    std::uint64_t dataBytes = 0;
    QByteArray header;
    bool headerCut = false;
    std::vector<AddressRange> ranges; // the first kRangesShown, the last one growing
    std::uint64_t rangeCount = 0;
    std::uint64_t rangeEnd = 0; // one past the last range's last byte
    QString mismatch;           // the first record the image disagrees with
    // The last S5/S6 record, and whether no data record came after it.
    bool countAfterData = false;
    int lastCountType = 0;
    int lastCountLine = 0;
    std::uint64_t lastCountValue = 0;

    // Whether the record continues the range before it: dataRanges merges
    // exactly those.
    bool add(const SRecord& r, QByteArrayView data)
    {
        ++records;
        ++typeCounts[r.type];
        if (isDataRecord(r.type))
            countAfterData = false;
        if (r.type == 5 || r.type == 6) {
            countAfterData = true;
            lastCountType = r.type;
            lastCountLine = r.line;
            lastCountValue = r.address;
        }
        if (r.type == 0) {
            const qsizetype room = kHeaderShown - header.size();
            header.append(data.first(std::min(room, data.size())));
            headerCut = headerCut || data.size() > room;
        }
        if (!isDataRecord(r.type) || r.dataLength == 0)
            return false;
        dataBytes += r.dataLength;
        const bool continues = rangeCount > 0 && r.address == rangeEnd;
        rangeEnd = std::uint64_t{r.address} + r.dataLength;
        if (continues) {
            if (rangeCount <= kRangesShown)
                ranges.back().end = rangeEnd;
        } else {
            ++rangeCount;
            if (rangeCount <= kRangesShown)
                ranges.push_back({r.address, rangeEnd});
        }
        return continues;
    }

    QString rangesText() const
    {
        if (rangeCount == 0)
            return QStringLiteral("none");
        QStringList texts;
        for (const AddressRange& r : ranges)
            texts.append(rangeText(r));
        QString out = texts.join(QStringLiteral(", "));
        if (rangeCount > ranges.size())
            out += QStringLiteral(" and %1 more").arg(rangeCount - ranges.size());
        return out;
    }
};

} // namespace

Command verifyCommand()
{
    Command c;
    c.spec.name = QStringLiteral("verify");
    c.spec.synopsis = QStringLiteral("IN.s3 IMAGE");
    c.spec.summary = QStringLiteral("check an S-record file line by line and against an image");
    c.spec.description =
        QStringLiteral("Reads any Motorola S-record file (S0 to S9), checks every line's syntax, count and\n"
                       "checksum, and that the bytes of every data record equal the image's bytes at its\n"
                       "address. Prints a summary (the first 16 address ranges and how many more), or the\n"
                       "first fault with its line number (exit 1). A file with no data record is refused, and\n"
                       "so is one with no termination record (S7, S8 or S9) unless an S5 or S6 record after\n"
                       "its last data record counts them all, and one larger than 64 MiB and four times\n"
                       "IMAGE. IN.s3 '-' reads standard input.");
    c.spec.minPositional = c.spec.maxPositional = 2;
    c.run = [](const cli::ParsedArgs& args) {
        const QString srecPath = args.positional.at(0);
        const QString imagePath = args.positional.at(1);
        const QString role = QStringLiteral("S-record file");
        InputStream input(srecPath, role);
        // The image is read through FirmwareImage, a window at a time, for
        // looking only: nothing read is kept, and a file replaced or resized
        // while it is compared is refused rather than compared in part.
        FirmwareImage image(imagePath);
        const ImageStatus opened = image.open();
        if (!opened.ok())
            throw Refusal(
                QStringLiteral("cannot open image %1: %2").arg(imagePath, opened.file.message(imagePath).text()));
        const std::int64_t imageSize = image.size();
        const std::int64_t cap = sRecordCapFor(imageSize);
        if (input.size() && *input.size() > cap)
            throw Refusal(
                QStringLiteral("%1 %2 holds more than %3, the most this command reads for an image of %4 bytes")
                    .arg(role, srecPath, capText(cap))
                    .arg(imageSize));

        // The file is read a piece at a time and each line checked, counted
        // and compared as it comes: memory stays the same at any size. A fault
        // of the file is said before any difference from the image, as when
        // the file was checked first as a whole.
        SRecordLines lines;
        VerifySummary summary;
        ImageWindow window(image, imagePath, static_cast<std::uint64_t>(imageSize));
        const auto onLine = [&](QByteArrayView text, bool longer) {
            if (!lines.line(text, longer))
                return false;
            if (!lines.hasRecord())
                return true;
            const SRecord& r = lines.record();
            const QByteArrayView data = lines.recordData();
            const bool continues = summary.add(r, data);
            if (!summary.mismatch.isEmpty() || !isDataRecord(r.type) || r.dataLength == 0)
                return true;
            if (!rangeInside(r.address, r.dataLength, static_cast<std::uint64_t>(imageSize))) {
                summary.mismatch =
                    QStringLiteral("%1:%2: S%3 record of %4 bytes at %5 reaches past the end of %6 (%7 bytes)")
                        .arg(srecPath)
                        .arg(r.line)
                        .arg(r.type)
                        .arg(r.dataLength)
                        .arg(hex(r.address), imagePath)
                        .arg(imageSize);
                return true;
            }
            const char* have = nullptr;
            try {
                have = window.at(r.address, r.dataLength, continues);
            } catch (const Refusal& unread) {
                // Said after any fault of the file, as a difference would be.
                summary.mismatch = unread.text;
                return true;
            }
            if (std::memcmp(have, data.data(), r.dataLength) == 0)
                return true;
            std::uint32_t i = 0;
            while (have[i] == data[i])
                ++i;
            summary.mismatch = QStringLiteral("%1:%2: byte at %3 is %4 in the S-record file, %5 in %6")
                                   .arg(srecPath)
                                   .arg(r.line)
                                   .arg(hex(static_cast<std::uint64_t>(r.address) + i))
                                   .arg(hexByte(static_cast<std::uint8_t>(data[i])))
                                   .arg(hexByte(static_cast<std::uint8_t>(have[i])))
                                   .arg(imagePath);
            return true;
        };
        {
            Progress progress(QStringLiteral("checking %1").arg(srecPath));
            constexpr std::size_t piece = std::size_t{1} << 20;
            std::vector<char> buffer(piece);
            // The start of a line that goes on in the next piece. A line
            // longer than any record is at fault (too long, or for one of its
            // first characters) as soon as it is seen to be so.
            QByteArray pending;
            bool going = true;
            while (going) {
                const std::size_t got = input.read(buffer.data(), piece, cap);
                if (got == 0)
                    break;
                if (input.size() && *input.size() > 0)
                    progress.update(static_cast<double>(input.done()) / static_cast<double>(*input.size()));
                QByteArrayView rest(buffer.data(), static_cast<qsizetype>(got));
                while (going && !rest.isEmpty()) {
                    const qsizetype end = rest.indexOf('\n');
                    const QByteArrayView part = end < 0 ? rest : rest.first(end);
                    rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
                    if (end >= 0 && pending.isEmpty()) {
                        going = onLine(part, false);
                        continue;
                    }
                    const qsizetype room = SRecordLines::kMaxLineChars - pending.size();
                    pending.append(part.first(std::min(room, part.size())));
                    if (part.size() > room) {
                        going = onLine(pending, true);
                    } else if (end >= 0) {
                        going = onLine(pending, false);
                        pending.clear();
                    }
                }
            }
            if (going && !pending.isEmpty())
                onLine(pending, false);
        }
        if (!lines.ok())
            throw Refusal(QStringLiteral("%1:%2: %3").arg(srecPath).arg(lines.faultLine()).arg(lines.faultText()));

        const auto& typeCounts = summary.typeCounts;
        // A file without data checks nothing, and one without its end may
        // have been cut short: neither is fit for flashing.
        if (!typeCounts.count(1) && !typeCounts.count(2) && !typeCounts.count(3))
            throw Refusal(QStringLiteral("%1: the file holds no data record (S1, S2 or S3)").arg(srecPath));
        // Without a termination record, a count record after the last data
        // record vouches that the file is whole (srec_cat writes files so);
        // the reader has checked that it counts the data records before it.
        QString wholeByCount;
        if (!typeCounts.count(7) && !typeCounts.count(8) && !typeCounts.count(9)) {
            std::uint64_t dataRecords = 0;
            for (const auto& [type, n] : typeCounts)
                if (isDataRecord(type))
                    dataRecords += n;
            if (!summary.countAfterData || summary.lastCountValue != dataRecords)
                throw Refusal(
                    QStringLiteral("%1: the file has no termination record (S7, S8 or S9) and no S5 or S6 record "
                                   "after its last data record that counts them; it may be cut short")
                        .arg(srecPath));
            wholeByCount = QStringLiteral("no termination record: the S%1 record on line %2 counts all %3 data "
                                          "records\n")
                               .arg(summary.lastCountType)
                               .arg(summary.lastCountLine)
                               .arg(dataRecords);
        }
        if (!summary.mismatch.isEmpty())
            throw Refusal(summary.mismatch);

        QStringList kinds;
        for (const auto& [type, count] : typeCounts)
            kinds.append(QStringLiteral("%1 S%2").arg(count).arg(type));
        QString text = QStringLiteral("%1: %2 records (%3), %4 data bytes\n")
                           .arg(srecPath)
                           .arg(summary.records)
                           .arg(kinds.join(QStringLiteral(", ")))
                           .arg(summary.dataBytes);
        text += wholeByCount;
        if (!summary.header.isEmpty()) {
            QString printable;
            for (char ch : summary.header)
                printable += (ch >= 0x20 && ch < 0x7F) ? QChar(ch) : QChar('.');
            text += QStringLiteral("header: \"%1\"%2\n")
                        .arg(printable,
                             summary.headerCut ? QStringLiteral(" (the first %1 bytes)").arg(kHeaderShown) : QString());
        }
        text += QStringLiteral("address ranges: %1\n").arg(summary.rangesText());
        text += QStringLiteral("every data byte equals %1\n").arg(imagePath);
        printOut(text);
    };
    return c;
}

} // namespace orvane::tool
