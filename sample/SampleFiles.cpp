#include "sample/SampleFiles.h"

#include "base/ByteOrder.h"
#include "base/FileAccess.h"
#include "fonts/FontRecords.h"
#include "fonts/GlyphPacking.h"
#include "fonts/StoredPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QResource>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

constexpr std::uint32_t kFontDataStart = 0x3CC000;
constexpr int kCodes = 256; // every variant holds the codes 0..255

struct VariantPlan {
    int number; // 0..4 in the slot's variant offsets
    bool fixed;
    int width; // fixed variants only
    int height;
    bool bold;
};

struct FontPlan {
    int slot;
    const char* name;
    std::vector<VariantPlan> variants;
};

// The fonts of the sample. A font's DataSize is shared by its variants, so the
// fixed variants of one font have one size, and no font mixes the two kinds.
const std::vector<FontPlan>& fontPlans()
{
    static const std::vector<FontPlan> plans = {
        {0, "System8", {{0, true, 6, 8, false}}},
        {2, "Fixed16", {{0, true, 8, 16, false}, {1, true, 8, 16, true}}},
        {4, "Menu12", {{0, false, 0, 12, false}, {2, false, 0, 12, true}}},
        {6, "Large16", {{0, false, 0, 16, false}}},
        {8, "Small10", {{1, false, 0, 10, false}}},
    };
    return plans;
}

// The character a phone code stands for in the sample's code page, or none.
QChar sampleCharOf(int code)
{
    if (code >= 0x20 && code <= 0x7E)
        return QChar(code);
    if (code >= 0x80 && code <= 0xBF)
        return QChar(0x0410 + (code - 0x80));
    if (code == 0xC0)
        return QChar(0x0401);
    if (code == 0xC1)
        return QChar(0x0451);
    return QChar();
}

// DejaVu Sans as the program carries it (a resource, the same file on every
// system), drawn by FreeType without smoothing, so that the sample's glyphs
// are the same bits wherever it is made. One face per variant's height.
class SampleFace {
public:
    SampleFace(int height, bool bold) : height_(height)
    {
        bytes_ = carriedDejaVuSans(bold);
        if (bytes_.isEmpty() || FT_Init_FreeType(&library_) != 0)
            return;
        if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.constData()),
                               static_cast<FT_Long>(bytes_.size()), 0, &face_) != 0) {
            face_ = nullptr;
            return;
        }
        // As large as capitals and descenders allow; the line gap above
        // capitals is given up, as small phone fonts do.
        int px = height + 4;
        for (; px > 4; --px) {
            setPixelSize(px);
            if (capHeight() + descent() + 1 <= height)
                break;
        }
        setPixelSize(px);
    }
    ~SampleFace()
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    SampleFace(const SampleFace&) = delete;
    SampleFace& operator=(const SampleFace&) = delete;

    // The advance of a character in whole pixels, 0 when it cannot be drawn.
    int advance(QChar ch)
    {
        if (!load(ch, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO))
            return 0;
        return static_cast<int>((face_->glyph->advance.x + 32) >> 6);
    }

    // Sets the character's ink into `img`, its origin at `x` on the baseline.
    void draw(QImage& img, QChar ch, int x)
    {
        if (!load(ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
            return;
        const FT_GlyphSlot g = face_->glyph;
        const FT_Bitmap& bitmap = g->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
            return;
        const int baseline = height_ - descent();
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = baseline - g->bitmap_top + static_cast<int>(row);
            if (y < 0 || y >= img.height())
                continue;
            const unsigned char* bits = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int px = x + g->bitmap_left + static_cast<int>(col);
                if (px >= 0 && px < img.width() && (bits[col / 8] & (0x80 >> (col % 8))))
                    img.setPixel(px, y, kInk);
            }
        }
    }

private:
    void setPixelSize(int px) { FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px)); }
    int descent() const { return face_ ? static_cast<int>((-face_->size->metrics.descender + 63) >> 6) : 0; }
    int capHeight() const
    {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        const FT_Long units = os2 && os2->sCapHeight > 0 ? os2->sCapHeight : face_->ascender;
        return static_cast<int>((FT_MulFix(units, face_->size->metrics.y_scale) + 32) >> 6);
    }
    bool load(QChar ch, FT_Int32 flags)
    {
        if (!face_)
            return false;
        const FT_UInt index = FT_Get_Char_Index(face_, ch.unicode());
        return index != 0 && FT_Load_Glyph(face_, index, flags) == 0;
    }

    int height_;
    QByteArray bytes_; // FreeType reads the face from here for as long as it lives
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// One glyph, pure black on magenta. `cellWidth` 0: as wide as the character's advance.
QImage drawGlyph(int code, SampleFace& face, int cellWidth, int height)
{
    const QChar ch = sampleCharOf(code);
    const int advance = ch.isNull() ? 0 : face.advance(ch);
    int w = cellWidth;
    if (w == 0)
        w = ch.isNull() ? std::max(2, height / 3) : std::clamp(advance, 1, 16);
    QImage img(w, height, QImage::Format_RGB32);
    img.fill(kBackground);
    if (!ch.isNull())
        face.draw(img, ch, cellWidth ? (cellWidth - advance) / 2 : 0);
    return img;
}

