// Which file a name leads to on Windows: the volume serial and file index.
#include "base/FileAccess.h"
#include "base/FileIdentity.h"

#include <io.h>
#include <windows.h>

namespace orvane {

FileIdentity identityOfPath(const QString& path)
{
    DescriptorIdentity id;
    if (path.isEmpty() || !identifyPath(path, id))
        return {};
    return {true, id.volume, id.index};
}

FileIdentity identityOfDescriptor(int fd)
{
    // A pipe or a console is nobody's input file; only a file on a disk can be one.
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DescriptorIdentity id;
    if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK || !identifyFile(fd, id))
        return {};
    return {true, id.volume, id.index};
}

} // namespace orvane
