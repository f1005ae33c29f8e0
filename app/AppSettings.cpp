#include "app/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvane {

QString defaultImagePath() { return QStringLiteral(".") + QDir::separator() + QStringLiteral("S10XEVL1.BIN"); }

QString defaultTranslationTablePath()
{
    return QStringLiteral(".") + QDir::separator() + QStringLiteral("RussianUPLowerS100.tra");
}

QString settingsPathFor(const QString& executablePath)
{
    return settingsPathFor(executablePath, [](const QString& folder) { return QFileInfo(folder).isWritable(); });
}

QString settingsPathFor(const QString& executablePath, const FolderWritable& folderWritable)
{
    const QFileInfo exe(executablePath);
    const QString suffix = exe.suffix();
    QString beside = executablePath;
    if (!suffix.isEmpty())
        beside.chop(suffix.size() + 1);
    beside += QStringLiteral(".ini");

    if (QFileInfo::exists(beside) || folderWritable(exe.absolutePath()))
        return beside;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString dir = config + QStringLiteral("/orvane");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/orvane.ini");
}

QString pathFromSettings(const QString& stored)
{
    if (QDir::separator() == QLatin1Char('\\'))
        return stored;
    QString p = stored;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace orvane
