#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the program's icon, a label (its name and the installation's revision)
// and one button that closes it. It is modeless and deletes itself when closed.
class AboutDialog final : public QDialog {
    Q_OBJECT

public:
    AboutDialog(const QString& caption, const QString& label, const QString& button, QWidget* owner);

    // What tests look at.
    QLabel* Label() const { return label_; }
    QPushButton* Button() const { return button_; }

private:
    QLabel* label_;
    QPushButton* button_;
};
