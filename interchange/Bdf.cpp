#include "interchange/Bdf.h"

#include "base/HexDigit.h"

#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace orvane::bdf {

namespace {

constexpr int kMaxSide = 4096;
// Offsets, advances, ascent and descent: the range of PCF's 16-bit metrics.
constexpr int kMaxCoordinate = 32767;

struct LineReader {
    QByteArrayView text;
    qsizetype pos = 0;
    int number = 0;

    bool next(QByteArrayView& line)
    {
        if (pos >= text.size())
            return false;
        const char* const begin = text.data() + pos;
        const char* const end = text.data() + text.size();
        // Most lines of a font are a few characters (bitmap rows, keywords
        // with small numbers): looked at one by one before memchr is called.
        const char* newline = begin;
        for (const char* stop = begin + std::min<std::ptrdiff_t>(16, end - begin); newline < stop; ++newline)
            if (*newline == '\n')
                break;
        if (newline == begin + 16 && newline < end && *newline != '\n')
            newline = static_cast<const char*>(std::memchr(newline, '\n', static_cast<std::size_t>(end - newline)));
        const char* const lineEnd = newline && newline < end ? newline : end;
        const char* last = lineEnd;
        if (last > begin && last[-1] == '\r')
            --last;
        line = QByteArrayView(begin, last - begin);
        pos = lineEnd < end ? lineEnd - text.data() + 1 : text.size();
        ++number;
        return true;
    }
};

// The words of a line, which keeps its room from line to line.
class Words {
public:
    qsizetype size() const { return static_cast<qsizetype>(words_.size()); }
    bool isEmpty() const { return words_.empty(); }
    QByteArrayView operator[](qsizetype i) const { return words_[static_cast<std::size_t>(i)]; }
    void clear() { words_.clear(); }
    void append(QByteArrayView word) { words_.push_back(word); }

private:
    std::vector<QByteArrayView> words_;
};

void splitTokens(QByteArrayView line, Words& out)
{
    out.clear();
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        const char* const start = p;
        while (p < end && *p != ' ' && *p != '\t')
            ++p;
        if (p > start)
            out.append(QByteArrayView(start, p - start));
    }
}

Words tokens(QByteArrayView line)
{
    Words out;
    splitTokens(line, out);
    return out;
}

// hexDigitValue of every byte, looked up without a branch: bitmap digits are
// as good as random.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(hexDigitValue(static_cast<char>(c)));
    return values;
}();

int hexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

// A line without the white space around it; most lines have none.
QByteArrayView trimmedLine(QByteArrayView line)
{
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (line.isEmpty() || (!space(line.front()) && !space(line.back())))
        return line;
    return line.trimmed();
}

// The rest of a line after its keyword, spaces trimmed.
QByteArrayView restAfterKeyword(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t')
        ++i;
    return QByteArrayView(line.sliced(i)).trimmed();
}

