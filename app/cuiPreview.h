#pragma once
#include "app/PreviewCore.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace platform { class Painter; }

// The print preview window: every page of one job, one at a time, before anything
// is printed. A thin shell over PreviewCore; the page itself is drawn by the
// printer's own page code through `renderPage`. exec() answers 1 when Print was
// pressed, 0 when the window was closed. The printer owns it; it never deletes
// itself.
class cuiPreview final : public QDialog {
public:
    using RenderPage = std::function<void(platform::Painter& canvas, const PageRecord& record)>;

    // `pageSize` is the paper's printable area in screen pixels.
    cuiPreview(QWidget* owner, const QString& title, PreviewCore& core, QSize pageSize, RenderPage renderPage);

    // Shows the current page of the core, after navigation or a new layout.
    void ShowPage();
    const QImage& PageImage() const { return page_; }
    QLineEdit* PageEdit() const { return edit_; }
    QString StatusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* AddButton(const QString& text, std::function<void()> act);
    void BuildToolBar();
    void Act(PreviewCore::Action action);
    void PlaceImage();

    PreviewCore& core_;
    RenderPage renderPage_;
    QImage page_;
    QToolButton* print_ = nullptr;
    QToolButton* top_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* last_ = nullptr;
    QToolButton* zoom_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* status_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* image_ = nullptr;
};
