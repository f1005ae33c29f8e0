/*
 * Reads a font file held in memory, choosing the reader by its leading bytes rather than by a file
 * name. Gzip data is inflated first, then PCF goes through FreeType and everything else to the BDF
 * reader, so callers get the same result type either way. The PCF path copies FreeType's strike
 * into a bdf::Font glyph by glyph, under limits on count, side and total bitmap size. FreeType's
 * functions are reached through pointers that must outlive each face and library made with them.
 */
#include "interchange/FontFile.h"

#include <QByteArray>
#include <QCoreApplication>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include <zlib.h>

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <memory>

namespace orvane::bdf {

namespace {

bool isGzip(QByteArrayView b) { return b.size() >= 2 && b[0] == '\x1F' && b[1] == '\x8B'; }
// The literal is split because a hex escape takes every hex digit after it: joined, \x01fc would
// be read as one character.
bool isPcf(QByteArrayView b)
{
    return b.startsWith(QByteArrayView("\x01"
                                       "fcp",
                                       4));
}

ReadResult failure(const QString& text)
{
    ReadResult r;
    r.error = text;
    return r;
}

// Inflates a gzip stream (several members follow each other as one) into at
// most kMaxFontFileBytes bytes.
std::optional<QByteArray> gunzip(QByteArrayView in, QString& error)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of a zlib
    // one.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        error = QCoreApplication::translate("orvane::bdf", "не удалось начать распаковку");
        return std::nullopt;
    }
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    char chunk[64 * 1024];
    int status = Z_OK;
    // Input left after a stream's end is taken as another member, so trailing bytes that form no
    // member fail the whole file.
    while (status != Z_STREAM_END || z.avail_in > 0) {
        // The reset keeps next_in and avail_in, so inflation goes on at the byte after the
        // finished member.
        if (status == Z_STREAM_END && inflateReset(&z) != Z_OK)
            break;
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        // Z_BUF_ERROR, where no progress was possible, also lands here, and zlib may leave msg
        // null, hence the "?".
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&z);
            error = QCoreApplication::translate("orvane::bdf", "данные gzip повреждены (%1)")
                        .arg(QString::fromLatin1(z.msg ? z.msg : "?"));
            return std::nullopt;
        }
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - z.avail_out));
        // Checked after each chunk, so a small file that expands enormously is stopped at most 64
        // KiB past the limit.
        if (out.size() > kMaxFontFileBytes) {
            inflateEnd(&z);
            error =
                QCoreApplication::translate("orvane::bdf", "после распаковки он больше %1 байт").arg(kMaxFontFileBytes);
            return std::nullopt;
        }
        // With the input used up and room left in the chunk, the stream can only be cut short. A
        // full chunk proves nothing, as zlib may still hold output, so the loop goes round again.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            error = QCoreApplication::translate("orvane::bdf", "данные gzip обрываются");
            return std::nullopt;
        }
    }
    inflateEnd(&z);
    return out;
}

// FreeType's functions this reader calls. On POSIX systems the library is
// opened only while a PCF file is read: the commands that read none, which
// are most runs of the tool, start without mapping it and the libraries it
// pulls in (libpng, brotli). The Windows build links it statically.
#define ORVANE_FREETYPE_FUNCTIONS(X)                                                                                   \
    X(FT_Init_FreeType)                                                                                                \
    X(FT_Done_FreeType)                                                                                                \
    X(FT_New_Memory_Face)                                                                                              \
    X(FT_Done_Face)                                                                                                    \
    X(FT_Select_Size)                                                                                                  \
    X(FT_Get_BDF_Charset_ID)                                                                                           \
    X(FT_Get_BDF_Property)                                                                                             \
    X(FT_Set_Charmap)                                                                                                  \
    X(FT_Get_First_Char)                                                                                               \
    X(FT_Get_Next_Char)                                                                                                \
    X(FT_Load_Glyph)                                                                                                   \
    X(FT_Get_Glyph_Name)

// Holds one pointer per listed function, each named like the function it stands for, which is why
// the macros write ::name for the global one. Check ok() before calling through any of them.
class FreeType {
public:
// decltype does not evaluate its operand, so declaring the pointers needs no link to FreeType.
#define ORVANE_FREETYPE_POINTER(name) decltype(&::name) name = nullptr;
    ORVANE_FREETYPE_FUNCTIONS(ORVANE_FREETYPE_POINTER)
#undef ORVANE_FREETYPE_POINTER