std::optional<int> toInt(QByteArrayView token)
{
    // Most numbers of a font are a few digits, read here; anything else
    // (a sign '+', more digits, no digits) goes to Qt's reading.
    const bool negative = !token.isEmpty() && token.front() == '-';
    const QByteArrayView digits = negative ? token.sliced(1) : token;
    if (!digits.isEmpty() && digits.size() <= 9) {
        int v = 0;
        bool plain = true;
        for (const char c : digits) {
            plain = plain && c >= '0' && c <= '9';
            v = v * 10 + (c - '0');
        }
        if (plain)
            return negative ? -v : v;
    }
    bool ok = false;
    const int v = token.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

struct Failure {
    int line;
    QString text;
};

QString nameOf(const Glyph& g) { return QString::fromLatin1(g.name); }

// The keyword lines of one file, read one after the other into a Font. Each
// keyword has its own small reader; a reader that finds a fault returns it with
// its line, and reading stops there.
class Parser {
public:
    explicit Parser(QByteArrayView text) : reader_{text} {}

    std::optional<Failure> run(Font& font)
    {
        font_ = &font;
        if (auto f = readStart())
            return f;
        while (!ended_ && reader_.next(line_)) {
            splitTokens(line_, tokens_);
            if (tokens_.isEmpty())
                continue;
            if (auto f = readKeyword())
                return f;
        }
        if (glyph_)
            return fail(
                reader_.number,
                QCoreApplication::translate("orvane::bdf", "файл кончается внутри глифа '%1'").arg(nameOf(*glyph_)));
        if (!ended_)
            return fail(reader_.number, QCoreApplication::translate("orvane::bdf", "файл кончается без ENDFONT"));
        return std::nullopt;
    }

private:
    static std::optional<Failure> fail(int line, const QString& text) { return Failure{line, text}; }
    std::optional<Failure> failHere(const QString& text) const { return fail(reader_.number, text); }

    // The first line that is not blank must open the font.
    std::optional<Failure> readStart()
    {
        while (reader_.next(line_)) {
            const auto t = tokens(line_);
            if (t.isEmpty())
                continue;
            if (t[0] != "STARTFONT")
                return failHere(QCoreApplication::translate("orvane::bdf", "это не BDF-файл: ожидается STARTFONT"));
            return std::nullopt;
        }
        return failHere(QCoreApplication::translate("orvane::bdf", "это не BDF-файл: он пуст"));
    }

    // `count` whole numbers after the keyword, each within -limit .. limit, so
    // that no sum or difference of a few of them can overflow.
    std::optional<Failure> numbers(int count, std::vector<int>& out, int limit = kMaxCoordinate) const
    {
        const auto key = [this] { return QString::fromLatin1(tokens_[0]); };
        if (tokens_.size() < count + 1)
            return failHere(QCoreApplication::translate("orvane::bdf", "%1: неверные числа").arg(key()));
        out.clear();
        for (int i = 1; i <= count; ++i) {
            const auto n = toInt(tokens_[i]);
            if (!n)
                return failHere(QCoreApplication::translate("orvane::bdf", "%1: неверные числа").arg(key()));
            if (*n < -limit || *n > limit)
                return failHere(QCoreApplication::translate("orvane::bdf", "%1: %2 вне диапазона (от -%3 до %3)")
                                    .arg(key())
                                    .arg(*n)
                                    .arg(limit));
            out.push_back(*n);
        }
        return std::nullopt;
    }

    std::optional<Failure> readKeyword()
    {
        // Sorted by first letter: most lines of a font are the few keywords of
        // its glyphs.
        const QByteArrayView key = tokens_[0];
        switch (key.front()) {
        case 'B':
            if (key == "BBX")
                return readBbx();
            if (key == "BITMAP")
                return readBitmap();
            break;
        case 'C':
            if (key == "COMMENT") {
                if (!glyph_ && font_->comments.size() < kMaxComments)
                    font_->comments.append(restAfterKeyword(line_).toByteArray());
                return std::nullopt;
            }
            if (key == "CHARS") {
                // Room for the glyphs it announces, up to one per 16-bit code: a
                // count that lies costs at most a vector grown as before.
                if (tokens_.size() >= 2 && !glyph_)
                    if (const auto n = toInt(tokens_[1]); n && *n > 0)
                        font_->glyphs.reserve(static_cast<std::size_t>(std::min(*n, 65536)));
                return std::nullopt;
            }
            break;
        case 'D':
            if (key == "DWIDTH")
                return readDwidth();
            break;
        case 'E':
            if (key == "ENCODING")
                return readEncoding();
            if (key == "ENDCHAR")
                return readEndChar();
            if (key == "ENDFONT")
                return readEndFont();
            break;
        case 'F':
            if (key == "FONT") {
                font_->name = restAfterKeyword(line_).toByteArray();
                return std::nullopt;
            }
            if (key == "FONTBOUNDINGBOX")
                return readBoundingBox();
            break;
        case 'S':
            if (key == "STARTCHAR")
                return readStartChar();
            if (key == "SIZE")
                return readSize();
            if (key == "STARTPROPERTIES")
                return readProperties();
            break;
        default: break;
        }
        // SWIDTH, METRICSSET, VVECTOR, CONTENTVERSION and the other
        // keywords carry nothing this program uses.
        return std::nullopt;
    }

    std::optional<Failure> readEndFont()
    {
        if (glyph_)
            return failHere(
                QCoreApplication::translate("orvane::bdf", "ENDFONT внутри глифа '%1'").arg(nameOf(*glyph_)));
        ended_ = true;
        return std::nullopt;
    }

    std::optional<Failure> readStartChar()
    {
        if (glyph_)
            return failHere(
                QCoreApplication::translate("orvane::bdf", "STARTCHAR до ENDCHAR глифа '%1'").arg(nameOf(*glyph_)));
        if (font_->glyphs.size() >= kMaxGlyphs)
            return failHere(QCoreApplication::translate("orvane::bdf", "в файле больше %1 глифов, предела для шрифта")
                                .arg(kMaxGlyphs));
        font_->glyphs.emplace_back();
        glyph_ = &font_->glyphs.back();
        glyph_->name = restAfterKeyword(line_).toByteArray();
        glyph_->line = reader_.number;
        glyph_->dwidth = font_->defaultDwidth;
        hasBbx_ = false;
        return std::nullopt;
    }

    std::optional<Failure> readEndChar()
    {
        if (!glyph_)
            return failHere(QCoreApplication::translate("orvane::bdf", "ENDCHAR без STARTCHAR"));
        if (!hasBbx_)
            return failHere(QCoreApplication::translate("orvane::bdf", "у глифа '%1' нет BBX").arg(nameOf(*glyph_)));
        glyph_ = nullptr;
        return std::nullopt;
    }

    // ENCODING n, or ENCODING -1 m: unencoded in the font's registry, code m
    // in some other encoding.
    std::optional<Failure> readEncoding()
    {
        if (!glyph_)
            return failHere(QCoreApplication::translate("orvane::bdf", "ENCODING вне глифа"));
        const auto code = tokens_.size() >= 2 ? toInt(tokens_[1]) : std::nullopt;
        if (!code)
            return failHere(QCoreApplication::translate("orvane::bdf", "ENCODING: неверные числа"));
        glyph_->encoding = *code < 0 ? -1 : *code;
        glyph_->alternate = -1;
        if (*code < 0 && tokens_.size() >= 3) {
            const auto other = toInt(tokens_[2]);
            if (!other || *other < 0)
                return failHere(QCoreApplication::translate("orvane::bdf", "ENCODING: неверные числа"));
            glyph_->alternate = *other;
        }
        return std::nullopt;
    }

    std::optional<Failure> readDwidth()
    {
        std::vector<int>& v = numbers_;
        if (auto f = numbers(1, v))
            return f;
        (glyph_ ? glyph_->dwidth : font_->defaultDwidth) = v[0];
        return std::nullopt;
    }

    std::optional<Failure> readBbx()
    {
        if (!glyph_)
            return failHere(QCoreApplication::translate("orvane::bdf", "BBX вне глифа"));
        std::vector<int>& v = numbers_;
        if (auto f = numbers(4, v))
            return f;
        const int w = v[0], h = v[1];
        if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide)
            return failHere(QCoreApplication::translate("orvane::bdf", "размер BBX %1 x %2 вне диапазона (от 0 до %3)")
                                .arg(w)
                                .arg(h)
                                .arg(kMaxSide));
        // The bitmap is made here, before its rows are read: what all of
        // them take is bounded, whether the rows follow or not.
        bitmapBytes_ += static_cast<std::int64_t>((w + 7) / 8) * h;
        if (bitmapBytes_ > kMaxBitmapBytes)
            return failHere(QCoreApplication::translate("orvane::bdf", "растры глифов занимают больше %1 байт, предела "
                                                                       "для шрифта")
                                .arg(kMaxBitmapBytes));
        glyph_->resize(w, h);
        glyph_->xOffset = v[2];
        glyph_->yOffset = v[3];
        hasBbx_ = true;
        return std::nullopt;
    }

    std::optional<Failure> readBitmap()
    {
        if (!glyph_ || !hasBbx_)
            return failHere(glyph_ ? QCoreApplication::translate("orvane::bdf", "BITMAP до BBX")
                                   : QCoreApplication::translate("orvane::bdf", "BITMAP вне глифа"));
        int row = readPlainBitmapRows();
        for (; row < glyph_->height; ++row) {
            if (!reader_.next(line_))
                return failHere(
                    QCoreApplication::translate("orvane::bdf", "глиф '%1': файл кончается внутри его растра")
                        .arg(nameOf(*glyph_)));
            const QByteArrayView hex = trimmedLine(line_);
            if (!decodeBitmapRow(row, hex))
                if (auto f = readBitmapRow(row, hex))
                    return f;
        }
        return expectEndChar();
    }

    // The rows as most files write them, each exactly the hex digits it needs
    // and a line feed, decoded straight from the text; stops at the first
    // other row (or at the last row), which the line reader then takes.
    // Gives the number of rows read.
    int readPlainBitmapRows()
    {
        const int rowBytes = glyph_->rowBytes();
        const qsizetype digits = 2 * static_cast<qsizetype>(rowBytes);
        const int spare = rowBytes * 8 - glyph_->width;
        const unsigned padding = spare > 0 ? (1u << spare) - 1u : 0u;
        const char* p = reader_.text.data() + reader_.pos;
        const char* const end = reader_.text.data() + reader_.text.size();
        std::uint8_t* out = glyph_->bits.data();
        int row = 0;
        for (; row < glyph_->height && rowBytes > 0 && end - p > digits && p[digits] == '\n'; ++row) {
            int bad = 0;
            for (int b = 0; b < rowBytes; ++b) {
                const int high = hexValue(p[2 * b]);
                const int low = hexValue(p[2 * b + 1]);
                bad |= high | low;
                out[b] = static_cast<std::uint8_t>((high & 0xF) << 4 | (low & 0xF));
            }
            if (bad < 0 || (out[rowBytes - 1] & padding) != 0)
                break; // read again, or refused, the long way
            p += digits + 1;
            out += rowBytes;
        }
        reader_.pos = p - reader_.text.data();
        reader_.number += row;
        return row;
    }

    // A row of whole hex digits, as many as the row needs and no ink past
    // the BBX width, into the bitmap; false for any other row, which
    // readBitmapRow then reads to say what is wrong with it.
    bool decodeBitmapRow(int row, QByteArrayView hex)
    {
        const int rowBytes = glyph_->rowBytes();
        if (hex.size() != 2 * rowBytes)
            return false; // longer rows are checked for ink beyond the width there
        std::uint8_t* out = glyph_->bits.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(rowBytes);
        int bad = 0;
        for (int b = 0; b < rowBytes; ++b) {
            const int high = hexValue(hex[2 * b]);
            const int low = hexValue(hex[2 * b + 1]);
            bad |= high | low;
            out[b] = static_cast<std::uint8_t>((high & 0xF) << 4 | (low & 0xF));
        }
        if (bad < 0)
            return false; // the bytes written are rewritten or refused there
        const int spare = rowBytes * 8 - glyph_->width;
        return spare == 0 || (out[rowBytes - 1] & ((1 << spare) - 1)) == 0;
    }

    std::optional<Failure> readBitmapRow(int row, QByteArrayView hex)
    {
        const int rowBytes = glyph_->rowBytes();
        if (hex == "ENDCHAR")
            return failHere(QCoreApplication::translate("orvane::bdf", "глиф '%1': строк растра %2, а BBX говорит %3")
                                .arg(nameOf(*glyph_))
                                .arg(row)
                                .arg(glyph_->height));
        if (hex.size() < 2 * rowBytes)
            return failHere(QCoreApplication::translate(
                                "orvane::bdf", "глиф '%1': в строке растра %2 шестнадцатеричных цифр, нужно %3")
                                .arg(nameOf(*glyph_))
                                .arg(hex.size())
                                .arg(2 * rowBytes));
        for (qsizetype i = 0; i < hex.size(); ++i)
            if (hexDigitValue(hex[i]) < 0)
                return failHere(QCoreApplication::translate(
                                    "orvane::bdf", "глиф '%1': '%2' в строке растра — не шестнадцатеричные цифры")
                                    .arg(nameOf(*glyph_))
                                    .arg(QChar(hex[i])));
        for (int b = 0; b < rowBytes; ++b)
            glyph_->bits[static_cast<std::size_t>(row * rowBytes + b)] =
                static_cast<std::uint8_t>(hexDigitValue(hex[2 * b]) << 4 | hexDigitValue(hex[2 * b + 1]));
        // Rows may be padded beyond the byte boundary, but the padding holds no
        // ink: a set bit right of the BBX width would be a pixel the box leaves out.
        bool inkBeyond = false;
        if (const int spare = rowBytes * 8 - glyph_->width; spare > 0)
            inkBeyond =
                (glyph_->bits[static_cast<std::size_t>(row * rowBytes + rowBytes - 1)] & ((1 << spare) - 1)) != 0;
        for (qsizetype i = 2 * rowBytes; i < hex.size() && !inkBeyond; ++i)
            inkBeyond = hexDigitValue(hex[i]) != 0;
        if (inkBeyond)
            return failHere(QCoreApplication::translate("orvane::bdf", "глиф '%1': строка растра длиннее ширины BBX %2")
                                .arg(nameOf(*glyph_))
                                .arg(glyph_->width));
        return std::nullopt;
    }

    // The bitmap is the last thing of a glyph: a further row is one the BBX
    // height leaves out.
    std::optional<Failure> expectEndChar()
    {
        while (reader_.next(line_)) {
            splitTokens(line_, tokens_);
            if (tokens_.isEmpty())
                continue;
            if (tokens_[0] == "ENDCHAR")
                return readEndChar();
            const QByteArrayView t = tokens_[0];
            const bool hex = std::all_of(t.begin(), t.end(), [](char c) { return hexDigitValue(c) >= 0; });
            if (hex)
                return failHere(
                    QCoreApplication::translate("orvane::bdf", "глиф '%1': строк растра больше высоты BBX %2")
                        .arg(nameOf(*glyph_))
                        .arg(glyph_->height));
            return failHere(QCoreApplication::translate("orvane::bdf", "глиф '%1': после растра ожидается ENDCHAR")
                                .arg(nameOf(*glyph_)));
        }
        return failHere(
            QCoreApplication::translate("orvane::bdf", "файл кончается внутри глифа '%1'").arg(nameOf(*glyph_)));
    }

    std::optional<Failure> readSize()
    {
        std::vector<int>& v = numbers_;
        if (auto f = numbers(3, v))
            return f;
        font_->pointSize = v[0];
        font_->xResolution = v[1];
        font_->yResolution = v[2];
        return std::nullopt;
    }

    std::optional<Failure> readBoundingBox()
    {
        std::vector<int>& v = numbers_;
        if (auto f = numbers(4, v))
            return f;
        font_->boundingWidth = v[0];
        font_->boundingHeight = v[1];
        font_->boundingXOffset = v[2];
        font_->boundingYOffset = v[3];
        return std::nullopt;
    }

    std::optional<Failure> readProperties()
    {
        while (true) {
            if (!reader_.next(line_))
                return failHere(QCoreApplication::translate("orvane::bdf", "файл кончается внутри свойств"));
            splitTokens(line_, tokens_);
            if (tokens_.isEmpty())
                continue;
            if (tokens_[0] == "ENDPROPERTIES")
                return std::nullopt;
            if (tokens_[0] == "FONT_ASCENT" || tokens_[0] == "FONT_DESCENT") {
                const QString key = QString::fromLatin1(tokens_[0]);
                const auto n = tokens_.size() >= 2 ? toInt(tokens_[1]) : std::nullopt;
                if (!n)
                    return failHere(QCoreApplication::translate("orvane::bdf", "%1: неверное число").arg(key));
                if (*n < -kMaxCoordinate || *n > kMaxCoordinate)
                    return failHere(QCoreApplication::translate("orvane::bdf", "%1: %2 вне диапазона (от -%3 до %3)")
                                        .arg(key)
                                        .arg(*n)
                                        .arg(kMaxCoordinate));
                (tokens_[0] == "FONT_ASCENT" ? font_->ascent : font_->descent) = *n;
            } else {
                if (font_->properties.size() >= kMaxProperties)
                    return failHere(
                        QCoreApplication::translate("orvane::bdf", "у шрифта больше %1 свойств, предела для шрифта")
                            .arg(kMaxProperties));
                font_->properties.emplace_back(tokens_[0].toByteArray(), restAfterKeyword(line_).toByteArray());
            }
        }
    }

    LineReader reader_;
    QByteArrayView line_;
    Words tokens_;
    std::vector<int> numbers_; // the numbers of the keyword line read last
    Font* font_ = nullptr;
    Glyph* glyph_ = nullptr; // the glyph between STARTCHAR and ENDCHAR
    bool hasBbx_ = false;
    bool ended_ = false;
    std::int64_t bitmapBytes_ = 0; // what the bitmaps of the glyphs so far take
};

} // namespace

