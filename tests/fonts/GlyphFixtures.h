#pragma once

#include "fonts/CharacterList.h"
#include "fonts/GlyphRendering.h"
#include "fonts/StoredPicture.h"

#include <QFont>
#include <QFontDatabase>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>

namespace orvane::test {

// A font the tests control: DejaVu Sans from its file, at a fixed pixel size,
// so that drawn pixels do not depend on what fontconfig picks.
inline QFont dejaVuSans(int pixelSize)
{
    static const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    EXPECT_GE(id, 0) << "DejaVu Sans is not installed";
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QFont f(families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first());
    f.setPixelSize(pixelSize);
    return f;
}

// A picture of the given size with a recognisable pattern of ink.
inline QImage patternPicture(int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(kBackground);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + 2 * y) % 3 == 0)
                img.setPixel(x, y, kInk);
    return img;
}

// A character list as a variant read would leave it: one row per code from
// `first` to `last`, each with a picture `width` x `height`.
inline void fillList(CharacterList& list, int first, int last, int width, int height, bool fixed)
{
    list.close();
    list.open();
    for (int code = first; code <= last; ++code) {
        CharRecord r;
        r.Index = code;
        r.Offset = 8 + code * 4;
        r.Data = pictureToStored(patternPicture(width, height));
        r.CharCode = codeText(code);
        r.CharWidth = width;
        r.CharHeight = height;
        r.CharPresent = 1;
        r.Fixed = fixed;
        list.appendAndPost(r);
    }
}

inline int inkCount(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += isInk(img.pixel(x, y)) ? 1 : 0;
    return n;
}

inline bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

} // namespace orvane::test
