// Draws the application icon: a phone's green LCD showing one character of a
// bitmap font, "Ж", lit pixel by pixel. The same list of shapes is written out
// as the scalable SVG and painted with QPainter into the fixed-size PNGs, so the
// sizes of the hicolor theme cannot drift apart.
//
// Usage: orvane_icon_art <icon.svg> <size>:<icon.png> [<size>:<icon.png> ...]

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// Everything is laid out on a 256 x 256 canvas.
constexpr int kCanvas = 256;

struct Shape {
    double x, y, w, h, radius;
    QColor color;
};

// The lit pixels of the character, 7 columns by 9 rows.
constexpr const char* kGlyph[] = {
    "X..X..X", "X..X..X", ".X.X.X.", ".X.X.X.", "..XXX..", ".X.X.X.", ".X.X.X.", "X..X..X", "X..X..X",
};
constexpr int kGlyphColumns = 7;
constexpr int kGlyphRows = 9;

std::vector<Shape> iconShapes()
{
    std::vector<Shape> shapes;
    // The phone's body and its screen.
    shapes.push_back({16, 16, 224, 224, 44, QColor(0x2b, 0x4c, 0x7e)});
    shapes.push_back({36, 32, 184, 192, 18, QColor(0xc4, 0xe3, 0x9a)});
    // Every pixel of the cell, unlit ones faint as on a real LCD, lit ones dark.
    constexpr double cell = 18;
    constexpr double gap = 2;
    const double left = (kCanvas - kGlyphColumns * cell) / 2;
    const double top = 32 + (192 - kGlyphRows * cell) / 2;
    for (int row = 0; row < kGlyphRows; ++row)
        for (int column = 0; column < kGlyphColumns; ++column) {
            const bool lit = kGlyph[row][column] == 'X';
            shapes.push_back({left + column * cell + gap / 2, top + row * cell + gap / 2, cell - gap, cell - gap, 2,
                              lit ? QColor(0x1f, 0x2d, 0x1b) : QColor(0xb2, 0xd2, 0x88)});
        }
    return shapes;
}

QString svgOf(const std::vector<Shape>& shapes)
{
    QString out;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kCanvas << "\" height=\"" << kCanvas
      << "\" viewBox=\"0 0 " << kCanvas << ' ' << kCanvas << "\">\n";
    for (const Shape& r : shapes)
        s << "  <rect x=\"" << r.x << "\" y=\"" << r.y << "\" width=\"" << r.w << "\" height=\"" << r.h << "\" rx=\""
          << r.radius << "\" fill=\"" << r.color.name() << "\"/>\n";
    s << "</svg>\n";
    return out;
}

QImage pictureOf(const std::vector<Shape>& shapes, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.scale(double(size) / kCanvas, double(size) / kCanvas);
    for (const Shape& r : shapes) {
        p.setBrush(r.color);
        p.drawRoundedRect(QRectF(r.x, r.y, r.w, r.h), r.radius, r.radius);
    }
    p.end();
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <icon.svg> <size>:<icon.png>...\n", argv[0]);
        return 2;
    }
    const std::vector<Shape> shapes = iconShapes();
    QFile svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(svgOf(shapes).toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    svg.close();
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const qsizetype colon = arg.indexOf(QLatin1Char(':'));
        bool ok = false;
        const int size = colon > 0 ? arg.left(colon).toInt(&ok) : 0;
        if (!ok || size <= 0 || !pictureOf(shapes, size).save(arg.mid(colon + 1), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