    FreeType()
    {
#ifdef _WIN32
#define ORVANE_FREETYPE_BIND(name) name = &::name;
#else
        handle_ = ::dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            return;
#define ORVANE_FREETYPE_BIND(name)                                                                                     \
    name = reinterpret_cast<decltype(&::name)>(::dlsym(handle_, #name));                                               \
    ok_ = ok_ && name != nullptr;
#endif
        // Must precede the bindings: each one ANDs its result into ok_, so a single missing symbol
        // leaves it false.
        ok_ = true;
        ORVANE_FREETYPE_FUNCTIONS(ORVANE_FREETYPE_BIND)
#undef ORVANE_FREETYPE_BIND
    }
    ~FreeType()
    {
#ifndef _WIN32
        if (handle_)
            ::dlclose(handle_);
#endif
    }
    // A copy would close the same handle a second time.
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;

    bool ok() const { return ok_; }

private:
#ifndef _WIN32
    void* handle_ = nullptr;
#endif
    bool ok_ = false;
};

#undef ORVANE_FREETYPE_FUNCTIONS

// Gives nothing when the property is missing, is a string, or is a cardinal too large for int.
std::optional<int> intProperty(const FreeType& ft, FT_Face face, const char* name)
{
    BDF_PropertyRec p{};
    if (ft.FT_Get_BDF_Property(face, name, &p) != 0)
        return std::nullopt;
    if (p.type == BDF_PROPERTY_TYPE_INTEGER)
        return p.u.integer;
    if (p.type == BDF_PROPERTY_TYPE_CARDINAL && p.u.cardinal <= 0x7FFFFFFF)
        return static_cast<int>(p.u.cardinal);
    return std::nullopt;
}

// Copies the loaded slot into a Glyph of its own, since the next FT_Load_Glyph overwrites the
// slot.
Glyph glyphOf(const FreeType& ft, FT_GlyphSlot slot, FT_ULong code, FT_UInt index)
{
    Glyph g;
    // Fallback name, "char65" for code 65, kept when the face has no glyph names or gives an empty
    // one.
    g.name = "char" + QByteArray::number(static_cast<qulonglong>(code));
    if (char name[64] = {};
        FT_HAS_GLYPH_NAMES(slot->face) && ft.FT_Get_Glyph_Name(slot->face, index, name, 64) == 0 && name[0])
        g.name = name;
    g.encoding = static_cast<int>(code);
    const FT_Bitmap& b = slot->bitmap;
    g.resize(static_cast<int>(b.width), static_cast<int>(b.rows));
    g.xOffset = slot->bitmap_left;
    // bitmap_top is the height of the top row above the baseline, while yOffset is that of the
    // bottom edge: top 7 with 9 rows gives -2.
    g.yOffset = slot->bitmap_top - static_cast<int>(b.rows);
    // The advance is in 26.6 fixed point: 512 becomes 8 pixels.
    g.dwidth = static_cast<int>(slot->advance.x >> 6);
    const int pitch = b.pitch < 0 ? -b.pitch : b.pitch;
    // Rows are packed with the leftmost pixel in the high bit: x = 10 tests mask 0x20 of the row's
    // second byte.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (b.buffer[y * pitch + x / 8] & (0x80 >> (x % 8)))
                g.setPixel(x, y);
    return g;
}

constexpr int kMaxSide = 4096;

ReadResult readPcf(QByteArrayView bytes)
{
    // Declared first so that it is destroyed last: the face goes, then the library, both through
    // ft's pointers, and only then is the shared library closed.
    const FreeType ft;
    FT_Library raw = nullptr;
    if (!ft.ok() || ft.FT_Init_FreeType(&raw) != 0)
        return failure(QCoreApplication::translate("orvane::bdf", "не удалось запустить FreeType"));
    const auto doneLibrary = [&ft](FT_Library l) { ft.FT_Done_FreeType(l); };
    const std::unique_ptr<FT_LibraryRec_, decltype(doneLibrary)> library(raw, doneLibrary);
    FT_Face rawFace = nullptr;
    // FreeType does not copy this memory, so the bytes must stay valid until the face is released.
    if (ft.FT_New_Memory_Face(raw, reinterpret_cast<const FT_Byte*>(bytes.data()), static_cast<FT_Long>(bytes.size()),
                              0, &rawFace) != 0)
        return failure(QCoreApplication::translate("orvane::bdf", "это не PCF-файл, который можно прочесть"));
    const auto doneFace = [&ft](FT_Face f) { ft.FT_Done_Face(f); };
    const std::unique_ptr<FT_FaceRec_, decltype(doneFace)> face(rawFace, doneFace);
    if (face->num_fixed_sizes < 1 || ft.FT_Select_Size(rawFace, 0) != 0)
        return failure(QCoreApplication::translate("orvane::bdf", "в PCF-файле нет растрового размера"));

    ReadResult result;
    Font& font = result.font;
    const char* registry = nullptr;
    const char* encoding = nullptr;
    // decodeForImport's Auto later decides from these two properties how the glyph codes are to be
    // read.
    if (ft.FT_Get_BDF_Charset_ID(rawFace, &encoding, &registry) == 0 && registry) {
        font.properties.emplace_back("CHARSET_REGISTRY", quoted(registry));
        font.properties.emplace_back("CHARSET_ENCODING", quoted(encoding ? encoding : ""));
    }
    font.name = face->family_name ? QByteArray(face->family_name) : QByteArray("PCF");
    font.ascent = intProperty(ft, rawFace, "FONT_ASCENT");
    font.descent = intProperty(ft, rawFace, "FONT_DESCENT");
    // Only the ascent has a fallback, the strike's 26.6 metric; a missing FONT_DESCENT leaves
    // descent empty.
    if (!font.ascent)
        font.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    font.pointSize = face->available_sizes[0].height;

    // The face's one character map holds the file's own codes, whatever its
    // registry; glyphs without a code are not in it.
    if (face->num_charmaps > 0)
        ft.FT_Set_Charmap(rawFace, face->charmaps[0]);
    FT_UInt index = 0;
    std::int64_t bitmapBytes = 0; // bounded as the BDF reader bounds them
    // Glyph index 0 marks the end of the character map, so an empty map gives a font without
    // glyphs.
    for (FT_ULong code = ft.FT_Get_First_Char(rawFace, &index); index != 0;
         code = ft.FT_Get_Next_Char(rawFace, code, &index)) {
        if (font.glyphs.size() >= kMaxGlyphs)
            return failure(QCoreApplication::translate("orvane::bdf", "в файле больше %1 глифов, предела для шрифта")
                               .arg(kMaxGlyphs));
        if (ft.FT_Load_Glyph(rawFace, index, FT_LOAD_DEFAULT | FT_LOAD_MONOCHROME) != 0)
            return failure(QCoreApplication::translate("orvane::bdf", "глиф %1 PCF-файла не читается").arg(code));
        const FT_GlyphSlot slot = face->glyph;
        // These checks guard glyphOf, which assumes one bit per pixel and narrows the code and
        // both sides to int.
        if (slot->format != FT_GLYPH_FORMAT_BITMAP || slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO ||
            slot->bitmap.width > kMaxSide || slot->bitmap.rows > kMaxSide || code > 0x7FFFFFFF)
            return failure(
                QCoreApplication::translate("orvane::bdf", "глиф %1 PCF-файла — не растр, который читает эта программа")
                    .arg(code));
        // Each row is rounded up to whole bytes: 10 pixels take 2, so 12 rows add 24. The cast to
        // 64 bits comes before the multiplication.
        bitmapBytes += static_cast<std::int64_t>((slot->bitmap.width + 7) / 8) * slot->bitmap.rows;
        if (bitmapBytes > kMaxBitmapBytes)
            return failure(
                QCoreApplication::translate("orvane::bdf", "растры глифов занимают больше %1 байт, предела для шрифта")
                    .arg(kMaxBitmapBytes));
        font.glyphs.push_back(glyphOf(ft, slot, code, index));
    }
    result.ok = true;
    return result;
}

} // namespace

ReadResult readFontFile(QByteArrayView bytes)
{
    // Declared outside the branch because bytes is pointed at it, and readPcf needs that memory
    // until it returns.
    QByteArray inflated;
    if (isGzip(bytes)) {
        QString error;
        const auto out = gunzip(bytes, error);
        if (!out)
            return failure(QCoreApplication::translate("orvane::bdf", "файл, сжатый gzip: %1").arg(error));
        inflated = *out;
        bytes = inflated;
    }
    // Tested after inflation, so a compressed PCF is recognised too. Only one gzip layer is
    // removed.
    if (isPcf(bytes))
        return readPcf(bytes);
    return read(bytes);
}

} // namespace orvane::bdf
