/*
 * Moves the windows' places, the glyph zoom and the map choice between the settings file and one
 * WindowSettingsValues. A geometry that is absent or malformed reads as an empty optional, which
 * leaves the default place to the caller. Writing sends each geometry through geometryToText, and
 * geometryFromText reads that text back as the same rectangle if its size is positive.
 */
#include "app/WindowSettings.h"

#include "app/AppSettings.h"

#include <QStringList>

#include <algorithm>

namespace orvane {

namespace {

const QString kMainWindowKey = QStringLiteral("MainWindowGeometry");
const QString kStringEditorKey = QStringLiteral("StringEditorGeometry");
const QString kZoomKey = QStringLiteral("GlyphZoom");
const QString kCharacterMapKey = QStringLiteral("CharacterMap");

std::optional<QRect> readGeometry(const ProfileIni& ini, const QString& key)
{
    const std::optional<QString> text = ini.readString(kSettingsSection, key);
    return text ? geometryFromText(*text) : std::nullopt;
}

} // namespace

WindowSettingsValues readWindowSettings(const ProfileIni& ini)
{
    WindowSettingsValues v;
    v.mainWindow = readGeometry(ini, kMainWindowKey);
    v.stringEditor = readGeometry(ini, kStringEditorKey);
    // A stored 12 comes back as 8 and a 0 as 1.
    v.glyphZoom = std::clamp(ini.readInteger(kSettingsSection, kZoomKey, 1), 1, 8);
    v.characterMap = ini.readInteger(kSettingsSection, kCharacterMapKey, 0) != 0;
    return v;
}

void writeWindowSettings(ProfileIni& ini, const WindowSettingsValues& values)
{
    // An empty optional leaves its key untouched, so a place stored earlier is kept.
    if (values.mainWindow)
        ini.writeString(kSettingsSection, kMainWindowKey, geometryToText(*values.mainWindow));
    if (values.stringEditor)
        ini.writeString(kSettingsSection, kStringEditorKey, geometryToText(*values.stringEditor));
    ini.writeInteger(kSettingsSection, kZoomKey, values.glyphZoom);
    // Written once the map was shown: a file of the grid alone stays as it was.
    if (values.characterMap || ini.readString(kSettingsSection, kCharacterMapKey))
        ini.writeInteger(kSettingsSection, kCharacterMapKey, values.characterMap ? 1 : 0);
}

QString geometryToText(const QRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

std::optional<QRect> geometryFromText(const QString& text)
{
    // Empty parts count: "1,2,3," splits into four, and toInt then refuses the last.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Only the size is checked; left and top may be negative, as on a monitor to the left of the
    // primary one.
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

} // namespace orvane
