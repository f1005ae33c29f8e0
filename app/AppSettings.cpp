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
    if (QDir::separator() == QLatin1Char('\\') || stored.isEmpty() || QFileInfo::exists(stored))
        return stored;
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

std::vector<UnwrittenKey> writeSettingsKeys(ProfileIni& ini, const SettingsValues& values)
{
    std::vector<UnwrittenKey> unwritten;
    auto each = [&](const QString& key, const auto& write) {
        try {
            write(key);
        } catch (const std::exception& e) {
            unwritten.push_back(UnwrittenKey{key, QString::fromUtf8(e.what())});
        }
    };
    const auto text = [&](const QString& value) {
        return [&ini, value](const QString& key) { ini.writeString(kSettingsSection, key, value); };
    };
    const auto number = [&](std::int32_t value) {
        return [&ini, value](const QString& key) { ini.writeInteger(kSettingsSection, key, value); };
    };
    each(QStringLiteral("TranslationTable"), text(values.translationTable));
    each(QStringLiteral("FontFirmwareBin"), text(values.fontImage));
    each(QStringLiteral("StringFirmwareBin"), text(values.stringImage));
    each(QStringLiteral("GapTop"), number(values.gapTop));
    each(QStringLiteral("GapLeft"), number(values.gapLeft));
    each(QStringLiteral("GapRight"), number(values.gapRight));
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
