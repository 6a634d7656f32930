#pragma once
#include <QIcon>
#include <QList>
#include <QStringList>

// The main window's two picture lists. Cell definitions in the overlays name pictures by
// their index in these lists, so the order of each enum is an interface: append only.
class PictureLists {
public:
    // Logical sizes; QIcon supplies the device pixels on high-DPI screens.
    static constexpr int kTreeIconSize = 16;
    static constexpr int kToolIconSize = 24;

    enum class TreePicture {
        imgIcon_Tree_Rig,
        imgIcon_Tree_Folder01,
        imgIcon_Tree_Note01,
        imgIcon_Tree_Note02,
        imgIcon_Tree_Bank0,
        imgIcon_Tree_Bank1,
        imgIcon_Tree_Bank2,
        imgIcon_Tree_Bank3,
        imgIcon_Tree_Bank4,
        imgIcon_Tree_Bank5,
        imgIcon_Tree_WarnW_RB, // overlay: transparent but for a badge at the right bottom
        imgIcon_Tree_WarnE_RB, // overlay, as above
        imgIcon_ADJTree_Rig,
        Count
    };

    enum class ToolPicture {
        imgIcon_Bar_File_New,
        imgIcon_Bar_File_Open,
        imgIcon_Bar_File_Save,
        imgIcon_Bar_Com1,
        imgIcon_Bar_Com2,
        imgIcon_Bar_Com3,
        imgIcon_Bar_Com4,
        imgIcon_Bar_Clone_Read,
        imgIcon_Bar_Clone_Write,
        imgIcon_Bar_Clone_Info,
        imgIcon_Bar_Pcg_Pen,
        imgIcon_Bar_Pcg_Fill,
        imgIcon_Bar_Pcg_Slider,
        imgIcon_Bar_Flash_Write,
        imgIcon_ADJTree_Rig,
        imgIcon_Bar_AdjCheck,
        imgIcon_Bar_Page_Top,
        imgIcon_Bar_Page_Previous,
        imgIcon_Bar_Page_Next,
        imgIcon_Bar_Page_Last,
        imgIcon_Bar_Page_Zoom,
        Count
    };

    // Both need a QApplication (style icons, fonts). Building either makes the icon theme
    // reachable first (UseIconTheme).
    static QList<QIcon> Tree();
    static QList<QIcon> ToolBar();

    // Makes the current icon theme one that has the names below: a theme that has them
    // all is kept (a desktop's choice), else the installed theme that has the most is
    // taken (Adwaita first). Platforms without a desktop name "hicolor" or none at all.
    static void UseIconTheme();
    // The freedesktop names the lists look up in the theme.
    static const QStringList& ThemeNames();
};
