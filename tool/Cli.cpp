/*
 * Turns the arguments after a command name into options, flags and positionals, checked against
 * that command's spec, and writes its usage and help text. parseArguments comes first: it rejects
 * unknown options and wrong counts but keeps option values as text. Numbers are checked later,
 * when a command asks ParsedArgs or positionalNumber for them. Bad input found at either stage is
 * thrown as a UsageError.
 */
#include "tool/Cli.h"

namespace orvane::cli {

QString ParsedArgs::value(const QString& name, const QString& fallback) const
{
    const auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

// An absent option gives nothing and a malformed one throws, so callers can tell the two apart:
// with max 4, "5" throws and does not count as absent.
std::optional<std::uint64_t> ParsedArgs::optionalNumber(const QString& name, std::uint64_t max) const
{
    const auto it = values.find(name);
    if (it == values.end())
        return std::nullopt;
    const auto n = parseNumber(it->second, max);
    if (!n)
        throw UsageError(QStringLiteral("--%1: '%2' is not a number from 0 to %3 (decimal or 0x-hex)")
                             .arg(name, it->second)
                             .arg(max));
    return n;
}

std::uint64_t ParsedArgs::number(const QString& name, std::uint64_t fallback, std::uint64_t max) const
{
    return optionalNumber(name, max).value_or(fallback);
}

// The index must lie below the command's minPositional, because at() needs an existing element and
// parseArguments guarantees only that many.
std::uint64_t positionalNumber(const ParsedArgs& args, int index, const QString& what, std::uint64_t max)
{
    const QString& text = args.positional.at(index);
    const auto n = parseNumber(text, max);
    if (!n)
        throw UsageError(QStringLiteral("%1: '%2' is not a number from 0 to %3").arg(what, text).arg(max));
    return *n;
}

ParsedArgs parseArguments(const CommandSpec& spec, const QStringList& args)
{
    ParsedArgs out;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A lone "-" is positional, so commands can use it for standard input or output.
        if (optionsEnded || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            out.positional.append(arg);
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out.help = true;
            continue;
        }
        const OptionSpec* option = nullptr;
        QString inlineValue;
        bool hasInlineValue = false;
        if (arg.startsWith(QLatin1String("--"))) {
            QString name = arg.mid(2);
            // The first '=' splits: "--shift-y=-3" gives eq 7, name "shift-y" and value "-3".
            const qsizetype eq = name.indexOf(QLatin1Char('='));
            if (eq >= 0) {
                inlineValue = name.mid(eq + 1);
                hasInlineValue = true;
                name.truncate(eq);
            }
            for (const OptionSpec& o : spec.options)
                if (o.name == name)
                    option = &o;
        } else if (arg.size() == 2) {
            for (const OptionSpec& o : spec.options)
                if (!o.shortName.isNull() && o.shortName == arg[1])
                    option = &o;
        }
        // Also reached by a single dash with several letters, such as "-ofile": a short option is
        // exactly two characters.
        if (!option)
            throw UsageError(QStringLiteral("unknown option '%1'").arg(arg));
        if (!option->takesValue) {
            if (hasInlineValue)
                throw UsageError(QStringLiteral("option --%1 takes no value").arg(option->name));
            out.flags[option->name] = true;
            continue;
        }
        // The next argument is taken whatever it looks like, so "--shift-y -3" works and "-o
        // --help" makes "--help" the value.
        if (!hasInlineValue) {
            if (i + 1 >= args.size())
                throw UsageError(QStringLiteral("option '%1' needs a value (%2)").arg(arg, option->valueName));
            inlineValue = args[++i];
        }
        // A repeated value is refused rather than overwritten; a repeated flag just sets true
        // again.
        if (out.values.count(option->name))
            throw UsageError(QStringLiteral("option --%1 given twice").arg(option->name));
        out.values[option->name] = inlineValue;
    }
    if (out.help)
        return out;
    if (out.positional.size() < spec.minPositional)
        throw UsageError(QStringLiteral("missing arguments"));
    // With maxPositional 3, index 3 is the fourth argument, the first one too many.
    if (out.positional.size() > spec.maxPositional)
        throw UsageError(QStringLiteral("unexpected argument '%1'").arg(out.positional.at(spec.maxPositional)));
    return out;
}

QString usageText(const CommandSpec& spec)
{
    return QStringLiteral("usage: orvane-tool %1 %2\n").arg(spec.name, spec.synopsis);
}

QString helpText(const CommandSpec& spec)
{
    QString text = usageText(spec);
    text += QLatin1Char('\n') + spec.summary + QLatin1Char('\n');
    if (!spec.description.isEmpty())
        text += QLatin1Char('\n') + spec.description + QLatin1Char('\n');
    if (!spec.options.empty()) {
        text += QStringLiteral("\noptions:\n");
        for (const OptionSpec& o : spec.options) {
            QString left = o.shortName.isNull() ? QStringLiteral("      --%1").arg(o.name)
                                                : QStringLiteral("  -%1, --%2").arg(o.shortName).arg(o.name);
            if (o.takesValue)
                left += QLatin1Char(' ') + o.valueName;
            // Padding to 26 columns lines up the help; a longer left part is not cut and pushes
            // its help right.
            text += left.leftJustified(26) + QLatin1Char(' ') + o.help + QLatin1Char('\n');
        }
    }
    text += QStringLiteral("  -h, --help").leftJustified(26) + QStringLiteral(" show this text\n");
    text += QStringLiteral("\nNumbers are decimal or 0x-hex.\n");
    return text;
}

} // namespace orvane::cli