void put(QByteArray& image, std::uint32_t at, const QByteArray& bytes)
{
    Q_ASSERT(rangeInside(at, static_cast<std::uint64_t>(bytes.size()), static_cast<std::uint64_t>(image.size())));
    std::copy(bytes.begin(), bytes.end(), image.begin() + at);
}

MutableBytes mutableOf(QByteArray& a)
{
    return MutableBytes(reinterpret_cast<std::uint8_t*>(a.data()), static_cast<std::size_t>(a.size()));
}

std::uint32_t align16(std::uint32_t v) { return (v + 15u) & ~15u; }

struct BuiltVariant {
    QByteArray header; // 20 bytes
    QByteArray table;  // proportional only
    QByteArray block;
};

BuiltVariant buildVariant(const VariantPlan& v)
{
    BuiltVariant b;
    b.header = QByteArray(20, '\0');
    MutableBytes h = mutableOf(b.header);
    h[3] = static_cast<std::uint8_t>(v.fixed ? v.width : 0);
    h[4] = static_cast<std::uint8_t>(v.height);
    writeLe16(h, 8, kCodes - 1);
    SampleFace font(v.height, v.bold);
    if (v.fixed) {
        const std::size_t s = GlyphBytes(v.width, v.height);
        b.block = QByteArray(static_cast<qsizetype>(s * kCodes), '\0');
        for (int c = 0; c < kCodes; ++c)
            PackGlyph(drawGlyph(c, font, v.width, v.height), v.width, mutableOf(b.block), s * c, v.height);
        return b;
    }
    // Proportional: glyphs from block offset 8 in code order without gaps, every
    // character present with a width, so the largest offset is the last code's.
    std::vector<QImage> glyphs;
    std::size_t size = 8;
    for (int c = 0; c < kCodes; ++c) {
        glyphs.push_back(drawGlyph(c, font, 0, v.height));
        size += GlyphBytes(glyphs.back().width(), v.height);
    }
    Q_ASSERT(size <= 0xFFFF);
    b.block = QByteArray(static_cast<qsizetype>(size), '\0');
    b.table = QByteArray(kCodes * 4, '\0');
    std::size_t o = 8;
    for (int c = 0; c < kCodes; ++c) {
        const int w = glyphs[static_cast<std::size_t>(c)].width();
        CharTableEntry e{1, static_cast<std::uint8_t>(w), static_cast<std::uint16_t>(o)};
        e.toBytes(mutableOf(b.table), 4 * static_cast<std::size_t>(c));
        PackGlyph(glyphs[static_cast<std::size_t>(c)], w, mutableOf(b.block), o, v.height);
        o += GlyphBytes(w, v.height);
    }
    return b;
}

QByteArray slotBytes(const char* name, std::uint8_t mark1, std::uint8_t mark2)
{
    QByteArray s(52, '\0');
    for (int i = 0; name[i] && i < 20; ++i)
        s[i] = name[i];
    s[21] = static_cast<char>(mark1);
    s[22] = static_cast<char>(mark2);
    return s;
}

void writeFonts(QByteArray& image)
{
    // Slots not listed below keep the 0xFF of erased flash, which no valid slot has.
    put(image, kSampleFontDirectory + 52 * 3, slotBytes("Broken\x80", 1, 1));
    put(image, kSampleFontDirectory + 52 * 5, slotBytes("NoMarks", 1, 0));
    put(image, kSampleFontDirectory + 52 * 7, QByteArray(52, '\0'));

    std::uint32_t at = kFontDataStart;
    std::uint8_t mark2 = 1;
    for (const FontPlan& f : fontPlans()) {
        QByteArray slot = slotBytes(f.name, 1, mark2++);
        MutableBytes s = mutableOf(slot);
        for (const VariantPlan& v : f.variants) {
            BuiltVariant b = buildVariant(v);
            const std::uint32_t headerAt = at;
            const std::uint32_t tableAt = b.table.isEmpty() ? 0 : align16(headerAt + 20);
            const std::uint32_t blockAt =
                align16((tableAt ? tableAt + static_cast<std::uint32_t>(b.table.size()) : headerAt + 20));
            writeLe32(mutableOf(b.header), 12, tableAt);
            writeLe32(mutableOf(b.header), 16, blockAt);
            put(image, headerAt, b.header);
            if (tableAt)
                put(image, tableAt, b.table);
            put(image, blockAt, b.block);
            at = align16(blockAt + static_cast<std::uint32_t>(b.block.size()));
            writeLe32(s, 32 + 4 * static_cast<std::size_t>(v.number), headerAt);
            // For a fixed font this is the block size of its variants; for a
            // proportional one the editor works it out afresh, as the phone's
            // own tables have it: the first variant's.
            if (readLe16(Bytes(s), 24) == 0)
                writeLe16(s, 24, static_cast<std::uint16_t>(b.block.size()));
        }
        put(image, kSampleFontDirectory + 52 * static_cast<std::uint32_t>(f.slot), slot);
    }
}

