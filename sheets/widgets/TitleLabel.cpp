/*
 * Paints the label as usual, then lets an optional hook draw over it.
 */
#include "sheets/widgets/TitleLabel.h"

#include <QPainter>

void TitleLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!afterPaint)
        return;
    QPainter painter(this);
    afterPaint(painter);
}
