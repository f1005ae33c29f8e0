/*
 * Drops paths onto the window and checks that one existing file lands in the image field, while a
 * folder, a missing path or two files are refused and leave the field unchanged. The cases share
 * one window, so the field's text is taken again before each drop.
 */
#include "app/FontEditorWindow.h"
#include "support/FileDrops.h"
#include "support/FontEditorControls.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

TEST(FileDropWindow, AnImageFileDroppedOnTheMainWindowFillsTheImageField)
{
    ScriptedMessages boxes;
    QTemporaryDir dir;
    FontEditorWindow window(nullptr, dir.filePath(QStringLiteral("orvane.ini")));
    const QString image = writeFile(dir, QStringLiteral("fw.bin"), QByteArray(64, '\xEE'));
    const QString other = writeFile(dir, QStringLiteral("other.bin"), QByteArray(8, '\0'));
    // The starting text matches none of the dropped paths, so a refused drop that still wrote to
    // the field would show.
    ui(window).imageField->setFileName(QStringLiteral("./S10XEVL1.BIN"));
    struct Case {
        const char* name;
        QStringList dropped;
        bool taken;
    };
    const Case cases[] = {
        {"Folder", {dir.path()}, false},
        {"Missing", {dir.filePath(QStringLiteral("none.bin"))}, false},
        {"TwoFiles", {image, other}, false},
        {"OneFile", {image}, true},
    };
    for (const Case& c : cases) {
        const QString before = ui(window).imageField->fileName();
        EXPECT_EQ(dropFiles(&window, c.dropped), c.taken) << c.name;
        EXPECT_EQ(ui(window).imageField->fileName(), c.taken ? c.dropped.first() : before) << c.name;
    }
    // A drop on the grid, which takes none itself, reaches the window.
    EXPECT_TRUE(dropFiles(ui(window).grid, {other}));
    // The loop left fw.bin in the field, so finding other.bin proves that this second drop
    // arrived.
    EXPECT_EQ(ui(window).imageField->fileName(), other);
    EXPECT_TRUE(boxes.shown().empty());
}

} // namespace
