#include "platform/qt/QtPrompter.h"

#include "platform/qt/QtEntryDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QStandardPaths>

#include <memory>
#include <utility>

namespace platform {
namespace {

// The window the person works in: a dialog over the main window, else the active window.
// While the person works in another program there is none, yet a box that a clone step
// shows belongs over the main window all the same. Never a hidden window: a dialog that
// has just finished is about to go, and would take the box with it.
QWidget* Owner()
{
    for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (candidate && candidate->isVisible())
            return candidate;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    return nullptr;
}

// Where a file dialog opens: the folder asked while it exists (a stored folder may be on
// a drive that is gone), else the documents folder, else home.
QString StartFolder(const std::string& asked)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const QString& folder : {QFile::decodeName(asked.c_str()), documents})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

QMessageBox::Icon ToQIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Exclamation: return QMessageBox::Warning;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Stop: return QMessageBox::Critical;
    case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQButtons(Prompter::Buttons buttons)
{
    switch (buttons) {
    case Prompter::Buttons::OkCancel:
    case Prompter::Buttons::OkCancelDefaultCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompter::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Prompter::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Prompter::Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton ToQButton(Prompter::Answer answer)
{
    switch (answer) {
    case Prompter::Answer::Ok: return QMessageBox::Ok;
    case Prompter::Answer::Cancel: return QMessageBox::Cancel;
    case Prompter::Answer::Yes: return QMessageBox::Yes;
    case Prompter::Answer::No: break;
    }
    return QMessageBox::No;
}

// Room for the whole title in the window manager's title bar: Qt sizes a box by its
// text and allows only a little for the title, so a short question under a long title
// came out with the title cut. Title bars often use a bold font, and beside the title
// they hold the window's icon and its buttons.
int TitleBarWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    constexpr int kBarItems = 4; // the icon, minimise, maximise, close
    const int itemSide = metrics.height() + 12;
    return metrics.horizontalAdvance(title) + kBarItems * itemSide + 2 * itemSide;
}

void FitTitle(QMessageBox& box)
{
    // A message box fixes its own size when shown, from its layout: an empty row across
    // the layout as wide as the title is what widens it.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox* BuildBox(const std::string& title, const std::string& text, Prompter::Icon icon,
                      Prompter::Buttons buttons)
{
    auto* box = new QMessageBox(ToQIcon(icon), QString::fromStdString(title), QString::fromStdString(text), ToQButtons(buttons), Owner());
    box->setTextFormat(Qt::PlainText); // a file name with '<' in it is no markup
    // Escape and the close button give the answer of a closed box; Qt finds it alone
    // except among Yes and No.
    if (buttons == Prompter::Buttons::YesNo)
        box->setEscapeButton(QMessageBox::No);
    box->setDefaultButton(ToQButton(Prompter::DefaultAnswer(buttons)));
    FitTitle(*box);
    return box;
}

Prompter::Answer AnswerOf(const QMessageBox& box, Prompter::Buttons buttons)
{
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return Prompter::Answer::Ok;
    case QMessageBox::Cancel: return Prompter::Answer::Cancel;
    case QMessageBox::Yes: return Prompter::Answer::Yes;
    case QMessageBox::No: return Prompter::Answer::No;
    default: return Prompter::ClosedAnswer(buttons);
    }
}

// Shows `dialog` window-modal without waiting. `done` runs once: with `answer()` when
// the dialog finishes, or with `closed` from the event loop when the dialog goes with its
// owner before that, so a caller's chain always ends.
template <class T, class AnswerFn>
void OpenThen(QDialog* dialog, AnswerFn answer, T closed, std::function<void(T)> done)
{
    auto pending = std::make_shared<std::function<void(T)>>(std::move(done));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [pending, answer] {
        if (auto reply = std::exchange(*pending, nullptr))
            reply(answer());
    });
    QObject::connect(dialog, &QObject::destroyed, qApp, [pending, closed] {
        QMetaObject::invokeMethod(
            qApp,
            [pending, closed] {
                if (auto reply = std::exchange(*pending, nullptr))
                    reply(closed);
            },
            Qt::QueuedConnection);
    });
    dialog->open();
}

