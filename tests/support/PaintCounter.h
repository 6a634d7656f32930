/*
 * Counts the paint events one widget receives by installing itself as that widget's event filter,
 * and removes the filter on destruction if the widget still exists.
 */
#pragma once
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace testing_support {

// Counts the paints of one widget while it lives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget& widget) : widget_(&widget) { widget.installEventFilter(this); }
    ~PaintCounter() override
    {
        // The QPointer turns null once the widget is deleted, so a counter that outlives its
        // widget skips the removal.
        if (widget_)
            widget_->removeEventFilter(this);
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a paint event and 0 otherwise; returning false lets every
        // event reach the widget unchanged.
        paints += event->type() == QEvent::Paint;
        return false;
    }

private:
    QPointer<QWidget> widget_;
};

} // namespace testing_support
