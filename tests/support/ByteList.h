#pragma once

#include <QByteArray>

#include <initializer_list>

// Small byte strings for fixtures, written out as the values they hold.
namespace orvane::test {

// {0x41, 0x00, 0xFF} as the three bytes 41 00 FF.
inline QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// `count` bytes counting up from `first`, so that every offset holds its own value.
inline QByteArray countingBytes(int count, int first)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b.append(static_cast<char>(first + i));
    return b;
}

} // namespace orvane::test
