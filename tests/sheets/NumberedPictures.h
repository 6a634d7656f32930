#pragma once
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPainter>
#include <QPixmap>

namespace testing_support {

// The colour of picture `index` of a list of `count` numbered pictures.
inline QColor NumberedPictureColour(int index, int count) { return QColor::fromHsv(index * 360 / count, 200, 230); }

// `count` pictures, each a square of its own colour with its index written on it.
inline QList<QIcon> NumberedPictures(int count)
{
    QList<QIcon> pictures;
    for (int index = 0; index < count; ++index) {
        QPixmap pixmap(16, 16);
        pixmap.fill(NumberedPictureColour(index, count));
        QPainter painter(&pixmap);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(index));
        pictures.push_back(QIcon(pixmap));
    }
    return pictures;
}

} // namespace testing_support
