#pragma once

#include "base/FileAccess.h"

#include <QString>

#include <fcntl.h>

// The lock a writer takes on a file, held through a descriptor of its own as
// another program would hold it (a descriptor's lock keeps out every other one
// on either system), by the file layer's own call.
namespace orvane::test {

class HeldLock {
public:
    explicit HeldLock(const QString& path)
    {
        FileError error;
        fd_ = openRegularFile(path, O_RDONLY, error);
        if (fd_ >= 0)
            result_ = lockExclusively(fd_);
    }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

    bool locked() const { return result_ == LockResult::Locked; }
    bool busy() const { return result_ == LockResult::Busy; }
    void release()
    {
        if (fd_ >= 0)
            closeFile(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    LockResult result_ = LockResult::Failed;
};

// Whether another descriptor holds the lock now.
inline bool lockIsTaken(const QString& path) { return HeldLock(path).busy(); }

} // namespace orvane::test
