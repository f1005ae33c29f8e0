#pragma once

#include "app/ProfileIni.h"

#include <QString>
#include <QStringList>

// The images read or written last, newest first, kept in the settings file
// under keys of their own (RecentImage1..RecentImage8 of "init"), which the
// Windows editor does not know and leaves alone.
namespace orvane {

inline constexpr int kRecentImageCount = 8;

// `path` moved (or added) to the front; the oldest beyond the count dropped.
// An empty path changes nothing.
QStringList withRecentImage(const QStringList& list, const QString& path);

// The stored list: empty and repeated entries left out, at most the count.
QStringList readRecentImages(const ProfileIni& ini);

// Writes the list as RecentImage1.. and empties the keys past its end that the
// file holds. A path the settings file cannot hold (a character Windows-1251
// lacks) is left out rather than refusing the rest.
void writeRecentImages(ProfileIni& ini, const QStringList& list);

} // namespace orvane
