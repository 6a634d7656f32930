#pragma once
#include "app/PreviewCore.h"
#include "platform/qt/QtPainter.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QMargins>

#include <functional>
#include <optional>

class QLabel;
class QAction;
class QLineEdit;
class QScrollArea;
class QToolButton;


// The print preview window: every page of one job, one at a time, before anything
// is printed. A thin shell over PreviewCore; the page itself is drawn by the
// printer's own page code through `renderPage`. exec() answers 1 when Print was
// pressed, 0 when the window was closed. The printer owns it; it never deletes
// itself.
class cuiPreview final : public QDialog {
public:
    using RenderPage = std::function<void(platform::Painter& canvas, const PageRecord& record)>;

    // The page and zoom buttons' pictures (the main tool bar's images 16 to 20; without
    // them the buttons show their names), and where the page's own pictures come from.
    struct Pictures {
        QList<QIcon> toolBar;
        platform::QtPainter::Pictures page;
    };

    // `pageSize` is the paper's printable area in screen pixels. The window takes the
    // page's size plus its bars, at most the work area, centred in it.
    cuiPreview(QWidget* owner, const QString& title, PreviewCore& core, QSize pageSize, RenderPage renderPage,
               Pictures pictures = {});

    // The Setting button: the printer font size, 8 to 12 points, shown as "1" to "5";
    // OK stores it and lays the whole job out again.
    struct FontSetting {
        std::function<int()> get;
        std::function<void(int points)> set;
        QString ok, cancel;
        QString buttonSample; // a text as wide as the dialog's buttons
    };
    void EnableSetting(FontSetting setting);

    // Shows the current page of the core, after navigation or a new layout.
    void ShowPage();
    const QImage& PageImage() const { return page_; }
    QLineEdit* PageEdit() const { return edit_; }
    QString StatusText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // `picture` is an index into the tool bar's pictures; -1 for a button of text.
    QToolButton* AddButton(const QString& text, std::function<void()> act, int picture = -1);
    void PlaceInWorkArea();
    // Places the window again when its frame is not the one it was placed with.
    void KeepFrameInWorkArea();
    QMargins FrameMargins() const;
    void BuildToolBar();
    void Act(PreviewCore::Action action);
    void PlaceImage();
    void SettingDialog();
    void ShowSetting(bool shown);

    PreviewCore& core_;
    RenderPage renderPage_;
    Pictures pictures_;
    QImage page_;
    FontSetting setting_;
    QToolButton* print_ = nullptr;
    QAction* settingSeparator_ = nullptr;
    QToolButton* settingButton_ = nullptr;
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
    // The frame the window was last placed with: a window manager tells it only after
    // the window is shown, and may tell it again when it decorates the window.
    std::optional<QMargins> placedFrame_;
};
