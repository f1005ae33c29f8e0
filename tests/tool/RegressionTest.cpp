// Faults the fuzz targets found in the interchange readers, each named after
// what went wrong.
#include "interchange/Csv.h"
#include "interchange/Po.h"

#include <QString>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

const QChar kZeroWidthNoBreakSpace(0xFEFF);

// Each field (or string) was decoded with a fresh decoder, which took a leading
// U+FEFF for a byte order mark and dropped it: the text changed on reading and
// again on every write and read after.
struct BomCase {
    const char* name;
    QString text;
};

const BomCase kBomCases[] = {
    {"one mark", QString(kZeroWidthNoBreakSpace) + QStringLiteral("Меню")},
    {"two marks", QString(2, kZeroWidthNoBreakSpace) + QStringLiteral("p")},
    {"mark alone", QString(kZeroWidthNoBreakSpace)},
};

TEST(Regression, CsvFieldStartingWithZeroWidthNoBreakSpaceKeepsIt)
{
    for (const BomCase& c : kBomCases) {
        // Not the first field of the file, whose first bytes may be a real mark.
        const QByteArray file = csv::write({{QStringLiteral("0x10"), c.text}, {c.text}});
        const csv::ReadResult r = csv::read(file);
        ASSERT_TRUE(r.ok) << c.name;
        ASSERT_EQ(r.records.size(), 2u) << c.name;
        EXPECT_EQ(r.records[0].fields.value(1), c.text) << c.name;
        EXPECT_EQ(r.records[1].fields.value(0), c.text) << c.name;
    }
    // As the very first field of a file the character must not turn into the
    // file's byte order mark.
    for (const BomCase& c : kBomCases) {
        const csv::ReadResult r = csv::read(csv::write({{c.text, QStringLiteral("x")}}));
        ASSERT_TRUE(r.ok) << c.name;
        ASSERT_EQ(r.records.size(), 1u) << c.name;
        EXPECT_EQ(r.records[0].fields.value(0), c.text) << c.name;
    }
    // The file's own byte order mark is still skipped.
    const csv::ReadResult marked = csv::read("\xEF\xBB\xBF"
                                             "a,b\r\n");
    ASSERT_TRUE(marked.ok);
    EXPECT_EQ(marked.records[0].fields, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(Regression, PoStringStartingWithZeroWidthNoBreakSpaceKeepsIt)
{
    for (const BomCase& c : kBomCases) {
        po::Entry e;
        e.context = c.text;
        e.id = c.text;
        e.translation = c.text;
        const QByteArray file =
            po::write({{QStringLiteral("Content-Type"), QStringLiteral("text/plain; charset=UTF-8")}}, {e});
        const po::ReadResult r = po::read(file);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        ASSERT_EQ(r.entries.size(), 1u) << c.name;
        EXPECT_EQ(r.entries[0].context, c.text) << c.name;
        EXPECT_EQ(r.entries[0].id, c.text) << c.name;
        EXPECT_EQ(r.entries[0].translation, c.text) << c.name;
    }
}

} // namespace
