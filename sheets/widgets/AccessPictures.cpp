#include "sheets/widgets/AccessPictures.h"

#include "sheets/AccessIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

// Drawn on a 32 x 28 canvas: twice the screen icon's 16 x 14.
constexpr int kWidth = 32;
constexpr int kHeight = 28;

struct PictureStyle {
    bool hidden;  // an eye struck through, else a padlock
    QColor ink;   // the maker's red, the administrator's blue, black in print
    bool printed; // drawn without fill, for paper
};

PictureStyle StyleOf(AccessPicture picture)
{
    const QColor maker(0xC0, 0x20, 0x20);
    const QColor admin(0x20, 0x50, 0xC0);
    switch (picture) {
    case AccessPicture::imgIcon_Tree_Warn_FactoryHidden: return {true, maker, false};
    case AccessPicture::imgIcon_Tree_Warn_FactoryLock: return {false, maker, false};
    case AccessPicture::imgIcon_Tree_Warn_AdminHidden: return {true, admin, false};
    case AccessPicture::imgIcon_Tree_Warn_AdminLock: return {false, admin, false};
    case AccessPicture::imgIcon_Tree_Warn_FactoryHidden_Print:
    case AccessPicture::imgIcon_Tree_Warn_AdminHidden_Print: return {true, Qt::black, true};
    default: return {false, Qt::black, true};
    }
}

void DrawEye(QPainter& p, const PictureStyle& style)
{
    QPainterPath eye;
    eye.moveTo(3, 14);
    eye.quadTo(16, 0, 29, 14);
    eye.quadTo(16, 28, 3, 14);
    p.setPen(QPen(style.ink, 2.5));
    p.setBrush(QColor(Qt::white));
    p.drawPath(eye);
    p.setBrush(style.ink);
    p.drawEllipse(QPointF(16, 14), 4.5, 4.5);
    p.setPen(QPen(style.ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 25), QPointF(27, 3));
}

// The maker's lock is a padlock with a filled body; the printed ones are outlined, so
// paper shows the shape in any print quality.
void DrawPadlock(QPainter& p, const PictureStyle& style)
{
    p.setPen(QPen(style.ink, 3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 2, 14, 16), 0, 180 * 16);
    p.drawLine(QPointF(9, 10), QPointF(9, 13));
    p.drawLine(QPointF(23, 10), QPointF(23, 13));
    p.setPen(QPen(style.ink, 2));
    p.setBrush(style.printed ? QColor(Qt::white) : style.ink);
    p.drawRoundedRect(QRectF(5, 13, 22, 14), 2, 2);
    p.setBrush(style.printed ? style.ink : QColor(Qt::white));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16, 19), 2.5, 2.5);
}

QPixmap Draw(AccessPicture picture)
{
    QPixmap pixmap(kWidth, kHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const PictureStyle style = StyleOf(picture);
    if (style.hidden)
        DrawEye(p, style);
    else
        DrawPadlock(p, style);
    return pixmap;
}

} // namespace

QPixmap AccessPicturePixmap(int id)
{
    constexpr int kCount = static_cast<int>(AccessPicture::Count);
    if (id < 0 || id >= kCount)
        return {};
    // Kept for the whole run and never destroyed: pixmaps must not outlive the
    // application object, which static destruction would make them do.
    static const auto* pictures = [] {
        auto* drawn = new std::array<QPixmap, kCount>;
        for (int i = 0; i < kCount; ++i)
            (*drawn)[static_cast<size_t>(i)] = Draw(static_cast<AccessPicture>(i));
        return drawn;
    }();
    return (*pictures)[static_cast<size_t>(id)];
}
