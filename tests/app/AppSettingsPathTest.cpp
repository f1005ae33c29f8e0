#include "app/AppSettings.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace orvane;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QString>& value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            old_ = qEnvironmentVariable(name);
        if (value)
            qputenv(name, value->toLocal8Bit());
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            qputenv(name_, old_->toLocal8Bit());
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<QString> old_;
};

class AppSettingsPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("bin"));
        exe = dir.filePath("bin/orvane");
        beside = dir.filePath("bin/orvane.ini");
        config = dir.filePath("config");
        home = dir.filePath("home");
    }

    QTemporaryDir dir;
    QString exe, beside, config, home;
};

#ifdef Q_OS_WIN
// Windows: beside the program whenever its folder takes a new file, whether
// the file is there yet or not; otherwise in %APPDATA%\Orvane, made for it.
TEST_F(AppSettingsPath, BesideTheProgramWhenItsFolderIsWritableElseInAppData)
{
    const QString appData = dir.filePath("appdata");
    const ScopedEnv env("APPDATA", QDir::toNativeSeparators(appData));
    exe = dir.filePath("bin/orvane.exe");
    for (const bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists);
        QFile::remove(beside);
        if (fileExists)
            test::writeFile(dir, "bin/orvane.ini", "[init]\r\n");
        EXPECT_EQ(settingsPathFor(exe), beside);
    }
    // Nothing is left of the probe that found the folder writable.
    EXPECT_EQ(QDir(dir.filePath("bin")).entryList(QDir::Files), QStringList{"orvane.ini"});
    EXPECT_FALSE(QFileInfo::exists(appData));

    // A folder that takes no file: here one that is not there (the tests run
    // with every folder writable).
    EXPECT_EQ(settingsPathFor(dir.filePath("missing/bin/orvane.exe")), appData + "/Orvane/orvane.ini");
    EXPECT_TRUE(QFileInfo(appData + "/Orvane").isDir());
    EXPECT_FALSE(QFileInfo::exists(appData + "/Orvane/orvane.ini"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    // A file beside the program still wins, wherever the program is.
    test::writeFile(dir, "bin/orvane-dev.ini", "[init]\r\n");
    EXPECT_EQ(settingsPathFor(dir.filePath("bin/orvane-dev.exe")), dir.filePath("bin/orvane-dev.ini"));
}

// Without %APPDATA% (or with a relative one) the roaming folder of the home.
TEST_F(AppSettingsPath, AppDataFallsBackToTheRoamingFolder)
{
    for (const std::optional<QString>& value : {std::optional<QString>(), std::optional<QString>("relative")}) {
        const ScopedEnv env("APPDATA", value);
        EXPECT_EQ(settingsPathFor(dir.filePath("missing/bin/orvane.exe")),
                  QDir::homePath() + "/AppData/Roaming/Orvane/orvane.ini");
    }
}

// Backslashes are the separators there: a stored path is used as written.
TEST_F(AppSettingsPath, StoredPathsAreUsedAsWritten)
{
    for (const QString& stored : {dir.path() + "\\sub\\fw.bin", QStringLiteral(".\\S10XEVL1.BIN"), QString()})
        EXPECT_EQ(pathFromSettings(stored), stored);
}
#else // The XDG base directory rules and the file-beside rule of POSIX systems.
// Beside the executable only when the file is already there, however
// writable the executable's folder is (root can write every folder).
TEST_F(AppSettingsPath, BesideTheExecutableOnlyWhenTheFileIsThere)
{
    const ScopedEnv xdg("XDG_CONFIG_HOME", config);
    for (const bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists);
        QFile::remove(beside);
        if (fileExists)
            test::writeFile(dir, "bin/orvane.ini", "[init]\r\n");
        ASSERT_TRUE(QFileInfo(dir.filePath("bin")).isWritable());
        EXPECT_EQ(settingsPathFor(exe), fileExists ? beside : config + "/orvane/orvane.ini");
    }
    EXPECT_EQ(settingsPathFor(dir.filePath("missing/bin/orvane")), config + "/orvane/orvane.ini");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

TEST_F(AppSettingsPath, InstalledCopyMakesItsConfigFolder)
{
    const ScopedEnv xdg("XDG_CONFIG_HOME", config + "/nested");
    ASSERT_FALSE(QFileInfo::exists(config));
    EXPECT_EQ(settingsPathFor(exe), config + "/nested/orvane/orvane.ini");
    EXPECT_TRUE(QFileInfo(config + "/nested/orvane").isDir());
    // Only the folder: the file itself is written when the main window closes.
    EXPECT_FALSE(QFileInfo::exists(config + "/nested/orvane/orvane.ini"));
    EXPECT_FALSE(QFileInfo::exists(beside));
}

// $XDG_CONFIG_HOME counts only when it is an absolute path; otherwise the
// default ~/.config, as the XDG base directory rules say.
struct ConfigHomeCase {
    const char* name;
    std::optional<QString> xdgConfigHome; // relative to the temporary folder when absolute
    bool xdgIsAbsolute;
    const char* expectedUnderTemp;
};

const ConfigHomeCase kConfigHomeCases[] = {
    {"Set", QStringLiteral("config"), true, "config/orvane/orvane.ini"},
    {"Unset", std::nullopt, false, "home/.config/orvane/orvane.ini"},
    {"Empty", QString(), false, "home/.config/orvane/orvane.ini"},
    {"Relative", QStringLiteral("config"), false, "home/.config/orvane/orvane.ini"},
};

TEST_F(AppSettingsPath, ConfigHomeFromTheEnvironment)
{
    const ScopedEnv homeEnv("HOME", home);
    for (const ConfigHomeCase& c : kConfigHomeCases) {
        SCOPED_TRACE(c.name);
        std::optional<QString> value = c.xdgConfigHome;
        if (value && c.xdgIsAbsolute)
            value = dir.filePath(*value);
        const ScopedEnv xdg("XDG_CONFIG_HOME", value);
        EXPECT_EQ(settingsPathFor(exe), dir.filePath(c.expectedUnderTemp));
    }
}

TEST_F(AppSettingsPath, NameTakenFromTheExecutable)
{
    const ScopedEnv xdg("XDG_CONFIG_HOME", config);
    test::writeFile(dir, "bin/orvane.ini", "[init]\r\n");
    test::writeFile(dir, "bin/orvane-dev.ini", "[init]\r\n");
    EXPECT_EQ(settingsPathFor(dir.filePath("bin/orvane.exe")), beside);
    EXPECT_EQ(settingsPathFor(dir.filePath("bin/orvane-dev")), dir.filePath("bin/orvane-dev.ini"));
    // Without a file beside it, a copy has one settings file whatever it is called.
    EXPECT_EQ(settingsPathFor(dir.filePath("bin/orvane-other")), config + "/orvane/orvane.ini");
}

// A stored path that exists is used as written; only one that does not has
// its backslashes read as separators.
TEST_F(AppSettingsPath, StoredPathsAreUsedAsWrittenWhenTheyExist)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    test::writeFile(dir, "back\\slash.bin", "x");
    test::writeFile(dir, "sub/fw.bin", "x");
    const QString root = dir.path() + "/";
    struct Case {
        const char* name;
        QString stored;
        QString expected;
    };
    const Case cases[] = {
        {"ExistingNameWithBackslash", root + "back\\slash.bin", root + "back\\slash.bin"},
        {"WindowsSeparators", root + "sub\\fw.bin", root + "sub/fw.bin"},
        {"WindowsDefault", ".\\S10XEVL1.BIN", "./S10XEVL1.BIN"},
        {"Plain", root + "sub/fw.bin", root + "sub/fw.bin"},
        {"Empty", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pathFromSettings(c.stored), c.expected);
    }
}

