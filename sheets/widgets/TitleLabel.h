#pragma once
#include <QLabel>

#include <functional>

class QPainter;

// A sheet's title: the label as the toolkit paints it, then whatever the sheet draws
// over it (the table's access icons) on the same canvas.
class TitleLabel final : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Called after each paint of the label, with a painter over the label.
    std::function<void(QPainter& painter)> afterPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};
