#pragma once
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The small window shown while a print job runs: a caption, a line of text and
// one default button that asks the job to stop before its next page. It
// has no close box; Escape and the window manager's close do nothing, so the job
// always ends through the printer.
class PrintingDialog final : public QDialog {
public:
    // The texts are the three lines of the overlay's printing-dialog key; `abort` is
    // called for every press of the button.
    PrintingDialog(QWidget* owner, const QString& caption, const QString& label, const QString& button,
                   std::function<void()> abort);

    QPushButton* AbortButton() const { return button_; }
    QLabel* Label() const { return label_; }
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* label_;
    QPushButton* button_;
};
