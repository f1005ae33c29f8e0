/*
 * Checks which 52-byte directory slots count as fonts, how a scan lists them, and which variants
 * an entry offers. A SlotSpec describes a slot, slotBytes or FontImageBuilder turns it into bytes,
 * and a view of those bytes goes to the code under test. Validity is tried both on a lone slot and
 * inside a directory, so the two answers must agree.
 */
#include "fonts/FontDirectory.h"

#include "fonts/FontImageBuilder.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// The view borrows the array's memory, so the array must outlive it and must not be resized while
// it is in use.
Bytes bytesOf(const QByteArray& a)
{
    return Bytes(reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size()));
}

// Fills the whole 20-byte name field. The extra bytes are set after the name is copied, so they
// can lie behind its first NUL: "Font" with {15, 0x01} has NULs at 4 to 14 and then 0x01. Their
// positions must be 0 to 19.
QByteArray nameBytes(const char* name, std::initializer_list<std::pair<int, std::uint8_t>> extra = {})
{
    QByteArray b(20, '\0');
    for (int i = 0; name[i] && i < 20; ++i)
        b[i] = name[i];
    for (auto [at, v] : extra)
        b[at] = static_cast<char>(v);
    return b;
}

// The what field becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores. The shown field is compared only for valid slots.
struct SlotCase {
    const char* what;
    QByteArray name;
    std::uint8_t mark1, mark2;
    bool valid;
    QString shown;
};

class SlotValidity : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotValidity, DecidesByEveryNameByteAndBothMarks)
{
    const SlotCase& c = GetParam();
    SlotSpec s;
    s.name = c.name;
    s.mark1 = c.mark1;
    s.mark2 = c.mark2;
    const QByteArray slot = slotBytes(s);
    EXPECT_EQ(IsValidFontSlot(bytesOf(slot)), c.valid);

    // The same slot at position 7 of a directory: listed exactly when valid.
    FontImageBuilder image;
    // An all-zero slot is invalid, so clearing the directory first leaves slot 7 as the only one
    // that can be listed.
    image.emptyDirectory(0).slot(0, 7, s);
    const auto found = ScanFontDirectory(bytesOf(image.bytes()));
    ASSERT_EQ(found.size(), c.valid ? 1u : 0u);
    if (c.valid) {
        EXPECT_EQ(found[0].name, c.shown);
        EXPECT_EQ(found[0].slot, 7);
    }
}

// Taken together, the cases show that bytes behind the first NUL still count: a printable one
// passes, 0x01, 0xC0 or 0xFF rejects the slot. Marks need only be non-zero, as 3 and 9 pass.
INSTANTIATE_TEST_SUITE_P(Slots, SlotValidity,
                         ::testing::Values(SlotCase{"plain", nameBytes("SmallFont"), 1, 1, true, "SmallFont"},
                                           SlotCase{"del_is_printable", nameBytes("A\x7F"), 1, 1, true, "A\x7F"},
                                           SlotCase{"space_first", nameBytes(" x"), 1, 1, true, " x"},
                                           SlotCase{"byte_0x80", nameBytes("Ab", {{1, 0x80}}), 1, 1, false, ""},
                                           SlotCase{"byte_0x1F", nameBytes("Ab", {{1, 0x1F}}), 1, 1, false, ""},
                                           SlotCase{"after_nul_0x01", nameBytes("Font", {{15, 0x01}}), 1, 1, false, ""},
                                           SlotCase{"after_nul_0xC0", nameBytes("Font", {{15, 0xC0}}), 1, 1, false, ""},
                                           SlotCase{"after_nul_printable", nameBytes("Font", {{15, 'Z'}}), 1, 1, true,
                                                    "Font"},
                                           SlotCase{"last_byte_0xFF", nameBytes("Font", {{19, 0xFF}}), 1, 1, false, ""},
                                           SlotCase{"mark1_zero", nameBytes("Font"), 0, 1, false, ""},
                                           SlotCase{"mark2_zero", nameBytes("Font"), 1, 0, false, ""},
                                           SlotCase{"empty_name", nameBytes(""), 1, 1, false, ""},
                                           SlotCase{"all_zero", nameBytes(""), 0, 0, false, ""},
                                           SlotCase{"no_nul_shows_all_20", QByteArray("ABCDEFGHIJKLMNOPQRST"), 3, 9,
                                                    true, "ABCDEFGHIJKLMNOPQRST"}),
                         [](const ::testing::TestParamInfo<SlotCase>& param) { return std::string(param.param.what); });

