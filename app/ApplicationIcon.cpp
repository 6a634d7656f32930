#include "app/ApplicationIcon.h"

#include <QPainter>
#include <QPixmap>

namespace {

// One size of the icon, drawn on a 64-unit square.
QPixmap IconPicture(int side)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 64.0, side / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x3A, 0x5F));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // The set: a box with a dial and a row of keys.
    p.setBrush(QColor(0xDF, 0xDF, 0xDF));
    p.drawRoundedRect(QRectF(9, 30, 38, 24), 3, 3);
    p.setBrush(QColor(0x1F, 0x3A, 0x5F));
    p.drawEllipse(QRectF(13, 35, 13, 13));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(30 + 5.5 * i, 36, 3.5, 3.5));
    p.drawRect(QRectF(30, 44, 14, 4));
    // The antenna and its waves.
    p.setPen(QPen(QColor(0xDF, 0xDF, 0xDF), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(40, 30), QPointF(40, 12));
    p.setPen(QPen(QColor(0x9F, 0xC6, 0xE8), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 2; ++i)
        p.drawArc(QRectF(40 - 7.0 * i, 12 - 7.0 * i, 14.0 * i, 14.0 * i), -45 * 16, 90 * 16);
    return picture;
}

} // namespace

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(IconPicture(side));
    return icon;
}
