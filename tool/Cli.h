#pragma once

#include "base/NumberText.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

// The command line of orvane-tool: commands with positional arguments and
// options, numbers in decimal or 0x-hex, and the two ways a run ends early
// (bad usage, exit 2; a refused or failed operation, exit 1).
namespace orvane::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// Bad usage: the message is printed with the command's usage text.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// A refused or failed operation: the first line says what and where; further
// lines (one per offending item) may follow.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString& message, QStringList details = {})
        : std::runtime_error(message.toStdString()), text(message), lines(std::move(details))
    {
    }
    QString text;
    QStringList lines;
};

// Decimal or 0x-hex, no sign, no spaces; nothing when the text is not such a
// number or exceeds `max`.
using orvane::parseNumber;

struct OptionSpec {
    QString name;    // long name without the dashes: "offset"
    QChar shortName; // 'o', or a null QChar
    bool takesValue = false;
    QString valueName; // "N", "OUT.bdf": for the usage text
    QString help;
};

struct CommandSpec {
    QString name;
    QString synopsis;    // the arguments after the command name
    QString summary;     // one line for the tool's own help
    QString description; // paragraphs for the command's --help
    std::vector<OptionSpec> options;
    int minPositional = 0;
    int maxPositional = 0;
};

struct ParsedArgs {
    QStringList positional;
    std::map<QString, QString> values; // options with a value, by long name
    std::map<QString, bool> flags;     // options without a value that were given
    bool help = false;

    bool has(const QString& name) const { return values.count(name) || flags.count(name); }
    QString value(const QString& name, const QString& fallback = {}) const;
    // A numeric option, or the fallback when absent; UsageError when malformed.
    std::uint64_t number(const QString& name, std::uint64_t fallback, std::uint64_t max = UINT32_MAX) const;
    std::optional<std::uint64_t> optionalNumber(const QString& name, std::uint64_t max = UINT32_MAX) const;
};

// Parses the arguments after the command name. Options may come anywhere, as
// "--name value", "--name=value" or "-x value"; "--" ends the options.
// "--help"/"-h" sets help and skips the positional count check.
ParsedArgs parseArguments(const CommandSpec& spec, const QStringList& args);

QString usageText(const CommandSpec& spec);
QString helpText(const CommandSpec& spec);

// A positional argument as a number, with a UsageError naming it when malformed.
std::uint64_t positionalNumber(const ParsedArgs& args, int index, const QString& what, std::uint64_t max = UINT32_MAX);

} // namespace orvane::cli
