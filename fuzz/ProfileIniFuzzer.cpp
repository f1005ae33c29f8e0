// The settings reader on arbitrary file contents: reading every key the editor
// reads must not fail, and writing back what was read must read back the same.
#include "app/ProfileIni.h"
#include "fuzz/FuzzSupport.h"

#include <QStringList>

#include <stdexcept>

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::wholeInput(data, size);
    ProfileIni ini = ProfileIni::fromBytes(bytes);

    // Keeping every line as it stands: a second pass over what the first wrote
    // gives the same text.
    const QByteArray once = ini.toBytes();
    FUZZ_CHECK(ProfileIni::fromBytes(once).toBytes() == once);

    static const QStringList keys = {"TranslationTable", "FontFirmwareBin", "StringFirmwareBin",
                                     "GapTop",           "GapLeft",         "GapRight"};
    for (const QString& key : keys) {
        const auto value = ini.readString("init", key);
        const std::int32_t number = ini.readInteger("init", key, 7);
        if (!value) {
            FUZZ_CHECK(number == 7);
            continue;
        }
        FUZZ_CHECK(value->size() <= 2047);
        if (const auto parsed = parseProfileInteger(*value))
            FUZZ_CHECK(*parsed == number);

        // What was read writes back and reads back unchanged, or is refused
        // with an exception (a character the code page lacks).
        try {
            ProfileIni copy = ProfileIni::fromBytes(bytes);
            copy.writeString("init", key, *value);
            const auto again = ProfileIni::fromBytes(copy.toBytes()).readString("init", key);
            FUZZ_CHECK(again.has_value());
            FUZZ_CHECK(*again == *value);
        } catch (const std::runtime_error&) {
        }

        ini.writeInteger("init", key, number);
        FUZZ_CHECK(ProfileIni::fromBytes(ini.toBytes()).readInteger("init", key, 7) == number);
    }
    return 0;
}
