/*
 * Places a form rectangle relative to a work area or to another rectangle by moving only its left
 * and top.
 */
#include "foundation/WindowPlacement.h"

Rect KeepRectInWorkArea(Rect form, Rect workArea)
{
    if (form.Right() > workArea.Right())
        form.left = workArea.Right() - form.width;
    if (form.left < workArea.left)
        form.left = workArea.left;
    if (form.Bottom() > workArea.Bottom())
        form.top = workArea.Bottom() - form.height;
    if (form.top < workArea.top)
        form.top = workArea.top;
    return form;
}

Rect CenterRectOnRect(Rect form, Rect over)
{
    form.left = over.left + (over.width - form.width) / 2;
    form.top = over.top + (over.height - form.height) / 2;
    return form;
}
