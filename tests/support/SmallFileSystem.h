#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <sys/mount.h>
#endif

// A tmpfs of a few kilobytes mounted for one test, to see a full disk for real.
// Mounting needs root; `mounted()` is false otherwise and the test skips. On
// Windows a small volume would be a disk image attached by an administrator,
// so there it is never mounted.
namespace orvane::test {

class SmallFileSystem {
public:
    explicit SmallFileSystem(const char* size = "size=64k")
    {
        if (!dir_.isValid())
            return;
#ifdef Q_OS_WIN
        Q_UNUSED(size);
#else
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, size) == 0;
#endif
    }
    ~SmallFileSystem()
    {
#ifndef Q_OS_WIN
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
#endif
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

} // namespace orvane::test
