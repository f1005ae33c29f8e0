// The PO reader on arbitrary text. A file it accepts writes back (as UTF-8) as a
// file it reads to the same contexts, sources and translations.
#include "fuzz/FuzzSupport.h"
#include "interchange/Po.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const po::ReadResult first =
        po::read(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!first.ok) {
        FUZZ_CHECK(!first.error.isEmpty());
        return 0;
    }
    // An entry without context and with an empty source is the header entry's
    // form; written again it would be taken for the header.
    for (const po::Entry& e : first.entries)
        if (!e.context && e.id.isEmpty())
            return 0;

    const QByteArray written =
        po::write({{QStringLiteral("Content-Type"), QStringLiteral("text/plain; charset=UTF-8")}}, first.entries);
    const po::ReadResult second = po::read(written);
    if (!second.ok) {
        std::fprintf(stderr, "line %d: %s\n", second.errorLine, qPrintable(second.error));
        FUZZ_CHECK(second.ok);
    }
    FUZZ_CHECK(second.entries.size() == first.entries.size());
    for (std::size_t i = 0; i < first.entries.size(); ++i) {
        const po::Entry& a = first.entries[i];
        const po::Entry& b = second.entries[i];
        FUZZ_CHECK(a.context == b.context);
        FUZZ_CHECK(a.id == b.id);
        FUZZ_CHECK(a.translation == b.translation);
    }
    return 0;
}
