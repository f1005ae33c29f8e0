/*
 * Finds an output that is the same file as one of the inputs and words the refusal. The overload
 * for names looks up identities and passes them to the other, which returns the first match in
 * output order, then input order. An unknown identity matches nothing, so an output not yet on
 * disk passes.
 */
#include "base/FileIdentity.h"

#include <QCoreApplication>

namespace orvane {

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
    // Placeholders fill in call order: %1 the output, %2 the input.
    return Message("orvane::FileIdentity",
                   QT_TRANSLATE_NOOP("orvane::FileIdentity",
                                     "Выходной файл «%1» — это входной файл «%2» (тот же файл): ничего не записано."))
        .arg(match.output)
        .arg(match.input);
}

} // namespace orvane
