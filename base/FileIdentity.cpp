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

std::optional<OutputIsInput> outputAmongInputs(const std::vector<NamedFile>& outputs,
                                               const std::vector<NamedFile>& inputs)
{
    for (const NamedFile& out : outputs)
        for (const NamedFile& in : inputs)
            if (out.identity.sameAs(in.identity))
                return OutputIsInput{out.name, in.name};
    return std::nullopt;
}

std::optional<OutputIsInput> outputAmongInputs(const QStringList& outputs, const QStringList& inputs)
{
    std::vector<NamedFile> out;
    std::vector<NamedFile> in;
    for (const QString& path : outputs)
        out.push_back(namedFile(path));
    for (const QString& path : inputs)
        in.push_back(namedFile(path));
    return outputAmongInputs(out, in);
}

Message outputIsInputMessage(const OutputIsInput& match)
{
    return Message("orvane::FileIdentity",
                   QT_TRANSLATE_NOOP("orvane::FileIdentity",
                                     "Выходной файл «%1» — это входной файл «%2» (тот же файл): ничего не записано."))
        .arg(match.output)
        .arg(match.input);
}

} // namespace orvane