TEST(ScanFontDirectory, ValidSlotsCloseUpInSlotOrderAndStayWhole)
{
    FontImageBuilder image;
    image.emptyDirectory(0);
    const int validSlots[] = {2, 5, 9};
    for (int k = 0; k < 3; ++k) {
        SlotSpec s;
        s.name = QByteArray("Font") + QByteArray::number(validSlots[k]);
        s.dataSize = static_cast<std::uint16_t>(0x1234 + k);
        // Sizes, offsets and byte 23 differ from slot to slot, so an entry that took its bytes
        // from a neighbour would fail the raw comparison below.
        s.variants = {0x1000u * static_cast<std::uint32_t>(k + 1), 0, 0, 0, 0x55};
        s.unused20 = 0xA0;
        s.unused23 = static_cast<std::uint8_t>(k);
        image.slot(0, validSlots[k], s);
    }
    // Invalid slots around them.
    SlotSpec bad;
    bad.name = "Bad";
    bad.mark2 = 0;
    image.slot(0, 0, bad).slot(0, 19, bad);
    // Both marks are 0xFF here, thus non-zero; it is the name bytes that make this slot invalid.
    image.rawSlot(0, 3, QByteArray(52, '\xFF'));

    const auto found = ScanFontDirectory(bytesOf(image.bytes()));
    ASSERT_EQ(found.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(found[k].slot, validSlots[k]);
        EXPECT_EQ(found[k].name, QString("Font%1").arg(validSlots[k]));
        // The expected bytes come from the image itself, so the entry must also keep bytes 20 and
        // 23, which hold no decoded value here.
        const QByteArray slot = image.bytes().mid(52 * validSlots[k], 52);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(found[k].entry.raw.data()), 52), slot);
        EXPECT_EQ(found[k].entry.DataSize(), 0x1234 + k);
    }
}

TEST(ScanFontDirectory, ShortBlockReadsMissingSlotsAsInvalid)
{
    SlotSpec s;
    s.name = "Only";
    const QByteArray one = slotBytes(s);
    EXPECT_EQ(ScanFontDirectory(bytesOf(one)).size(), 1u);
    // The first 22 bytes are 0 to 21: the name and the first mark at 21 survive, the second mark
    // at 22 does not.
    EXPECT_EQ(ScanFontDirectory(bytesOf(one.left(22))).size(), 0u); // Mark2 cut off
    EXPECT_TRUE(ScanFontDirectory(Bytes()).empty());
}

TEST(VariantNumbers, ListsNonZeroOffsetsRising)
{
    struct Case {
        std::array<std::uint32_t, 5> offsets;
        std::vector<int> numbers;
    };
    // A variant's number is its position among the five offsets, so gaps stay visible: offsets at
    // 0 and 2 give {0, 2}, not {0, 1}. The last case has the top bit set and must still count as
    // non-zero.
    const Case cases[] = {
        {{0x1000, 0, 0x2000, 0, 0}, {0, 2}},
        {{0, 0, 0, 0, 0}, {}},
        {{1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}},
        {{0, 0, 0, 0, 0xFFFFFFFF}, {4}},
    };
    for (const Case& c : cases) {
        SlotSpec s;
        s.name = "F";
        s.variants = c.offsets;
        const QByteArray slot = slotBytes(s);
        EXPECT_EQ(VariantNumbers(FontEntry::fromBytes(bytesOf(slot))), c.numbers);
    }
}

} // namespace
