// Shows every window of the editor in turn over the main window, as a person
// opens them, and takes the whole screen after each: for looking at the
// windows under a real window manager, at any scale and in either language.
//
// Usage: orvane_window_tour <folder> [--english] [--dark]
// Run under X with a window manager; QT_SCALE_FACTOR sets the scale.

#include "app/FontEditorWindow.h"
#include "app/OrvaneApplication.h"
#include "sample/SampleFiles.h"
#include "string_editor/StringItemDialog.h"
#include "survey_window/ImageMapWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace {

// Runs a nested event loop for 700 ms. A single processEvents call would not wait for the window
// manager to place and frame a new window; here its events and the repaints that follow are
// handled as they arrive.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(700, &loop, &QEventLoop::quit);
    loop.exec();
}

// Window id 0 means the whole screen, so the picture also holds the frames and the windows
// underneath. The window must already be shown when this is called.
void take(const QString& folder, const QString& name)
{
    settle();
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 32), text(220, 220, 220);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // setColor without a group sets the role in every group, so the disabled shades have to come
    // after the general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    return p;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [--english] [--dark]\n", argv[0]);
        return 2;
    }
    orvane::OrvaneApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // installTranslator does not take ownership, so the translator lives in main, as long as the
    // windows that use it.
    QTranslator english;
    for (int i = 2; i < argc; ++i) {
        // Language and palette are settled before the first window is built, so its texts and
        // colours are right from the start.
        if (std::strcmp(argv[i], "--english") == 0 && orvane::loadEnglishTexts(english))
            QCoreApplication::installTranslator(&english);
        if (std::strcmp(argv[i], "--dark") == 0) {
            // Fusion draws from the palette, while native styles may ignore parts of it.
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QApplication::setPalette(darkPalette());
        }
    }
    // Removed with all it holds when main returns: the two images, the table and the settings
    // file.
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    const QString image = work.filePath(QStringLiteral("S10XEVL1.BIN"));
    const QString other = work.filePath(QStringLiteral("other.bin"));
    const QByteArray sample = orvane::makeSampleImage();
    // The second image is a copy with two bytes replaced at 0x4000, its length unchanged, to give
    // the comparison window something to compare.
    for (const auto& [path, bytes] :
         {std::pair{image, sample}, std::pair{other, QByteArray(sample).replace(0x4000, 2, "\x55\xAA")}}) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }

    const QString table = work.filePath(QStringLiteral("RussianUPLowerS100.tra"));
    {
        // The inner scope closes the file, which flushes it before a window reads it.
        QFile f(table);
        const QByteArray bytes = orvane::makeSampleTranslationTable();
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }
    // A box a window shows on the way (none is expected) is taken, then closed.
    QTimer boxes;
    // A message box blocks the code that opened it, but its own event loop still runs this timer,
    // so closing the box here lets the tour go on. The screen is grabbed directly, as take would
    // start another nested loop.
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->inherits("QMessageBox")) {
            QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QStringLiteral("/box.png"));
            modal->close();
        }
    });
    boxes.start(1500);

    orvane::FontEditorWindow main(nullptr, work.filePath(QStringLiteral("orvane.ini")));
    main.settings.TranslationTablePath = table;
    main.settings.StringImagePath = image;
    // Driven through its controls, as the user drives it.
    main.findChild<orvane::FilenameEdit*>(QStringLiteral("FilenameEdit1"))->setFileName(image);
    main.show();
    main.findChild<QPushButton*>(QStringLiteral("Button3"))->click();
    if (auto* fonts = main.findChild<QComboBox*>(QStringLiteral("ComboBox1")); fonts->count() > 0) {
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand.
        fonts->setCurrentIndex(0);
        emit fonts->activated(0);
        main.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    }
    take(folder, QStringLiteral("1-main"));

    orvane::CharacterList* characters = &main.fontSession.characters;
    if (characters->isOpen() && characters->recordCount() > 0) {
        // Row 33, or the last one in a shorter list: 256 records give row 33, 10 records give row
        // 9.
        characters->setCurrentRow(std::min(33, characters->recordCount() - 1));
        // Opened with show, not exec, so control returns here for the pictures and clicks.
        orvane::GlyphEditorDialog glyphs(&main, characters, main.settings);
        glyphs.LoadRow(characters->current());
        glyphs.show();
        take(folder, QStringLiteral("2-glyph-editor"));
        glyphs.findChild<QToolButton*>(QStringLiteral("SpeedButton9"))->click();
        take(folder, QStringLiteral("3-glyph-editor-magnifier"));
        glyphs.close();
    }

    {
        orvane::StringEditorWindow strings(&main, &main.settings, &main.fontSession);
        strings.show();
        take(folder, QStringLiteral("4-string-editor"));
        // Both windows are on the stack and `strings` is the parent. Being declared later, `item`
        // is destroyed first and leaves its parent's child list; in the other order the parent
        // would try to delete a stack object.
        orvane::StringItemDialog item(&strings, &main.fontSession);
        item.show();
        take(folder, QStringLiteral("5-string-item"));
        item.close();
        strings.close();
    }

    main.findChild<QAction*>(QStringLiteral("N5"))->trigger();
    // The window is looked up among the children of `main` after the action has run; if none is
    // there, the picture is skipped and the tour goes on.
    if (auto* map = main.findChild<orvane::ImageMapWindow*>()) {
        take(folder, QStringLiteral("6-map"));
        map->close();
    }
    // Set before the action is triggered, so the second file's name comes from here and no file
    // dialog waits for a user.
    main.setCompareFileChooser([&other] { return other; });
    main.findChild<QAction*>(QStringLiteral("N6"))->trigger();
    if (auto* diff = main.findChild<orvane::ImageDiffDialog*>()) {
        take(folder, QStringLiteral("7-diff"));
        diff->close();
    }
    return 0;
}
