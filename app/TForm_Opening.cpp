/*
 * Builds the splash window: a fixed 600 by 187 frameless dialog with a picture drawn in code
 * across the top and the revision line beneath it, centred on the primary screen. A timer or the
 * first click accepts it.
 */
#include "app/TForm_Opening.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 187;
// The picture takes the top 152 pixels, which leaves 35 below it for the revision label at y 164.
constexpr int kPictureHeight = 152;

// The product picture: drawn here, so the splash needs no image file.
QPixmap OpeningPicture()
{
    QPixmap picture(kWidth, kPictureHeight);
    picture.fill(QColor(0x1F, 0x3A, 0x5F));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x9F, 0xC6, 0xE8), 2));
    // Ring i starts as a 40 by 40 square at (470, 48) and grows by 22 on each side, so every ring
    // is centred at (490, 68); Qt angles are in sixteenths of a degree, so each arc starts at -45
    // degrees and spans a quarter circle.
    for (int i = 0; i < 5; ++i) // radio waves
        p.drawArc(QRectF(470 - 22.0 * i, 48 - 22.0 * i, 44.0 * i + 40, 44.0 * i + 40), -45 * 16, 90 * 16);
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(46);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(32, 30, 420, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("R5520"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(18);
    p.setFont(sub);
    p.drawText(QRect(34, 92, 420, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("HF transceiver clone programmer"));
    return picture;
}

} // namespace

TForm_Opening::TForm_Opening(const QString& revision, QWidget* owner) : QDialog(owner, Qt::FramelessWindowHint)
{
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xDF, 0xDF, 0xDF)); // 14671839
    setPalette(pal);

    auto* image = new QLabel(this);
    image->setGeometry(0, 0, kWidth, kPictureHeight);
    image->setPixmap(OpeningPicture());
    image->setAttribute(Qt::WA_TransparentForMouseEvents); // a click on the picture closes too

    auto* label = new QLabel(QStringLiteral("Revision ") + revision, this);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(17);
    label->setFont(font);
    label->move(16, 164);
    label->adjustSize();
    // Both labels let clicks through, so any click reaches mousePressEvent and closes the splash.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // With no primary screen the dialog keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // The timer is tied to this dialog, so it does not fire after the dialog is destroyed.
    QTimer::singleShot(kAutoCloseMs, this, &QDialog::accept);
}

void TForm_Opening::mousePressEvent(QMouseEvent*)
{
    accept();
}
