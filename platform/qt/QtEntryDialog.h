#pragma once
#include "platform/Prompter.h"

#include <QDialog>

#include <string>

class QLineEdit;

namespace platform {

// One line to type under a notice, with OK and Cancel: the entry dialog that the port,
// address and password questions share. Fixed size, centred over its owner's window.
// OK runs the request's check and closes only when it accepts, so the person can try
// again after a refusal; Cancel, Escape and the close button reject.
class QtEntryDialog final : public QDialog {
    Q_OBJECT
public:
    QtEntryDialog(Prompter::EntryRequest request, QWidget* owner);

    std::string Text() const;
    QLineEdit& Edit() { return *edit_; }

    void accept() override;

private:
    void BuildLayout();

    Prompter::EntryRequest request_;
    QLineEdit* edit_;
};

} // namespace platform
