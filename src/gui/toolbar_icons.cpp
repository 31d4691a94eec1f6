#include "gui/toolbar_icons.h"

#include <png.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSysInfo>
#include <cstddef>
#include <iterator>

namespace kestrova {
namespace {

// Decoded by libpng itself: Qt's image reader looks through every image plug-in on the machine
// before its first picture, which held the window's first paint.
QImage DecodePng(const QByteArray& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, bytes.constData(), std::size_t(bytes.size())) == 0) {
        return {};
    }
    // QImage's 32-bit pixels are native words: B G R A in memory on a little-endian machine.
    png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
    if (image.isNull() || png_image_finish_read(&png, nullptr, image.bits(),
                                                png_int_32(image.bytesPerLine()), nullptr) == 0) {
        png_image_free(&png);
        return {};
    }
    return image;
}

QIcon ReadPicture(const char* name) {
    const QResource resource(QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(name)));
    return QIcon(QPixmap::fromImage(DecodePng(resource.uncompressedData())));
}

// Each picture's file, in the order of ToolbarIcon after kNone.
constexpr const char* kPictureFiles[] = {"open",    "save",    "reload",     "vhdl",
                                         "c",       "compile", "synthesize", "place_and_route",
                                         "execute", "about"};
static_assert(std::size(kPictureFiles) == static_cast<std::size_t>(ToolbarIcon::kAbout));

}  // namespace

QIcon ReadToolbarIcon(ToolbarIcon icon) {
    const auto index = static_cast<std::size_t>(icon);
    if (index == 0 || index > std::size(kPictureFiles)) {
        return {};
    }
    return ReadPicture(kPictureFiles[index - 1]);
}

QIcon DrawApplicationIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // The grey goes down first, two pixels right of and below the yellow box, which then covers
    // all but a strip along two sides.
    painter.fillRect(4, 6, 12, 20, QColor(130, 130, 130));
    painter.setBrush(QColor(255, 255, 0));
    painter.drawRect(2, 4, 12, 20);
    painter.setBrush(QColor(100, 100, 255));
    painter.drawRect(20, 8, 10, 8);
    painter.setPen(QPen(Qt::black, 2));
    // Joins the yellow box's right edge at 14 to the blue box's left edge at 20, at half the blue
    // box's height.
    painter.drawLine(14, 12, 20, 12);
    return QIcon(pixmap);
}

}  // namespace kestrova
