#include "base/ByteOrder.h"
#include "base/FileAccess.h"
#include "image/FirmwareImage.h"
#include "srec/SRecordReader.h"
#include "srec/SRecordWriter.h"
#include "tool/Commands.h"
#include "tool/Output.h"

#include <algorithm>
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
        NewFile output(out, args.has(QStringLiteral("force")));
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
                       "address. Prints a summary, or the first fault with its line number (exit 1). A file\n"
                       "with no data record, or with no termination record (S7, S8 or S9), is refused.\n"
                       "IN.s3 '-' reads standard input.");
    c.spec.minPositional = c.spec.maxPositional = 2;
    c.run = [](const cli::ParsedArgs& args) {
        const QString srecPath = args.positional.at(0);
        const QString imagePath = args.positional.at(1);
        const QByteArray text = readInputFile(srecPath, QStringLiteral("S-record file"));
        // The image is read through FirmwareImage, a window at a time, for
        // looking only: nothing read is kept, and a file replaced or resized
        // while it is compared is refused rather than compared in part.
        FirmwareImage image(imagePath);
        const ImageStatus opened = image.open();
        if (!opened.ok())
            throw Refusal(
                QStringLiteral("cannot open image %1: %2").arg(imagePath, opened.file.message(imagePath).text()));
        const std::optional<std::int64_t> imageSize = image.size();

        SRecordFile file;
        {
            Progress progress(QStringLiteral("reading %1").arg(srecPath));
            file = readSRecords(text, &Progress::callback, &progress);
        }
        if (!file.ok())
            throw Refusal(QStringLiteral("%1:%2: %3").arg(srecPath).arg(file.faultLine).arg(file.faultText));

        std::map<int, int> typeCounts;
        for (const SRecord& r : file.records)
            ++typeCounts[r.type];
        // A file without data checks nothing, and one without its end may
        // have been cut short: neither is fit for flashing.
        if (!typeCounts.count(1) && !typeCounts.count(2) && !typeCounts.count(3))
            throw Refusal(QStringLiteral("%1: the file holds no data record (S1, S2 or S3)").arg(srecPath));
        if (!typeCounts.count(7) && !typeCounts.count(8) && !typeCounts.count(9))
            throw Refusal(QStringLiteral("%1: the file has no termination record (S7, S8 or S9); it may be cut short")
                              .arg(srecPath));

        const auto ranges = dataRanges(file);
        std::uint64_t dataBytes = 0;
        QByteArray header;
        {
            Progress progress(QStringLiteral("comparing with %1").arg(imagePath));
            const auto total = static_cast<double>(file.records.size());
            std::size_t done = 0;
            // The image is read a window at a time, and only inside the ranges
            // the records name: a sparse image of gigabytes costs what the
            // records cover.
            constexpr std::uint64_t windowBytes = std::uint64_t{1} << 20;
            QByteArray window; // the image's bytes from windowFirst
            std::uint64_t windowFirst = 0;
            std::size_t range = 0;
            bool inRange = false;
            std::uint64_t rangeCursor = 0;
            for (const SRecord& r : file.records) {
                if ((++done & 0xFFFF) == 0)
                    progress.update(static_cast<double>(done) / total);
                if (r.type == 0)
                    header += file.bytesOf(r).toByteArray();
                if (!isDataRecord(r.type) || r.dataLength == 0)
                    continue;
                // dataRanges merges a record into the range before it exactly
                // when it begins where that one ended.
                if (inRange && r.address != rangeCursor)
                    ++range;
                inRange = true;
                rangeCursor = std::uint64_t{r.address} + r.dataLength;
                dataBytes += r.dataLength;
                const QByteArrayView bytes = file.bytesOf(r);
                if (!rangeInside(r.address, r.dataLength, static_cast<std::uint64_t>(*imageSize)))
                    throw Refusal(
                        QStringLiteral("%1:%2: S%3 record of %4 bytes at %5 reaches past the end of %6 (%7 bytes)")
                            .arg(srecPath)
                            .arg(r.line)
                            .arg(r.type)
                            .arg(r.dataLength)
                            .arg(hex(r.address), imagePath)
                            .arg(*imageSize));
                if (r.address < windowFirst ||
                    std::uint64_t{r.address} + r.dataLength > windowFirst + static_cast<std::uint64_t>(window.size())) {
                    const std::uint64_t end = std::min({std::uint64_t{r.address} + windowBytes, ranges[range].end,
                                                        static_cast<std::uint64_t>(*imageSize)});
                    ImageBytes read = image.peek(r.address, end - r.address);
                    if (read.status.error == ImageError::Changed)
                        throw Refusal(QStringLiteral("%1 changed while it was compared").arg(imagePath));
                    if (!read.status.ok())
                        throw Refusal(QStringLiteral("cannot read image %1: %2")
                                          .arg(imagePath, read.status.file.message(imagePath).text()));
                    const std::int64_t got = read.bytesRead;
                    if (static_cast<std::uint64_t>(got) < end - r.address)
                        throw Refusal(QStringLiteral("%1: only %2 of %3 bytes at %4 could be read")
                                          .arg(imagePath)
                                          .arg(got)
                                          .arg(end - r.address)
                                          .arg(hex(r.address)));
                    window = std::move(read.bytes);
                    windowFirst = r.address;
                }
                const qsizetype at = static_cast<qsizetype>(r.address - windowFirst);
                for (std::uint32_t i = 0; i < r.dataLength; ++i) {
                    const auto want = static_cast<std::uint8_t>(bytes[i]);
                    const auto have = static_cast<std::uint8_t>(window[at + i]);
                    if (want != have)
                        throw Refusal(QStringLiteral("%1:%2: byte at %3 is %4 in the S-record file, %5 in %6")
                                          .arg(srecPath)
                                          .arg(r.line)
                                          .arg(hex(static_cast<std::uint64_t>(r.address) + i))
                                          .arg(QStringLiteral("%1").arg(want, 2, 16, QChar('0')).toUpper())
                                          .arg(QStringLiteral("%1").arg(have, 2, 16, QChar('0')).toUpper())
                                          .arg(imagePath));
                }
            }
        }

        QStringList kinds;
        for (const auto& [type, count] : typeCounts)
            kinds.append(QStringLiteral("%1 S%2").arg(count).arg(type));
        QString summary = QStringLiteral("%1: %2 records (%3), %4 data bytes\n")
                              .arg(srecPath)
                              .arg(file.records.size())
                              .arg(kinds.join(QStringLiteral(", ")))
                              .arg(dataBytes);
        if (!header.isEmpty()) {
            QString printable;
            for (char ch : header)
                printable += (ch >= 0x20 && ch < 0x7F) ? QChar(ch) : QChar('.');
            summary += QStringLiteral("header: \"%1\"\n").arg(printable);
        }
        QStringList rangeTexts;
        for (const AddressRange& r : ranges)
            rangeTexts.append(rangeText(r));
        summary += QStringLiteral("address ranges: %1\n")
                       .arg(rangeTexts.isEmpty() ? QStringLiteral("none") : rangeTexts.join(QStringLiteral(", ")));
        summary += QStringLiteral("every data byte equals %1\n").arg(imagePath);
        printOut(summary);
    };
    return c;
}

} // namespace orvane::tool
