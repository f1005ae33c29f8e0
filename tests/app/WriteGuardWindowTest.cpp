// The font editor window's writers refuse, with one box and every file as it
// was, a file name that is the image read, and a font whose blocks would
// cover what the variant does not own.
#include "app/FontEditorWindow.h"
#include "app/TwoFontWindow.h"
#include "support/FileLinks.h"
#include "support/FontEditorControls.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace orvane;
using namespace orvane::test;

namespace {

// twoFontImage, or with "Prop"'s character table moved onto its own glyph
// block (its header at 0x300 names the table at 0x400, where the block is).
QByteArray guardedImage(bool tableOnBlock)
{
    QByteArray bytes = twoFontImage(QByteArray(22, '\x5A'), QByteArray(20, '\x3C'));
    if (!tableOnBlock)
        return bytes;
    FontImageBuilder img(0, '\0');
    img.put(0, bytes);
    img.header(0x300, {0, 8, 3, 0x400, 0x400}).table(0x400, {{1, 3, 8}, {1, 4, 11}, {1, 2, 15}, {1, 5, 17}});
    return img.bytes();
}

class WriteGuardWindow : public TwoFontWindow {
protected:
    QByteArray imageBytes() const override { return guardedImage(tableOnBlock); }
    bool tableOnBlock = false;
};

TEST_F(WriteGuardWindow, TheImageReadIsNoNameForAnOutput)
{
    ASSERT_TRUE(makeSymbolicLink("S10XEVL1.BIN", dir.filePath("link.s3")) || !kSymbolicLinks);
    struct Case {
        const char* what;
        std::function<void()> write;
        QString name;
    };
    const Case cases[] = {
        {"Создать SREC-файл", [this] { ui(window).Button2Click(); }, image},
        {"Создать SREC-файл, a link", [this] { ui(window).Button2Click(); }, dir.filePath("link.s3")},
        {"Экспорт BDF", [this] { ui(window).chooseAndExportFontFile(); }, image},
        {"PNG", [this] { ui(window).exportPngSheet(); }, image},
    };
    read(0);
    const QByteArray before = readFile(image);
    const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::System);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.name == dir.filePath("link.s3") && !kSymbolicLinks)
            continue;
        const QString name = c.name;
        ui(window).sRecordDialog.choose = [name] { return name; };
        ui(window).bdfDialog.choose = [name] { return name; };
        ui(window).pngDialog.choose = [name] { return name; };
        boxes.clear();
        c.write();
        ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join('|').toStdString();
        // The box names the file in the system's separators.
        EXPECT_TRUE(boxes.shown()[0].text.contains(
            QStringLiteral("это входной файл «%1» (тот же файл)").arg(QDir::toNativeSeparators(image))))
            << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(readFile(image), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), names);
    }
}

TEST_F(WriteGuardWindow, AFontOnItsOwnTableIsNotWritten)
{
    tableOnBlock = true;
    ASSERT_TRUE(QFile::remove(image));
    image = writeFile(dir, "S10XEVL1.BIN", imageBytes());
    read(0);
    const QByteArray before = readFile(image);
    ui(window).sRecordDialog.choose = [this] { return dir.filePath("font.s3"); };
    ui(window).Button2Click();
    ASSERT_EQ(boxes.shown().size(), 1u) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Новая таблица символов по смещению 0x400 (16 байт) перекрывает новый блок глифов по "
                             "смещению 0x400 (22 байт): общие 16 байт с 0x400. Ничего не записано."));
    EXPECT_EQ(boxes.shown()[0].caption, QStringLiteral("Ошибка"));
    EXPECT_EQ(readFile(image), before);
    EXPECT_FALSE(QFile::exists(dir.filePath("font.s3")));
}

} // namespace
