#pragma once
#include "sheets/widgets/SheetView.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QPushButton;
class cmcEvMan;
class cuiSheet;

// The language dialog: the language sheet, whose cell writes the chosen language straight
// into the settings, over OK and Cancel. OK switches the program to a language that
// differs from the one at opening; every other way out (Cancel, Escape, the window's
// close button) puts the language at opening back, so no later start changes language
// unasked. Escape cancels and Enter accepts, also from the sheet, once Enter has opened
// the list of languages there. Window-modal and released when it closes.
class cuiLanguage final : public QDialog {
public:
    struct Texts {
        QString title;
        QString ok;
        QString cancel;
    };

    // `language` is the stored language number the sheet's cell edits; `switchLanguage`
    // runs after OK when it changed.
    cuiLanguage(QWidget& owner, const Texts& texts, std::unique_ptr<cuiSheet> sheet, cmcEvMan& bus,
                int32_t& language, std::function<void()> switchLanguage);

    int32_t LanguageAtOpening() const { return atOpening_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    SheetView* View() const { return view_; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kButtonMargin = 5;
    static constexpr int kButtonGap = 10;

    QWidget* BuildButtonPanel(const Texts& texts);
    void FitToSheet(QWidget& panel);

    int32_t& language_;
    const int32_t atOpening_;
    bool listOpened_ = false; // Enter opened the list of languages
    std::function<void()> switchLanguage_;
    QPointer<SheetView> view_;
    QPushButton* ok_ = nullptr;     // a child: goes with the dialog
    QPushButton* cancel_ = nullptr;
};