const char* const kStrings[] = {
    "Меню",
    "Menu",
    "Сообщения",
    "Messages",
    "Написать сообщение",
    "Write message",
    "Входящие",
    "Inbox",
    "Исходящие",
    "Outbox",
    "Черновики",
    "Drafts",
    "Телефонная книга",
    "Phonebook",
    "Поиск",
    "Search",
    "Добавить запись",
    "Add entry",
    "Удалить",
    "Delete",
    "Вызовы",
    "Calls",
    "Пропущенные",
    "Missed calls",
    "Набранные номера",
    "Dialled numbers",
    "Принятые",
    "Received calls",
    "Настройки",
    "Settings",
    "Настройки телефона",
    "Phone settings",
    "Язык",
    "Language",
    "Русский",
    "English",
    "Звук",
    "Sound",
    "Мелодия звонка",
    "Ring tone",
    "Громкость",
    "Volume",
    "Дисплей",
    "Display",
    "Подсветка",
    "Backlight",
    "Контрастность",
    "Contrast",
    "Органайзер",
    "Organiser",
    "Будильник",
    "Alarm",
    "Калькулятор",
    "Calculator",
    "Часы",
    "Clock",
    "Дата и время",
    "Date and time",
    "Безопасность",
    "Security",
    "Введите PIN",
    "Enter PIN",
    "Неверный PIN",
    "Wrong PIN",
    "Сеть",
    "Network",
    "Поиск сети",
    "Searching network",
    "Нет сети",
    "No network",
    "Только SOS",
    "SOS only",
    "Ёмкость батареи",
    "Battery level",
    "Зарядите батарею",
    "Battery low",
    "Выключить?",
    "Switch off?",
    "Да",
    "Yes",
    "Нет",
    "No",
    "Назад",
    "Back",
    "Выбор",
    "Select",
    "Сохранено",
    "Saved",
    "Ошибка",
    "Error",
    "Подождите...",
    "Please wait...",
    "Ещё",
    "More",
    "Всё удалить?",
    "Delete all?",
};

void writeStrings(QByteArray& image)
{
    QByteArray table;
    int n = 0;
    for (const char* s : kStrings) {
        table += sampleToPhone(QString::fromUtf8(s));
        // One to three zero bytes after each text: some strings have room to grow.
        table += QByteArray(1 + n % 3, '\0');
        ++n;
    }
    table += QByteArray("\x20\x00\x00\x00", 4); // the end mark
    Q_ASSERT(kSampleStringStart + static_cast<std::uint32_t>(table.size()) < kSampleStringEnd);
    put(image, kSampleStringStart, table);
}

} // namespace

std::uint8_t samplePhoneCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x20 && u <= 0x7E)
        return static_cast<std::uint8_t>(u);
    if (u >= 0x0410 && u <= 0x044F)
        return static_cast<std::uint8_t>(0x80 + (u - 0x0410));
    if (u == 0x0401)
        return 0xC0;
    if (u == 0x0451)
        return 0xC1;
    return 0;
}

QByteArray carriedDejaVuSans(bool bold)
{
    const QString name =
        bold ? QStringLiteral(":/sample/DejaVuSans-Bold.ttf") : QStringLiteral(":/sample/DejaVuSans.ttf");
    // Stored as they are (see CMakeLists.txt), the faces are read in place,
    // in the program's own pages, not copied.
    const QResource resource(name);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                       static_cast<qsizetype>(resource.size()));
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sampleToPhone(const QString& text)
{
    QByteArray out;
    for (QChar c : text)
        if (const std::uint8_t code = samplePhoneCode(c))
            out.append(static_cast<char>(code));
    return out;
}

QByteArray makeSampleImage()
{
    QByteArray image(static_cast<qsizetype>(kSampleImageSize), '\xFF');
    writeFonts(image);
    writeStrings(image);
    return image;
}

