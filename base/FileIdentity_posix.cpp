// Which file a name leads to, from stat on POSIX systems.
#include "base/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace orvane {

namespace {

FileIdentity identityOf(const struct stat& st)
{
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

} // namespace

FileIdentity identityOfPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    struct stat st {};
    // stat, not lstat: a symbolic link is the file it leads to.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return identityOf(st);
}

FileIdentity identityOfDescriptor(int fd)
{
    struct stat st {};
    // A pipe or a terminal is nobody's input file; only a regular file can be one.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return identityOf(st);
}

} // namespace orvane
