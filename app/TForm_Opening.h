#pragma once
#include <QDialog>

class QMouseEvent;

// The splash window: the product picture and the installation's revision. It closes
// itself after 2500 ms or at the first click.
class TForm_Opening final : public QDialog {
public:
    static constexpr int kAutoCloseMs = 2500;

    TForm_Opening(const QString& revision, QWidget* owner = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