QByteArray makeSampleTranslationTable()
{
    //   0 "TMBK", 4 EntryKind (2: 6-byte entries), 5 reserved, 6 u16 EntryCount,
    //   8 4 reserved bytes, 12 entries: PhoneCode, 0, DesktopCode, 0, Direction, 0
    std::vector<std::pair<std::uint8_t, std::uint8_t>> map;
    for (int i = 0; i < 64; ++i)
        map.emplace_back(static_cast<std::uint8_t>(0x80 + i), static_cast<std::uint8_t>(0xC0 + i)); // А..я
    map.emplace_back(0xC0, 0xA8);                                                                   // Ё
    map.emplace_back(0xC1, 0xB8);                                                                   // ё
    // The rest of the upper half pairs with the desktop codes left over, so the
    // table is a permutation and every byte survives a read and a write.
    int desktop = 0x80;
    for (int phone = 0xC2; phone <= 0xFF; ++phone, ++desktop) {
        if (desktop == 0xA8 || desktop == 0xB8)
            ++desktop;
        map.emplace_back(static_cast<std::uint8_t>(phone), static_cast<std::uint8_t>(desktop));
    }
    QByteArray t(12 + 6 * static_cast<qsizetype>(map.size()), '\0');
    MutableBytes b = mutableOf(t);
    t[0] = 'T';
    t[1] = 'M';
    t[2] = 'B';
    t[3] = 'K';
    b[4] = 2;
    writeLe16(b, 6, static_cast<std::uint16_t>(map.size()));
    for (std::size_t i = 0; i < map.size(); ++i) {
        const std::size_t at = 12 + 6 * i;
        b[at] = map[i].first;
        b[at + 2] = map[i].second;
        b[at + 4] = 1; // both ways
    }
    return t;
}

QString writeSampleFiles(const QString& dir)
{
    const QString target = QDir::cleanPath(QDir(dir).absolutePath());
    const QString imageName = QString::fromLatin1(kSampleImageName);
    const QString tableName = QString::fromLatin1(kSampleTableName);
    const bool folderThere = QFileInfo(target).isDir();
    if (folderThere) {
        for (const QString& name : {imageName, tableName}) {
            const QString p = QDir(dir).filePath(name);
            if (QFileInfo::exists(p))
                return QStringLiteral("%1 exists already; nothing was written").arg(p);
        }
    }

    // The folders above it that this call creates, deepest first, go again
    // when it fails (or is interrupted), so a full disk leaves nothing behind.
    QStringList created;
    const QString parent = QFileInfo(target).absolutePath();
    for (QString d = parent; !QFileInfo::exists(d); d = QFileInfo(d).absolutePath()) {
        created.append(d);
        if (QFileInfo(d).absolutePath() == d)
            break;
    }
    for (auto it = created.crbegin(); it != created.crend(); ++it)
        removeOnInterrupt(nativeName(*it), true);
    const auto removeCreated = [&created] {
        for (const QString& d : created) {
            keepOnInterrupt(nativeName(d));
            if (!QDir().rmdir(d))
                break;
        }
    };
    if (!folderThere && !QDir().mkpath(parent)) {
        removeCreated();
        return QStringLiteral("cannot create the folder %1").arg(dir);
    }

    // A folder of its own is filled under a temporary name and takes its name
    // when whole: an interrupted run leaves no half of it for the next to refuse.
    FileError error;
    QByteArray draftFolder;
    if (!folderThere) {
        draftFolder = makeDraftFolder(target, error);
        if (draftFolder.isEmpty()) {
            removeCreated();
            return QStringLiteral("cannot create the folder %1: %2").arg(dir, error.text);
        }
    }
    const QString into = folderThere ? target : nameOfNative(draftFolder);
    QStringList made;
    const auto undo = [&] {
        if (folderThere) {
            for (const QString& name : made) {
                QFile::remove(QDir(into).filePath(name));
                keepOnInterrupt(nativeName(QDir(into).filePath(name)));
            }
        } else {
            discardDraftFolder(draftFolder, made);
        }
        removeCreated();
    };
    const std::pair<QString, QByteArray> files[] = {{imageName, makeSampleImage()},
                                                    {tableName, makeSampleTranslationTable()}};
    for (const auto& [name, bytes] : files) {
        const CreateOutcome written = createNewFileWith(QDir(into).filePath(name), bytes);
        if (written.result != CreateResult::Written) {
            undo(); // both or neither
            return QStringLiteral("%1: %2").arg(QDir(dir).filePath(name), written.error.text);
        }
        made.append(name);
    }
    if (!folderThere && !publishDraftFolder(draftFolder, target, made, error)) {
        undo();
        return QStringLiteral("cannot create the folder %1: %2").arg(dir, error.text);
    }
    for (const QString& d : created)
        keepOnInterrupt(nativeName(d));
    return QString();
}

} // namespace orvane
