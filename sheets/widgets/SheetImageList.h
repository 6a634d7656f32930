#pragma once
#include "platform/Installed.h"

#include <QIcon>
#include <QList>
#include <QPixmap>

#include <utility>

// The sheets' image list: the pictures a cell asks for by index, such as the warning
// (10) and error (11) marks. The main window lends its tree list, so a mark in a cell is
// the badge the tree puts on the category that holds it, in every sheet, chooser and
// flag-bit window alike. Without an installed list no picture is drawn.
class SheetImageList {
public:
    SheetImageList() = default;
    // `size`: the pictures' logical width and height in pixels.
    SheetImageList(QList<QIcon> images, int size) : images_(std::move(images)), size_(size) {}

    // Picture `index` for a device of `ratio` device pixels per logical pixel; null when
    // the list has none of that index.
    QPixmap Image(int index, qreal ratio) const;

private:
    QList<QIcon> images_;
    int size_ = 0;
};

// The list used while none is installed: empty.
SheetImageList& NoSheetImages();

using SheetImageService = platform::Installed<SheetImageList, SheetImageList, &NoSheetImages>;
