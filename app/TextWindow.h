#pragma once
#include <QDialog>

class QPlainTextEdit;

// A modal window over its owner that shows lines read-only, with one button that closes
// it. It opens without waiting (window-modal) and deletes itself when closed.
class TextWindow final : public QDialog {
    Q_OBJECT

public:
    TextWindow(QWidget& owner, const QString& caption, const QString& text, const QString& button);

    QPlainTextEdit& Text() const { return *text_; }

private:
    QPlainTextEdit* text_ = nullptr;
};
