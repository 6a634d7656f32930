#pragma once
#include "foundation/WindowPlacement.h"

#include <QPointer>

#include <filesystem>
#include <string>

class QTextBrowser;
class QWidget;
class cmcGTex;

// The program's help: HTML pages shown in its own viewer, no web browser needed. The
// contents open in one reusable window with Back, Forward and Contents; a cell's topic
// opens in one reusable small pop-up beside the mouse pointer. Both windows are made at
// their first use, belong to the main window, and only ever follow relative links.
//
// A help file that cannot be read is reported in a box each time it is asked for, so a
// file put in place later is found by the next command.
class cuiHtmlHelp {
public:
    struct Point {
        int x = 0;
        int y = 0;
    };

    // `texts` is the main table (the error message, the window's texts, the pop-up's size).
    cuiHtmlHelp(QWidget& mainWindow, cmcGTex& texts);
    ~cuiHtmlHelp();
    cuiHtmlHelp(const cuiHtmlHelp&) = delete;
    cuiHtmlHelp& operator=(const cuiHtmlHelp&) = delete;

    // Opens the contents window at the help file; false after the error box.
    bool ShowContents(const std::filesystem::path& helpFile);
    // Opens the pop-up at the page of `topic` beside the help file, at the contents when
    // the topic is empty or has no page; false after the error box (no contents either).
    bool ShowContextPopup(const std::filesystem::path& helpFile, const std::string& topic, Point cursor);

    // Where the pop-up of `width` x `height` goes for the mouse pointer at `cursor`:
    // centred under the pointer (at 0 when it would reach left of it); above the pointer
    // when it would pass the work area's bottom and fits above a pointer inside the work
    // area, else against the bottom; against the right edge when it would pass it.
    static Rect PopupRect(Point cursor, int width, int height, Rect workArea);

    // What tests look at; null until first shown.
    QWidget* ContentsWindow() const;
    QTextBrowser* ContentsBrowser() const;
    QWidget* PopupWindow() const;
    QTextBrowser* PopupBrowser() const;

private:
    static bool IsReadable(const std::filesystem::path& file);
    void ShowError(const std::filesystem::path& file);
    void BuildContentsWindow();
    void BuildPopupWindow();
    int PopupSize(int n);
    std::string WindowText(int n);

    QWidget& mainWindow_;
    cmcGTex& texts_;
    std::filesystem::path contentsFile_;
    QPointer<QWidget> contents_;
    QPointer<QTextBrowser> contentsBrowser_;
    QPointer<QWidget> popup_;
    QPointer<QTextBrowser> popupBrowser_;
};
