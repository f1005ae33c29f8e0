/*
 * Exercises the INI profile and the path helpers of the settings, mostly on byte strings in
 * memory, so the expected output is compared byte for byte. Text goes in through a parse or
 * through writes, comes back as typed values or as bytes, and what the profile does not understand
 * must come through unchanged. Two tests go through real files in a temporary directory, to check
 * the size limit on loading and the messages of failed loads and saves.
 */
#include "app/ProfileIni.h"
#include "app/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

struct IntegerCase {
    const char* stored;
    std::int32_t expected; // with a fallback of 7
};

class ProfileInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ProfileInteger, ReadsByTheProfileRules)
{
    const auto& c = GetParam();
    // The value goes through the whole parser as a file line, so trimming and the split at the
    // equals sign are tested along with the number itself.
    const ProfileIni ini = ProfileIni::fromBytes(QByteArray("[init]\r\nGapLeft=") + c.stored + "\r\n");
    EXPECT_EQ(ini.readInteger("init", "GapLeft", 7), c.expected) << c.stored;
}

// A dollar sign or 0x in either case marks hexadecimal, and eight hex digits fill the 32 bits, so
// $FFFFFFFF reads as -1. Decimal overflow, trailing letters, a prefix without digits and a sign
// after the prefix all give the fallback 7 and not a partial number: 12abc is 7, not 12.
INSTANTIATE_TEST_SUITE_P(Values, ProfileInteger,
                         ::testing::Values(IntegerCase{"3", 3}, IntegerCase{"-1", -1}, IntegerCase{"0x10", 16},
                                           IntegerCase{"0X1f", 31}, IntegerCase{"$10", 16},
                                           IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"abc", 7}, IntegerCase{"0x", 7},
                                           IntegerCase{"$", 7}, IntegerCase{"0xG1", 7}, IntegerCase{"12abc", 7},
                                           IntegerCase{"", 7}, IntegerCase{"99999999999", 7}, IntegerCase{"0x-1", 7},
                                           IntegerCase{" 42 ", 42}));

TEST(ProfileIni, KeysAndSectionsIgnoreCaseAndOtherLinesSurvive)
{
    // GapTop stands in two sections with different values, so a lookup that ignored the section
    // would give 9 instead of 5.
    const QByteArray file = "; comment\r\n[Other]\r\nGapTop=9\r\n[INIT]\r\ngaptop=5\r\ngarbage line\r\n\x01\xff\r\n";
    ProfileIni ini = ProfileIni::fromBytes(file);
    EXPECT_EQ(ini.readInteger("init", "GapTop", 0), 5);
    ini.writeInteger("init", "GapTop", 6);
    ini.writeString("init", "TranslationTable", "./t.tra");
    // The replaced line takes the caller's spelling, gaptop=5 becoming GapTop=6, while the section
    // line stays [INIT]. The new key goes to the end of the section, after the lines that are not
    // keys.
    EXPECT_EQ(ini.toBytes(),
              QByteArray("; comment\r\n[Other]\r\nGapTop=9\r\n[INIT]\r\nGapTop=6\r\ngarbage line\r\n\x01\xff\r\n"
                         "TranslationTable=./t.tra\r\n"));
}

TEST(ProfileIni, NewFileGetsSectionAndKeysInWriteOrder)
{
    ProfileIni ini;
    ini.writeString("init", "A", ".\\x");
    ini.writeInteger("init", "B", -1);
    EXPECT_EQ(ini.toBytes(), QByteArray("[init]\r\nA=.\\x\r\nB=-1\r\n"));
}

TEST(ProfileIni, ValuesAreWindows1251)
{
    const ProfileIni ini = ProfileIni::fromBytes("[init]\nFontFirmwareBin=\xcf\xf0\xee\xf8\xe8\xe2\xea\xe0.bin\n");
    EXPECT_EQ(ini.readString("init", "FontFirmwareBin", ""), QStringLiteral("Прошивка.bin"));
    ProfileIni out;
    out.writeString("init", "K", QStringLiteral("Прошивка.bin"));
    EXPECT_EQ(out.toBytes(), QByteArray("[init]\r\nK=\xcf\xf0\xee\xf8\xe8\xe2\xea\xe0.bin\r\n"));
    // Writing the value already there also reports success; an empty message means the text could
    // be encoded.
    EXPECT_TRUE(out.writeString("init", "K", QStringLiteral("Прошивка.bin")).isEmpty());
    // This character has no place in Windows-1251. The write must refuse it whole and name it, not
    // store a question mark in its stead.
    const Message refused = out.writeString("init", "K", QStringLiteral("文"));
    EXPECT_TRUE(refused.text().contains(QStringLiteral("文"))) << refused.text().toStdString();
    EXPECT_EQ(out.toBytes(), QByteArray("[init]\r\nK=\xcf\xf0\xee\xf8\xe8\xe2\xea\xe0.bin\r\n")) << "left as it was";
}

TEST(ProfileIni, AFileAboveOneMebibyteIsRefused)
{
    QTemporaryDir dir;
    struct Case {
        qint64 size;
        bool loads;
    };
    // The limit itself still loads; one byte more is refused.
    const Case cases[] = {{kMaxProfileBytes, true}, {kMaxProfileBytes + 1, false}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("orvane.ini"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The closing semicolon turns the filler that follows into one long comment line, so
        // GapTop stays the only key whatever the size.
        const QByteArray head("[init]\r\nGapTop=3\r\n;");
        f.write(head);
        f.write(QByteArray(c.size - head.size(), 'x'));
        f.close();
        const ProfileLoad loaded = ProfileIni::load(path);
        EXPECT_EQ(loaded.ok(), c.loads) << c.size;
        // A refused load leaves a profile without the key, hence the fallback 0, though the file
        // does hold GapTop=3.
        EXPECT_EQ(loaded.profile.readInteger("init", "GapTop", 0), c.loads ? 3 : 0) << c.size;
        if (!c.loads) {
            EXPECT_TRUE(loaded.error.text().startsWith(path + QStringLiteral(": ")))
                << loaded.error.text().toStdString();
        }
    }
}

// Saving reports by its result: the path and why, or nothing when written.
TEST(ProfileIni, SaveSaysWhyItCouldNotWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ProfileIni ini;
    ini.writeInteger("init", "GapTop", 4);
    const QString written = dir.filePath(QStringLiteral("orvane.ini"));
    EXPECT_TRUE(ini.save(written).isEmpty());
    EXPECT_EQ(ProfileIni::load(written).profile.readInteger("init", "GapTop", 0), 4);

    // The parent directory does not exist, and saving must not create it.
    const QString nowhere = dir.filePath(QStringLiteral("missing/orvane.ini"));
    const Message refused = ini.save(nowhere);
    EXPECT_TRUE(refused.text().startsWith(nowhere + QStringLiteral(": "))) << refused.text().toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

TEST(AppSettings, WindowsPathsUseTheLocalSeparator)
{
    EXPECT_EQ(pathFromSettings(".\\S10XEVL1.BIN"), QDir::toNativeSeparators(QStringLiteral("./S10XEVL1.BIN")));
    EXPECT_EQ(defaultImagePath(), QDir::toNativeSeparators(QStringLiteral("./S10XEVL1.BIN")));
}

} // namespace
