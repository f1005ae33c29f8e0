#include "sample/SampleFiles.h"

#include "base/ByteOrder.h"
#include "base/FileAccess.h"
#include "fonts/FontRecords.h"
#include "fonts/GlyphPacking.h"
#include "fonts/StoredPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <vector>

namespace orvane {

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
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

QString dejaVuFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kDejaVuSans));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
    }();
    return family;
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

QFont fontFor(int height, bool bold)
{
    QFont f(dejaVuFamily());
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    // As large as capitals and descenders allow; the line gap above capitals is
    // given up, as small phone fonts do.
    int px = height + 4;
    for (; px > 4; --px) {
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        if (fm.capHeight() + fm.descent() + 1 <= height)
            break;
    }
    f.setPixelSize(px);
    return f;
}

// The baseline: descenders fill the rows below it.
int baselineOf(const QFont& font, int height) { return height - QFontMetrics(font).descent(); }

// One glyph, pure black on magenta. `cellWidth` 0: as wide as the character's advance.
QImage drawGlyph(int code, const QFont& font, int cellWidth, int height)
{
    const QChar ch = sampleCharOf(code);
    const QFontMetrics fm(font);
    int w = cellWidth;
    if (w == 0)
        w = ch.isNull() ? std::max(2, height / 3) : std::clamp(fm.horizontalAdvance(ch), 1, 16);
    QImage img(w, height, QImage::Format_RGB32);
    img.fill(kBackground);
    if (!ch.isNull()) {
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        const int x = cellWidth ? (cellWidth - fm.horizontalAdvance(ch)) / 2 : 0;
        p.drawText(x, baselineOf(font, height), QString(ch));
    }
    // Even unsmoothed text may land off pure black on some rasterisers: make
    // every pixel exactly one of the two colours.
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = (line[x] & 0xFFFFFF) != (kBackground & 0xFFFFFF) && qGray(line[x]) < 128 ? kInk : kBackground;
    }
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
    const QFont font = fontFor(v.height, v.bold);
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
        removeOnInterrupt(QFile::encodeName(*it), true);
    const auto removeCreated = [&created] {
        for (const QString& d : created) {
            keepOnInterrupt(QFile::encodeName(d));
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
    const QString into = folderThere ? target : QFile::decodeName(draftFolder);
    QStringList made;
    const auto undo = [&] {
        if (folderThere) {
            for (const QString& name : made) {
                QFile::remove(QDir(into).filePath(name));
                keepOnInterrupt(QFile::encodeName(QDir(into).filePath(name)));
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
        keepOnInterrupt(QFile::encodeName(d));
    return QString();
}

} // namespace orvane
