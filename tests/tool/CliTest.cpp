/*
 * Exercises the command-line layer from the number parser up to the help text. parseNumber is
 * checked by itself, then spec() supplies one small command that the other tests hand to
 * parseArguments. Option values leave the parse as text and are converted when number() asks for
 * them, so a malformed number shows up only after a parse that succeeded. Bad usage arrives as a
 * UsageError whose text names the reason.
 */
#include "tool/Cli.h"

#include <gtest/gtest.h>

using namespace orvane::cli;

namespace {

TEST(CliNumbers, DecimalAndHexWithinTheirLimit)
{
    struct Case {
        const char* text;
        std::uint64_t max;
        std::optional<std::uint64_t> expected;
    };
    // The limit is inclusive: 4 under a maximum of 4 gives 4, while 5 gives no value. Signs,
    // spaces, a bare 0x and trailing letters refuse the whole text instead of yielding the digits
    // before them.
    const Case cases[] = {
        {"0", UINT32_MAX, 0},
        {"3978668", UINT32_MAX, 0x3CB5AC},
        {"0x3CB5AC", UINT32_MAX, 3978668},
        {"0X3cb5ac", UINT32_MAX, 3978668},
        {"0xFFFFFFFF", UINT32_MAX, 0xFFFFFFFFu},
        {"0x100000000", UINT32_MAX, std::nullopt},
        {"4294967296", UINT32_MAX, std::nullopt},
        {"18446744073709551615", UINT64_MAX, UINT64_MAX},
        {"18446744073709551616", UINT64_MAX, std::nullopt},
        {"5", 4, std::nullopt},
        {"4", 4, 4},
        {"", UINT32_MAX, std::nullopt},
        {"0x", UINT32_MAX, std::nullopt},
        {"-1", UINT32_MAX, std::nullopt},
        {"+1", UINT32_MAX, std::nullopt},
        {" 1", UINT32_MAX, std::nullopt},
        {"12abc", UINT32_MAX, std::nullopt},
        {"0x1G", UINT32_MAX, std::nullopt},
        {"1e3", UINT32_MAX, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNumber(QString::fromLatin1(c.text), c.max), c.expected) << c.text;
}

// Gives the parser three option shapes: output has a short letter and a value, offset a long name
// and a value, flag no value. One or two positional arguments are allowed, so both an empty list
// and a third word must fail.
CommandSpec spec()
{
    CommandSpec s;
    s.name = QStringLiteral("demo");
    s.synopsis = QStringLiteral("IN [-o OUT] [--flag] [--offset N]");
    s.options = {{QStringLiteral("output"), QChar('o'), true, QStringLiteral("OUT"), {}},
                 {QStringLiteral("offset"), {}, true, QStringLiteral("N"), {}},
                 {QStringLiteral("flag"), {}, false, {}, {}}};
    s.minPositional = 1;
    s.maxPositional = 2;
    return s;
}

TEST(CliArguments, OptionsAnywhereInEveryForm)
{
    // The bare -- ends the options, which is why -dash after it counts as positional in spite of
    // its dash.
    const ParsedArgs a = parseArguments(spec(), {QStringLiteral("--offset=0x10"), QStringLiteral("in"),
                                                 QStringLiteral("-o"), QStringLiteral("out"), QStringLiteral("--flag"),
                                                 QStringLiteral("--"), QStringLiteral("-dash")});
    EXPECT_EQ(a.positional, (QStringList{QStringLiteral("in"), QStringLiteral("-dash")}));
    EXPECT_EQ(a.value(QStringLiteral("output")), QStringLiteral("out"));
    // The fallback 7 differs from the given 0x10, so a lookup that ignored the option would show.
    EXPECT_EQ(a.number(QStringLiteral("offset"), 7), 16u);
    EXPECT_EQ(a.number(QStringLiteral("missing"), 7), 7u);
    EXPECT_TRUE(a.has(QStringLiteral("flag")));
    EXPECT_FALSE(a.help);
}

TEST(CliArguments, BadUsageIsRefusedWithItsReason)
{
    struct Case {
        QStringList args;
        const char* reason;
    };
    const Case cases[] = {
        {{}, "missing arguments"},
        {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, "unexpected argument 'c'"},
        {{QStringLiteral("a"), QStringLiteral("--nope")}, "unknown option '--nope'"},
        {{QStringLiteral("a"), QStringLiteral("-x")}, "unknown option '-x'"},
        {{QStringLiteral("a"), QStringLiteral("-o")}, "needs a value"},
        {{QStringLiteral("a"), QStringLiteral("--flag=1")}, "takes no value"},
        {{QStringLiteral("a"), QStringLiteral("-o"), QStringLiteral("x"), QStringLiteral("--output=y")}, "given twice"},
    };
    for (const Case& c : cases) {
        try {
            parseArguments(spec(), c.args);
            ADD_FAILURE() << "accepted: " << c.args.join(' ').toStdString();
        } catch (const UsageError& e) {
            EXPECT_TRUE(e.text.contains(QLatin1String(c.reason))) << e.text.toStdString();
        }
    }
}

TEST(CliArguments, MalformedNumberOptionIsBadUsage)
{
    // Parsing succeeds here: 0x is accepted as the option's text, and the conversion below is what
    // throws.
    const ParsedArgs a =
        parseArguments(spec(), {QStringLiteral("in"), QStringLiteral("--offset"), QStringLiteral("0x")});
    EXPECT_THROW(a.number(QStringLiteral("offset"), 0), UsageError);
}

TEST(CliArguments, HelpSkipsThePositionalCheck)
{
    const ParsedArgs a = parseArguments(spec(), {QStringLiteral("--help")});
    EXPECT_TRUE(a.help);
    const QString help = helpText(spec());
    EXPECT_TRUE(help.startsWith(QStringLiteral("usage: orvane-tool demo IN")));
    EXPECT_TRUE(help.contains(QStringLiteral("-o, --output OUT")));
}

} // namespace
