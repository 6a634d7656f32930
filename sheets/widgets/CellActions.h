#pragma once
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <string>

class cmcCellObj;

// What menus and tool bars share in showing a cell as a QAction. Every setter changes the
// action only when its state differs: each change makes the menu bar lay itself out again,
// and a refresh runs at every cursor move, so a held key would otherwise keep it busy.

// The object name of a cell's action: its label's name, with "[index]" after it when the
// index is not 0 ("CL_Menu_Port_Com[2]"), so tests find actions without their captions.
// "" for a cell without a label.
QString CellActionName(const cmcCellObj& cell);

// The keyboard shortcuts a parameter text names: none unless it reads as exactly one key
// combination, so a sheet reference or a chord ("K,1") never becomes one. "Enter" is the
// main Return key, as the definitions mean it, and the keypad's Enter as well.
QList<QKeySequence> ShortcutsOf(const std::string& text);

// The picture `index` of the list; no picture for an index outside it (indexes come from
// the text tables).
QIcon PictureAt(const QList<QIcon>& pictures, int index);

void ShowEnabled(QAction& action, bool enabled);
void ShowVisible(QAction& action, bool visible);
void ShowText(QAction& action, const QString& text);
// A tick shows only on a checkable action: it becomes checkable the first time it is
// ticked, and a click that toggled it is put back to the state given.
void ShowTicked(QAction& action, bool ticked);
// The picture of `index`, set only when the index changed.
void ShowPicture(QAction& action, const QList<QIcon>& pictures, int index);
