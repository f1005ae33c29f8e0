// The S-record reader on arbitrary text: every record it keeps points inside
// the data it collected, and its line numbers run forward. And the writer's
// output for any block (its address taken from the input) reads back without a
// fault to the same bytes at the same addresses.
#include "fuzz/FuzzSupport.h"
#include "srec/SRecordReader.h"
#include "srec/SRecordWriter.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SRecordFile file =
        readSRecords(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    std::uint64_t bytes = 0;
    int lastLine = 0;
    for (const SRecord& r : file.records) {
        FUZZ_CHECK(r.type >= 0 && r.type <= 9 && r.type != 4);
        FUZZ_CHECK(r.dataOffset == bytes);
        bytes += r.dataLength;
        FUZZ_CHECK(bytes <= static_cast<std::uint64_t>(file.data.size()));
        FUZZ_CHECK(r.line > lastLine);
        lastLine = r.line;
    }
    FUZZ_CHECK(bytes == static_cast<std::uint64_t>(file.data.size()));
    if (!file.ok())
        FUZZ_CHECK(file.faultLine >= 1 && !file.faultText.isEmpty());
    for (const AddressRange& range : dataRanges(file))
        FUZZ_CHECK(range.first < range.end);

    // Writer -> reader.
    fuzz::Input in(data, size);
    const std::uint32_t address = in.u32();
    const QByteArray block = in.restBytes();
    const QByteArray text = buildSRecordFile({SRecordBlock{address, block}});
    const SRecordFile back = readSRecords(text);
    FUZZ_CHECK(back.ok());
    QByteArray collected;
    std::uint64_t next = address;
    for (const SRecord& r : back.records) {
        if (r.type != 3)
            continue;
        FUZZ_CHECK(r.address == static_cast<std::uint32_t>(next));
        next += r.dataLength;
        collected += back.bytesOf(r).toByteArray();
    }
    FUZZ_CHECK(collected == block);
    return 0;
}