// Runs `dialog` modal; nothing when it went away during its own loop (its owner closed).
template <class Dialog, class AnswerFn>
auto ExecThen(Dialog* created, AnswerFn answer) -> std::optional<decltype(answer(*created, 0))>
{
    QPointer<Dialog> dialog = created;
    const int result = dialog->exec();
    if (!dialog)
        return std::nullopt;
    auto value = answer(*dialog, result);
    delete dialog.data();
    return value;
}

} // namespace

Prompter::Answer QtPrompter::MessageBox(const std::string& title, const std::string& text, Icon icon, Buttons buttons)
{
    if (Unattended())
        return StderrPrompter().MessageBox(title, text, icon, buttons);
    if (buttons == Buttons::Ok) {
        MessageBoxAsync(title, text, icon, buttons, [](Answer) {});
        return Answer::Ok;
    }
    return ExecThen(BuildBox(title, text, icon, buttons), [buttons](const QMessageBox& box, int) {
               return AnswerOf(box, buttons);
           }).value_or(ClosedAnswer(buttons));
}

void QtPrompter::MessageBoxAsync(const std::string& title, const std::string& text, Icon icon, Buttons buttons,
                                 std::function<void(Answer)> done)
{
    if (Unattended())
        return StderrPrompter().MessageBoxAsync(title, text, icon, buttons, std::move(done));
    QMessageBox* box = BuildBox(title, text, icon, buttons);
    OpenThen(box, [box, buttons] { return AnswerOf(*box, buttons); }, ClosedAnswer(buttons), std::move(done));
}

namespace {

Prompter::Text EntryAnswer(const QtEntryDialog& dialog, int result)
{
    if (result != QDialog::Accepted)
        return std::nullopt;
    return dialog.Text();
}

} // namespace

Prompter::Text QtPrompter::Entry(const EntryRequest& request)
{
    if (Unattended())
        return StderrPrompter().Entry(request);
    return ExecThen(new QtEntryDialog(request, Owner()), EntryAnswer).value_or(std::nullopt);
}

void QtPrompter::EntryAsync(const EntryRequest& request, std::function<void(Text)> done)
{
    if (Unattended())
        return StderrPrompter().EntryAsync(request, std::move(done));
    auto* dialog = new QtEntryDialog(request, Owner());
    OpenThen(dialog, [dialog] { return EntryAnswer(*dialog, dialog->result()); }, Text{}, std::move(done));
}

Prompter::Text QtPrompter::OpenFileDialog(const FileRequest& request) { return RunFileDialog(request, FileMode::Open); }

Prompter::Text QtPrompter::SaveFileDialog(const FileRequest& request) { return RunFileDialog(request, FileMode::Save); }

Prompter::Text QtPrompter::RunFileDialog(const FileRequest& request, FileMode mode) const
{
    auto* dialog = new QFileDialog(Owner(), QString::fromStdString(request.title));
    dialog->setOption(QFileDialog::DontUseNativeDialog, fileDialogs_ == FileDialogs::Widgets);
    dialog->setAcceptMode(mode == FileMode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setFileMode(mode == FileMode::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.filter.empty())
        dialog->setNameFilter(QString::fromStdString(request.filter));
    dialog->setDefaultSuffix(QString::fromStdString(request.suffix));
    // File names are the file system's bytes, not necessarily UTF-8.
    dialog->setDirectory(StartFolder(request.folder));
    if (!request.name.empty())
        dialog->selectFile(QFile::decodeName(request.name.c_str()));
    if (Unattended()) {
        // The line says what the dialog would have shown: its title and its folder.
        FileRequest shown = request;
        shown.title = dialog->windowTitle().toStdString();
        shown.folder = QFile::encodeName(dialog->directory().absolutePath()).toStdString();
        delete dialog;
        return mode == FileMode::Open ? StderrPrompter().OpenFileDialog(shown) : StderrPrompter().SaveFileDialog(shown);
    }
    return ExecThen(dialog, [](const QFileDialog& done, int result) -> Text {
               const QStringList chosen = done.selectedFiles();
               if (result != QDialog::Accepted || chosen.isEmpty())
                   return std::nullopt;
               return QFile::encodeName(chosen.front()).toStdString();
           }).value_or(std::nullopt);
}

bool QtPrompter::MayShowWindow(const std::string& title, const std::string& text)
{
    return Unattended() ? StderrPrompter().MayShowWindow(title, text) : true;
}

} // namespace platform