std::optional<int> Font::cellAscent() const
{
    if (ascent)
        return ascent;
    if (boundingHeight && boundingYOffset)
        return *boundingHeight + *boundingYOffset;
    return std::nullopt;
}

QByteArray quoted(const QByteArray& text)
{
    QByteArray out = "\"";
    for (char c : text) {
        if (c == '"')
            out += "\"\"";
        else
            out += c;
    }
    out += '"';
    return out;
}

ReadResult read(QByteArrayView text)
{
    ReadResult result;
    Parser parser(text);
    if (const auto failure = parser.run(result.font)) {
        result.errorLine = failure->line;
        result.error = failure->text;
        return result;
    }
    result.ok = true;
    return result;
}

namespace {

// The file's text, built in place: a font of thousands of glyphs is written
// without a temporary per field, into one buffer that is its result.
class TextOut {
public:
    explicit TextOut(std::size_t expected) : text_(static_cast<qsizetype>(expected), Qt::Uninitialized) {}

    TextOut& operator<<(const char* s) { return append(s, std::strlen(s)); }
    TextOut& operator<<(const QByteArray& s) { return append(s.constData(), static_cast<std::size_t>(s.size())); }
    TextOut& operator<<(char c) { return append(&c, 1); }
    TextOut& number(std::int64_t value)
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return append(digits, static_cast<std::size_t>(end - digits));
    }
    // `count` bytes as upper-case hex digits.
    TextOut& hex(const std::uint8_t* bytes, std::size_t count)
    {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        char* out = room(2 * count);
        for (std::size_t i = 0; i < count; ++i) {
            *out++ = kDigits[bytes[i] >> 4];
            *out++ = kDigits[bytes[i] & 15];
        }
        return *this;
    }

