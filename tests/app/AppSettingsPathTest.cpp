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

const FolderWritable kWritable = [](const QString&) { return true; };
const FolderWritable kReadOnly = [](const QString&) { return false; };

// Which of the two places wins, for every combination of the two conditions.
struct PlaceCase {
    const char* name;
    bool fileExists;
    bool folderWritable;
    bool expectBeside;
};

const PlaceCase kPlaceCases[] = {
    {"BuildFolderWithoutFile", false, true, true},
    {"BuildFolderWithFile", true, true, true},
    {"ReadOnlyFolderWithFile", true, false, true},
    {"InstalledCopy", false, false, false},
};

TEST_F(AppSettingsPath, BesideTheExecutableOnlyWhenItsFolderIsWritableOrTheFileExists)
{
    const ScopedEnv xdg("XDG_CONFIG_HOME", config);
    for (const PlaceCase& c : kPlaceCases) {
        SCOPED_TRACE(c.name);
        QFile::remove(beside);
        if (c.fileExists)
            test::writeFile(dir, "bin/orvane.ini", "[init]\r\n");
        QStringList asked;
        const QString path = settingsPathFor(exe, [&](const QString& folder) {
            asked << folder;
            return c.folderWritable;
        });
        EXPECT_EQ(path, c.expectBeside ? beside : config + "/orvane/orvane.ini");
        // The folder asked about is the executable's own, not the current directory.
        for (const QString& folder : asked)
            EXPECT_EQ(QFileInfo(folder).absoluteFilePath(), dir.filePath("bin"));
    }
}

TEST_F(AppSettingsPath, InstalledCopyMakesItsConfigFolder)
{
    const ScopedEnv xdg("XDG_CONFIG_HOME", config + "/nested");
    ASSERT_FALSE(QFileInfo::exists(config));
    EXPECT_EQ(settingsPathFor(exe, kReadOnly), config + "/nested/orvane/orvane.ini");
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
        EXPECT_EQ(settingsPathFor(exe, kReadOnly), dir.filePath(c.expectedUnderTemp));
    }
}

// With the real folder check: a temporary folder can be written by anyone, and a
// folder that does not exist cannot be written even by root.
TEST_F(AppSettingsPath, RealFolderCheck)
{
    const ScopedEnv xdg("XDG_CONFIG_HOME", config);
    EXPECT_EQ(settingsPathFor(exe), beside);
    EXPECT_EQ(settingsPathFor(dir.filePath("missing/bin/orvane")), config + "/orvane/orvane.ini");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

TEST_F(AppSettingsPath, NameTakenFromTheExecutable)
{
    const ScopedEnv xdg("XDG_CONFIG_HOME", config);
    EXPECT_EQ(settingsPathFor(dir.filePath("bin/orvane.exe"), kWritable), beside);
    EXPECT_EQ(settingsPathFor(dir.filePath("bin/orvane-dev"), kWritable), dir.filePath("bin/orvane-dev.ini"));
    // An installed copy has one settings file whatever the executable is called.
    EXPECT_EQ(settingsPathFor(dir.filePath("bin/orvane-dev"), kReadOnly), config + "/orvane/orvane.ini");
}

} // namespace
