#pragma once

#include <QString>

#include <functional>

// The settings file: section "init" with six keys, read once when the main
// window is made and written once when it closes.
namespace orvane {

inline const QString kSettingsSection = QStringLiteral("init");

QString defaultImagePath();            // "./S10XEVL1.BIN"
QString defaultTranslationTablePath(); // "./RussianUPLowerS100.tra"

// Whether a folder can be written by this process.
using FolderWritable = std::function<bool(const QString& folder)>;

// The executable's path with ".ini"; when that file does not exist and the
// executable's folder cannot be written (an installed copy),
// $XDG_CONFIG_HOME/orvane/orvane.ini instead ($HOME/.config when the variable
// is unset or not absolute), whose folder is made on the way.
QString settingsPathFor(const QString& executablePath);
// The same with the folder check given: root may write every folder, so a test
// of the installed case cannot rely on the file system saying no.
QString settingsPathFor(const QString& executablePath, const FolderWritable& folderWritable);

// A path as stored by the Windows editor (".\S10XEVL1.BIN") made usable here.
QString pathFromSettings(const QString& stored);

} // namespace orvane
