#pragma once

#include "app/ProfileIni.h"

#include <QString>

#include <cstdint>
#include <vector>

// The settings file: section "init" with six keys, read once when the main
// window is made and written once when it closes.
namespace orvane {

inline const QString kSettingsSection = QStringLiteral("init");

QString defaultImagePath();            // "./S10XEVL1.BIN"
QString defaultTranslationTablePath(); // "./RussianUPLowerS100.tra"

// The settings file: the executable's path with ".ini" when that file is
// already there (a portable copy, or a file brought over from the Windows
// editor); otherwise $XDG_CONFIG_HOME/orvane/orvane.ini ($HOME/.config when the
// variable is unset or not absolute), whose folder is made on the way. The
// executable's folder is never written unasked: run as root, an installed copy
// could write into any system folder.
// On Windows, as the Windows editor does, the file beside the executable is
// taken whenever that folder is writable, and %APPDATA%\Orvane\orvane.ini
// otherwise.
QString settingsPathFor(const QString& executablePath);

// A path read from the settings file: used as written when it exists (a POSIX
// name may hold a backslash); otherwise its backslashes are separators, as the
// Windows editor stores them (".\S10XEVL1.BIN").
QString pathFromSettings(const QString& stored);

// The values of the six keys, in the order they are written.
struct SettingsValues {
    QString translationTable;
    QString fontImage;
    QString stringImage;
    std::int32_t gapTop = 0;
    std::int32_t gapLeft = 0;
    std::int32_t gapRight = 0;
};

// A key whose value could not be written, and why.
struct UnwrittenKey {
    QString key;
    QString reason;
};

// Writes the six keys into `ini`, each on its own: a value that cannot be
// written (a character Windows-1251 lacks) leaves its key as the file held it,
// and every other key is still written.
std::vector<UnwrittenKey> writeSettingsKeys(ProfileIni& ini, const SettingsValues& values);

// The message naming the keys that were not written.
QString unwrittenKeysMessage(const std::vector<UnwrittenKey>& keys);

} // namespace orvane
