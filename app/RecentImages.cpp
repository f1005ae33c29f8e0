/*
 * Turns the newest-first list of images into numbered settings keys and back. No state is kept
 * here: the caller holds the list and loads and saves the profile.
 */
#include "app/RecentImages.h"

#include "app/AppSettings.h"

namespace orvane {

namespace {

QString keyOf(int n) { return QStringLiteral("RecentImage%1").arg(n); }

} // namespace

QStringList withRecentImage(const QStringList& list, const QString& path)
{
    if (path.isEmpty())
        return list;
    QStringList out{path};
    // Paths are compared exactly, so two spellings of one file stay as two entries.
    for (const QString& p : list)
        if (p != path && out.size() < kRecentImageCount)
            out.append(p);
    return out;
}

QStringList readRecentImages(const ProfileIni& ini)
{
    QStringList out;
    for (int n = 1; n <= kRecentImageCount; ++n) {
        const QString p = pathFromSettings(ini.readString(kSettingsSection, keyOf(n), QString()));
        if (!p.isEmpty() && !out.contains(p))
            out.append(p);
    }
    return out;
}

void writeRecentImages(ProfileIni& ini, const QStringList& list)
{
    QStringList kept;
    for (const QString& p : list) {
        if (kept.size() == kRecentImageCount)
            break;
        // Written first where nothing is lost when it is refused.
        ProfileIni probe;
        // Refused paths drop out before the numbering, so the keys have no gaps: from a, a refused
        // path and c come RecentImage1=a and RecentImage2=c.
        if (probe.writeString(kSettingsSection, keyOf(1), p).isEmpty())
            kept.append(p);
    }
    for (int n = 1; n <= kRecentImageCount; ++n) {
        if (n <= kept.size())
            ini.writeString(kSettingsSection, keyOf(n), kept[n - 1]);
        else if (ini.readString(kSettingsSection, keyOf(n)))
            ini.writeString(kSettingsSection, keyOf(n), QString());
    }
}

} // namespace orvane
