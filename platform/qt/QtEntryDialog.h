#pragma once
#include "platform/Prompter.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;

namespace platform {

// One line to type under a notice, with OK and Cancel: the entry dialog that the port,
// address and password questions share. Fixed size, centred over its owner's window.
// Under the edit, where the request asks: a line saying what the text means as it is
// typed, and rows to pick from (a double click or Enter on one types its value).
// OK runs the request's check and closes only when it accepts, so the person can try
// again after a refusal; Cancel, Escape and the close button reject.
class QtEntryDialog final : public QDialog {
    Q_OBJECT
public:
    QtEntryDialog(Prompter::EntryRequest request, QWidget* owner);

    std::string Text() const;
    QLineEdit& Edit() { return *edit_; }
    // The line under the edit that follows the typing, and the rows to pick from; null
    // when the request has none.
    QLabel* Description() const { return description_; }
    QListWidget* Choices() const { return choices_; }

    void accept() override;

private:
    void BuildLayout();
    void BuildExtras(QVBoxLayout& column);
    void Describe();

    Prompter::EntryRequest request_;
    QLineEdit* edit_;
    QLabel* description_ = nullptr;
    QListWidget* choices_ = nullptr;
};

} // namespace platform
