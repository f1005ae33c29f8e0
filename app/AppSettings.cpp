/*
 * Decides where the settings file lives, repairs paths read from it, and puts the current values
 * back. A file already beside the executable wins over the per-user folder, so settingsPathFor
 * looks there before it creates a folder. Writing does not stop at a refused string:
 * writeSettingsKeys gathers the refusals as key and reason, the form unwrittenKeysMessage turns
 * into text for the user.
 */
#include "app/AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace orvane {

QString defaultImagePath() { return QStringLiteral(".") + QDir::separator() + QStringLiteral("S10XEVL1.BIN"); }

QString defaultTranslationTablePath()
{
    return QStringLiteral(".") + QDir::separator() + QStringLiteral("RussianUPLowerS100.tra");
}

QString settingsPathFor(const QString& executablePath)
{
    const QFileInfo exe(executablePath);
    const QString suffix = exe.suffix();
    QString beside = executablePath;
    // The dot goes with the suffix: "tools/orvane.exe" loses 3 + 1 characters and becomes
    // "tools/orvane", then "tools/orvane.ini". A name without a suffix is kept whole.
    if (!suffix.isEmpty())
        beside.chop(suffix.size() + 1);
    beside += QStringLiteral(".ini");

    if (QFileInfo::exists(beside))
        return beside;
#ifdef Q_OS_WIN
    // Where the Windows editor keeps it: beside the program, whenever its
    // folder takes a new file (a copy unpacked anywhere); an installed copy in
    // a folder the user may not write keeps its settings in %APPDATA%.
    if (QTemporaryFile probe(exe.absolutePath() + QStringLiteral("/orvane-XXXXXX.tmp")); probe.open())
        return beside;
    QString appData = qEnvironmentVariable("APPDATA");
    // A relative value would make the settings file depend on the working directory, so it counts
    // as unset.
    if (appData.isEmpty() || !QDir::isAbsolutePath(appData))
        appData = QDir::homePath() + QStringLiteral("/AppData/Roaming");
    const QString folder = QDir::fromNativeSeparators(appData) + QStringLiteral("/Orvane");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/orvane.ini");
#endif
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString dir = config + QStringLiteral("/orvane");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/orvane.ini");
}

QString pathFromSettings(const QString& stored)
{
    // Where the backslash is the native separator there is nothing to convert. The result is not
    // promised to exist: a missing file still comes back with its separators changed.
    if (QDir::separator() == QLatin1Char('\\') || stored.isEmpty() || QFileInfo::exists(stored))
        return stored;
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

std::vector<UnwrittenKey> writeSettingsKeys(ProfileIni& ini, const SettingsValues& values)
{
    std::vector<UnwrittenKey> unwritten;
    // An empty Message from writeString means the value was taken; otherwise its text is kept as
    // the reason.
    const auto text = [&](const QString& key, const QString& value) {
        const Message refused = ini.writeString(kSettingsSection, key, value);
        if (!refused.isEmpty())
            unwritten.push_back(UnwrittenKey{key, refused.text()});
    };
    text(QStringLiteral("TranslationTable"), values.translationTable);
    text(QStringLiteral("FontFirmwareBin"), values.fontImage);
    text(QStringLiteral("StringFirmwareBin"), values.stringImage);
    // A number is always written.
    ini.writeInteger(kSettingsSection, QStringLiteral("GapTop"), values.gapTop);
    ini.writeInteger(kSettingsSection, QStringLiteral("GapLeft"), values.gapLeft);
    ini.writeInteger(kSettingsSection, QStringLiteral("GapRight"), values.gapRight);
    return unwritten;
}

QString unwrittenKeysMessage(const std::vector<UnwrittenKey>& keys)
{
    QStringList lines;
    for (const UnwrittenKey& k : keys)
        lines << QStringLiteral("%1: %2").arg(k.key, k.reason);
    return QCoreApplication::translate("orvane::AppSettings",
                                       "Не записано в файл настроек (остальные значения записаны):\n") +
           lines.join(QLatin1Char('\n'));
}

} // namespace orvane
