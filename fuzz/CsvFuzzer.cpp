// The CSV reader on arbitrary text. Records it reads write back as a file it
// reads to the same fields.
#include "fuzz/FuzzSupport.h"
#include "interchange/Csv.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const csv::ReadResult first =
        csv::read(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!first.ok) {
        FUZZ_CHECK(!first.error.isEmpty());
        return 0;
    }
    std::vector<QStringList> fields;
    for (const csv::Record& r : first.records)
        fields.push_back(r.fields);
    const csv::ReadResult second = csv::read(csv::write(fields));
    FUZZ_CHECK(second.ok);
    FUZZ_CHECK(second.records.size() == first.records.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        FUZZ_CHECK(second.records[i].fields == fields[i]);
    return 0;
}
