#pragma once
#include <QImage>
#include <QStyleOptionToolBar>
#include <QToolBar>

// A tool bar that paints its panel by stretching one column of the style's own paint of
// it across the bar. A style draws a horizontal bar's panel alike in every column (a
// gradient from top to bottom, lines along the edges), yet drawing it across a wide
// window is dear: the raster painter hands each semi-transparent one-pixel line to its
// thread pool in slices, about 1 ms per line across 1,500 pixels. The column is drawn
// once for each height, state and palette. When the style draws the panel unevenly
// across, or the bar stands upright or floats, the bar paints as a plain one does.
class StripToolBar final : public QToolBar {
    Q_OBJECT

public:
    using QToolBar::QToolBar;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the column depends on.
    struct ColumnKey {
        const QStyle* style = nullptr;
        int height = 0;
        qreal pixelRatio = 1;
        QStyle::State state;
        qint64 palette = 0;
        Qt::ToolBarArea area = Qt::NoToolBarArea;
        QStyleOptionToolBar::ToolBarPosition line = QStyleOptionToolBar::OnlyOne;
        QStyleOptionToolBar::ToolBarPosition within = QStyleOptionToolBar::OnlyOne;
        QStyleOptionToolBar::ToolBarFeatures features;
        bool operator==(const ColumnKey&) const = default;
    };

    // The style's panel as one column, null when the style draws it unevenly across.
    const QImage& Column(const QStyleOptionToolBar& option);

    ColumnKey columnKey_;
    QImage column_;
};
