#include "base/ByteOrder.h"
#include "base/FileAccess.h"
#include "image/FirmwareImage.h"
#include "srec/SRecordReader.h"
#include "srec/SRecordWriter.h"
#include "tool/Commands.h"
#include "tool/Output.h"

#include <map>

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
                       "(default: the offset) and the S7 record. OUT.s3 must not exist yet.");
    c.spec.options = {
        {QStringLiteral("output"), QChar('o'), true, QStringLiteral("OUT.s3"),
         QStringLiteral("the S-record file to create")},
        {QStringLiteral("address"), {}, true, QStringLiteral("N"), QStringLiteral("address of the first byte")},
        {QStringLiteral("offset"), {}, true, QStringLiteral("N"), QStringLiteral("first byte of IN.bin to take")},
        {QStringLiteral("length"), {}, true, QStringLiteral("N"), QStringLiteral("number of bytes to take")},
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
            throw Refusal(opened.file.notRegular ? opened.file.english(in)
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
        const ImageBytes read = image.read(offset, count);
        if (read.status.error == ImageError::Changed)
            throw Refusal(QStringLiteral("%1 changed while it was read: read it again").arg(in));
        if (!read.status.ok())
            throw Refusal(QStringLiteral("cannot read %1: %2").arg(in, read.status.file.text));
        if (static_cast<std::uint64_t>(read.bytesRead) != count)
            throw Refusal(
                QStringLiteral("%1: only %2 of %3 bytes could be read").arg(in).arg(read.bytesRead).arg(count));
        writeNewFile(out, buildSRecordFile({SRecordBlock{static_cast<std::uint32_t>(first), read.bytes}}));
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
                       "address. Prints a summary, or the first fault with its line number (exit 1).");
    c.spec.minPositional = c.spec.maxPositional = 2;
    c.run = [](const cli::ParsedArgs& args) {
        const QString srecPath = args.positional.at(0);
        const QString imagePath = args.positional.at(1);
        const QByteArray text = readWholeFile(srecPath, QStringLiteral("S-record file"));
        const QByteArray image = readWholeFile(imagePath, QStringLiteral("image"));

        SRecordFile file;
        {
            Progress progress(QStringLiteral("reading %1").arg(srecPath));
            file = readSRecords(text, &Progress::callback, &progress);
        }
        if (!file.ok())
            throw Refusal(QStringLiteral("%1:%2: %3").arg(srecPath).arg(file.faultLine).arg(file.faultText));

        std::map<int, int> typeCounts;
        std::uint64_t dataBytes = 0;
        QByteArray header;
        {
            Progress progress(QStringLiteral("comparing with %1").arg(imagePath));
            const auto total = static_cast<double>(file.records.size());
            std::size_t done = 0;
            for (const SRecord& r : file.records) {
                ++typeCounts[r.type];
                if ((++done & 0xFFFF) == 0)
                    progress.update(static_cast<double>(done) / total);
                if (r.type == 0)
                    header += file.bytesOf(r).toByteArray();
                if (!isDataRecord(r.type))
                    continue;
                dataBytes += r.dataLength;
                const QByteArrayView bytes = file.bytesOf(r);
                if (!rangeInside(r.address, r.dataLength, static_cast<std::uint64_t>(image.size())))
                    throw Refusal(
                        QStringLiteral("%1:%2: S%3 record of %4 bytes at %5 reaches past the end of %6 (%7 bytes)")
                            .arg(srecPath)
                            .arg(r.line)
                            .arg(r.type)
                            .arg(r.dataLength)
                            .arg(hex(r.address), imagePath)
                            .arg(image.size()));
                for (std::uint32_t i = 0; i < r.dataLength; ++i) {
                    const auto want = static_cast<std::uint8_t>(bytes[i]);
                    const auto have = static_cast<std::uint8_t>(image[static_cast<qsizetype>(r.address) + i]);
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
        const auto ranges = dataRanges(file);
        QStringList rangeTexts;
        for (const AddressRange& r : ranges)
            rangeTexts.append(rangeText(r));
        summary += QStringLiteral("address ranges: %1\n")
                       .arg(rangeTexts.isEmpty() ? QStringLiteral("none") : rangeTexts.join(QStringLiteral(", ")));
        if (!typeCounts.count(7) && !typeCounts.count(8) && !typeCounts.count(9))
            summary += QStringLiteral("note: the file has no termination record (S7, S8 or S9)\n");
        summary += QStringLiteral("every data byte equals %1\n").arg(imagePath);
        printOut(summary);
    };
    return c;
}

} // namespace orvane::tool
