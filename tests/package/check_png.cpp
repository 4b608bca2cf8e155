// SPDX-License-Identifier: LGPL-3.0-or-later
// Checks a screenshot taken by the host program: it must load as a PNG of at least the given size and show
// a picture, that is several colours and more than a sliver of pixels away from the background.
//   zarn_check_png FILE [MIN_WIDTH MIN_HEIGHT]        exit 0 when it does, 1 (with the reason) when not
#include <QHash>
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s FILE [MIN_WIDTH MIN_HEIGHT]\n", argv[0]);
        return 2;
    }
    const int min_width = argc == 4 ? std::atoi(argv[2]) : 100;
    const int min_height = argc == 4 ? std::atoi(argv[3]) : 100;

    QImage image;
    if (!image.load(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: not a readable PNG\n", argv[1]);
        return 1;
    }
    image = image.convertToFormat(QImage::Format_RGB32);

    QHash<QRgb, qint64> histogram;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++histogram[line[x]];
    }
    qint64 background = 0;
    for (const qint64 n : histogram)
        background = qMax(background, n);
    const qint64 pixels = qint64(image.width()) * image.height();
    const double drawn = pixels ? double(pixels - background) / double(pixels) : 0;

    std::printf("%s: %dx%d, %lld colours, %.1f%% of the pixels away from the background\n", argv[1], image.width(),
                image.height(), static_cast<long long>(histogram.size()), 100 * drawn);
    if (image.width() < min_width || image.height() < min_height) {
        std::fprintf(stderr, "smaller than %dx%d\n", min_width, min_height);
        return 1;
    }
    if (histogram.size() < 3 || drawn < 0.01) {
        std::fprintf(stderr, "blank: expected at least 3 colours and 1%% of drawn pixels\n");
        return 1;
    }
    return 0;
}