    QByteArray take()
    {
        text_.truncate(static_cast<qsizetype>(used_));
        return std::move(text_);
    }

private:
    TextOut& append(const char* s, std::size_t n)
    {
        std::memcpy(room(n), s, n);
        return *this;
    }
    // The next `n` bytes of the text, to be written.
    char* room(std::size_t n)
    {
        if (used_ + n > static_cast<std::size_t>(text_.size()))
            text_.resize(static_cast<qsizetype>(std::max(2 * used_, used_ + n)));
        char* at = text_.data() + used_;
        used_ += n;
        return at;
    }

    QByteArray text_;
    std::size_t used_ = 0;
};

std::size_t expectedSize(const Font& font)
{
    std::size_t size = 1024;
    for (const Glyph& g : font.glyphs)
        size += 128 + static_cast<std::size_t>(g.name.size()) + g.bits.size() * 2 + static_cast<std::size_t>(g.height);
    return size;
}

void writeGlyph(TextOut& out, const Font& font, const Glyph& g)
{
    const int advance = g.dwidth.value_or(g.width);
    // SWIDTH is the advance in thousandths of the point size:
    // pixels * 1000 * 72 / (point size * resolution).
    const std::int64_t denominator = static_cast<std::int64_t>(font.pointSize) * font.xResolution;
    const std::int64_t swidth =
        denominator > 0 ? (static_cast<std::int64_t>(advance) * 72000 + denominator / 2) / denominator : 0;
    out << "STARTCHAR " << g.name << '\n';
    out << "ENCODING ";
    out.number(g.encoding);
    if (g.encoding < 0 && g.alternate >= 0) {
        out << ' ';
        out.number(g.alternate);
    }
    out << '\n' << "SWIDTH ";
    out.number(swidth) << " 0\nDWIDTH ";
    out.number(advance) << " 0\nBBX ";
    out.number(g.width) << ' ';
    out.number(g.height) << ' ';
    out.number(g.xOffset) << ' ';
    out.number(g.yOffset) << "\nBITMAP\n";
    const auto rowBytes = static_cast<std::size_t>(g.rowBytes());
    for (int row = 0; row < g.height; ++row)
        out.hex(g.bits.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes) << '\n';
    out << "ENDCHAR\n";
}

} // namespace

