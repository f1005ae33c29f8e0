#pragma once

#include <QString>

// The settings file: section "init" with six keys, read once when the main
// window is made and written once when it closes.
namespace orvane {

inline const QString kSettingsSection = QStringLiteral("init");

QString defaultImagePath();            // "./S10XEVL1.BIN"
QString defaultTranslationTablePath(); // "./RussianUPLowerS100.tra"

// The executable's path with ".ini"; when that file does not exist and the
// executable's folder cannot be written (an installed copy),
// $XDG_CONFIG_HOME/orvane/orvane.ini instead.
QString settingsPathFor(const QString& executablePath);

// A path as stored by the Windows editor (".\S10XEVL1.BIN") made usable here.
QString pathFromSettings(const QString& stored);

} // namespace orvane
