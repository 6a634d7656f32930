/*
 * Serves the installed pictures by index at the device's pixel ratio, beside a shared empty list.
 */
#include "sheets/widgets/SheetImageList.h"

QPixmap SheetImageList::Image(int index, qreal ratio) const
{
    if (index < 0 || index >= images_.size())
        return {};
    return images_[index].pixmap(QSize(size_, size_), ratio);
}

SheetImageList& NoSheetImages()
{
    static SheetImageList none;
    return none;
}
