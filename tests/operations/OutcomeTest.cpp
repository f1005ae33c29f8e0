/*
 * Checks the text that operations report with. A Message fills its numbered places from arguments
 * kept as strings, so two messages are equal when context, source and those strings are. An
 * Outcome holds a state and a message, and its text joins that message and the notes with line
 * breaks.
 */
#include "operations/Outcome.h"

#include <gtest/gtest.h>

namespace orvane::ops {
namespace {

TEST(MessageTest, ArgumentsFillTheirPlacesInOnePass)
{
    struct Case {
        const char* source;
        QStringList args;
        QString expected;
    };
    // %10 has to be taken as place ten, not as %1 followed by a zero: its case gives j, the tenth
    // argument, while %1 gives a.
    const Case cases[] = {
        {"%1 из %2", {"3", "7"}, "3 из 7"},
        {"%2, затем %1", {"a", "b"}, "b, затем a"},
        {"файл %1", {"%2 и %1"}, "файл %2 и %1"}, // an argument is never read as a pattern
        {"%1%", {"50"}, "50%"},
        {"%3 без аргумента", {"x"}, "%3 без аргумента"},
        {"%10 и %1", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "j и a"},
    };
    for (const Case& c : cases) {
        Message m("orvane::ops::Test", c.source);
        for (const QString& a : c.args)
            m.arg(a);
        EXPECT_EQ(m.text(), c.expected) << c.source;
    }
}

TEST(MessageTest, EqualByContextSourceAndArguments)
{
    Message a("ctx", "текст %1");
    a.arg(5);
    Message b("ctx", "текст %1");
    b.arg(QStringLiteral("5"));
    EXPECT_EQ(a, b);
    Message c("ctx", "текст %1");
    c.hexArg(5);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(c.text(), QStringLiteral("текст 0x5"));
    EXPECT_EQ(Message("ctx", "x").hexArg(0xABCD).args().at(0), QStringLiteral("0xABCD"));
}

TEST(OutcomeTest, TextIsTheMessageThenTheNotes)
{
    Outcome o = Outcome::refusedWith(Message("ctx", "не записано"), {QStringLiteral("строка 1")});
    EXPECT_TRUE(o.refused());
    o.notes.push_back(Message("ctx", "заметка"));
    // The line given beside the message, "строка 1", is not part of the text.
    EXPECT_EQ(o.text(), QStringLiteral("не записано\nзаметка"));
    EXPECT_TRUE(Outcome::doneWith(Message("ctx", "да")).done());
    EXPECT_TRUE(Outcome::cancelledWith(Message("ctx", "нет")).cancelled());
}

} // namespace
} // namespace orvane::ops