QByteArray write(const Font& font)
{
    TextOut out(expectedSize(font));
    out << "STARTFONT 2.1\n";
    for (const QByteArray& c : font.comments)
        out << "COMMENT " << c << '\n';
    out << "FONT " << font.name << '\n';
    out << "SIZE ";
    out.number(font.pointSize) << ' ';
    out.number(font.xResolution) << ' ';
    out.number(font.yResolution) << '\n';
    out << "FONTBOUNDINGBOX ";
    out.number(font.boundingWidth.value_or(0)) << ' ';
    out.number(font.boundingHeight.value_or(0)) << ' ';
    out.number(font.boundingXOffset.value_or(0)) << ' ';
    out.number(font.boundingYOffset.value_or(0)) << '\n';
    const int propertyCount = static_cast<int>(font.properties.size()) + (font.ascent ? 1 : 0) + (font.descent ? 1 : 0);
    out << "STARTPROPERTIES ";
    out.number(propertyCount) << '\n';
    if (font.ascent) {
        out << "FONT_ASCENT ";
        out.number(*font.ascent) << '\n';
    }
    if (font.descent) {
        out << "FONT_DESCENT ";
        out.number(*font.descent) << '\n';
    }
    for (const auto& [key, value] : font.properties)
        out << key << ' ' << value << '\n';
    out << "ENDPROPERTIES\n";
    out << "CHARS ";
    out.number(static_cast<std::int64_t>(font.glyphs.size())) << '\n';
    for (const Glyph& g : font.glyphs)
        writeGlyph(out, font, g);
    out << "ENDFONT\n";
    return out.take();
}

} // namespace orvane::bdf