#endif

// Each key is written on its own: one value with a character Windows-1251
// lacks keeps its key as the file held it and is named; the rest are written.
TEST_F(AppSettingsPath, AKeyThatCannotBeWrittenIsNamedAndTheOthersAreWritten)
{
    ProfileIni ini = ProfileIni::fromBytes("[init]\r\nFontFirmwareBin=old.bin\r\nGapTop=1\r\n");
    const SettingsValues values{"t.tra", QStringLiteral("Ω.bin"), QStringLiteral("文.bin"), 3, -1, 2};
    const std::vector<UnwrittenKey> unwritten = writeSettingsKeys(ini, values);
    ASSERT_EQ(unwritten.size(), 2u);
    EXPECT_EQ(unwritten[0].key, QStringLiteral("FontFirmwareBin"));
    EXPECT_TRUE(unwritten[0].reason.contains(QStringLiteral("Ω")));
    EXPECT_EQ(unwritten[1].key, QStringLiteral("StringFirmwareBin"));
    EXPECT_EQ(ini.toBytes(), QByteArray("[init]\r\nFontFirmwareBin=old.bin\r\nGapTop=3\r\nTranslationTable=t.tra\r\n"
                                        "GapLeft=-1\r\nGapRight=2\r\n"));
    const QString message = unwrittenKeysMessage(unwritten);
    EXPECT_TRUE(message.contains(QStringLiteral("FontFirmwareBin")));
    EXPECT_TRUE(message.contains(QStringLiteral("StringFirmwareBin")));
}

} // namespace
