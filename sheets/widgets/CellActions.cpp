/*
 * Builds what a cell's QAction shows: a name from its label and index, shortcuts read from a
 * parameter text, and pictures picked by index. ShowPicture keeps the last index on the action
 * itself, so it can tell a change without comparing icons.
 */
#include "sheets/widgets/CellActions.h"

#include "cells/CellVocabulary.h"
#include "cells/cmcCellObj.h"

namespace {

// The picture index an action shows, kept on the action itself.
constexpr const char* kPictureProperty = "cellPicture";

} // namespace

QString CellActionName(const cmcCellObj& cell)
{
    QString name = QString::fromUtf8(CellLabelName(cell.Label));
    if (!name.isEmpty() && cell.Index != 0)
        name += QStringLiteral("[%1]").arg(cell.Index);
    return name;
}

QList<QKeySequence> ShortcutsOf(const std::string& text)
{
    if (text.empty())
        return {};
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(text), QKeySequence::PortableText);
    // A chord such as "K,1" parses to two keys and is refused, as is text that names no key.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown || sequence[0].key() == 0)
        return {};
    if (sequence[0].key() == Qt::Key_Enter) {
        const Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
        // The Return combination, with the same modifiers, comes first in the list and the parsed
        // keypad Enter second.
        return {QKeySequence(QKeyCombination(modifiers, Qt::Key_Return)), sequence};
    }
    return {sequence};
}

QIcon PictureAt(const QList<QIcon>& pictures, int index)
{
    return index >= 0 && index < pictures.size() ? pictures.at(index) : QIcon();
}

void ShowEnabled(QAction& action, bool enabled)
{
    if (action.isEnabled() != enabled)
        action.setEnabled(enabled);
}

void ShowVisible(QAction& action, bool visible)
{
    if (action.isVisible() != visible)
        action.setVisible(visible);
}

void ShowText(QAction& action, const QString& text)
{
    if (action.text() != text)
        action.setText(text);
}

void ShowTicked(QAction& action, bool ticked)
{
    // Unticking an action that was never checkable leaves it as it is, since it shows no tick.
    if (ticked && !action.isCheckable())
        action.setCheckable(true);
    if (action.isCheckable() && action.isChecked() != ticked)
        action.setChecked(ticked);
}

void ShowPicture(QAction& action, const QList<QIcon>& pictures, int index)
{
    // An action never given a picture has no such property, so its first call sets the icon, even
    // for an index outside the list.
    const QVariant shown = action.property(kPictureProperty);
    if (shown.isValid() && shown.toInt() == index)
        return;
    action.setProperty(kPictureProperty, index);
    action.setIcon(PictureAt(pictures, index));
}
