// orvane-icon-masks OUT SVG...: draws each button picture with the host's Qt
// SVG into OUT/<name>.png, black on transparent at 128 x 128, for a build of
// the editor that has no Qt SVG (the Windows one).
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvane-icon-masks OUT SVG...\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "orvane-icon-masks: cannot read %s\n", argv[i]);
            return 1;
        }
        QByteArray svg = file.readAll();
        svg.replace("currentColor", "#000000");
        QSvgRenderer renderer(svg);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "orvane-icon-masks: %s is not a picture\n", argv[i]);
            return 1;
        }
        QImage image(128, 128, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString target = out + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".png");
        if (!image.save(target, "PNG")) {
            std::fprintf(stderr, "orvane-icon-masks: cannot write %s\n", qPrintable(target));
            return 1;
        }
    }
    return 0;
}
