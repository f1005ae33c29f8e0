#pragma once

#include "base/Message.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Which file a name leads to, as the system knows it: its device and inode,
// found through every symbolic link. Two names of one file (a link of either
// kind, "./x" and "x", a folder reached two ways) have one identity, so an
// output can be told from the inputs before anything is written.
namespace orvane {

struct FileIdentity {
    bool known = false; // false: nothing is there (or it cannot be looked at)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool sameAs(const FileIdentity& other) const
    {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

// The file `path` names, following links; unknown when there is none.
FileIdentity identityOfPath(const QString& path);
// The file an open descriptor stands for (standard input or output redirected
// to a file); unknown unless it is a regular file.
FileIdentity identityOfDescriptor(int fd);

// A file by the name the user gave and the file it is.
struct NamedFile {
    QString name;
    FileIdentity identity;
};

inline NamedFile namedFile(const QString& path) { return {path, identityOfPath(path)}; }

// The first output that is one of the inputs, with the input it is.
struct OutputIsInput {
    QString output;
    QString input;
};
std::optional<OutputIsInput> outputAmongInputs(const std::vector<NamedFile>& outputs,
                                               const std::vector<NamedFile>& inputs);
// The same for names, each looked up as it is now.
std::optional<OutputIsInput> outputAmongInputs(const QStringList& outputs, const QStringList& inputs);

// "The output X is the input Y (the same file): nothing was written."
Message outputIsInputMessage(const OutputIsInput& match);

} // namespace orvane
