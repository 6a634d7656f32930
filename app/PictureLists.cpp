#include "app/PictureLists.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

// Where each picture comes from. Most are freedesktop names, so a desktop's own theme
// draws them in its style; the style's standard icon stands in where a theme lacks one.
// The few no theme has are drawn here, in a 16 x 16 unit box scaled to the list's size.
//
//  tree list (16 px)                       tool-bar list (24 px)
//  --------------------------------------  ----------------------------------------------
//   0 Rig       drawn transceiver           0 File_New     document-new
//   1 Folder01  folder                      1 File_Open    document-open
//   2 Note01    text-x-generic              2 File_Save    document-save
//   3 Note02    x-office-document           3-6 Com1-Com4  network-wired + digit badge
//   4-9 Bank0-5 drawn chip, digit 0 to 5    7 Clone_Read   network-wireless + down arrow
//  10 WarnW_RB  yellow "W" badge only       8 Clone_Write  network-wireless + up arrow
//  11 WarnE_RB  red "E" badge only          9 Clone_Info   dialog-information
//  12 ADJ Rig   transceiver + tools badge  10 Pcg_Pen      accessories-text-editor
//                                          11 Pcg_Fill     applications-graphics
//               (tools: preferences-system)12 Pcg_Slider   preferences-desktop
//                                          13 Flash_Write  application-x-firmware
//                                          14 ADJ Rig      as tree 12
//                                          15 AdjCheck     emblem-default
//                                          16-19 Page_Top/Previous/Next/Last
//                                                          go-first/-previous/-next/-last
//                                          20 Page_Zoom    zoom-in

namespace {

constexpr qreal kUnits = 16;

// Paints in the unit box.
using Draw = std::function<void(QPainter&)>;

// The freedesktop names the lists look up; the theme chosen for the run should have them.
const QStringList kThemeNames{
    QStringLiteral("folder"),
    QStringLiteral("text-x-generic"),
    QStringLiteral("x-office-document"),
    QStringLiteral("preferences-system"),
    QStringLiteral("document-new"),
    QStringLiteral("document-open"),
    QStringLiteral("document-save"),
    QStringLiteral("network-wired"),
    QStringLiteral("network-wireless"),
    QStringLiteral("dialog-information"),
    QStringLiteral("accessories-text-editor"),
    QStringLiteral("applications-graphics"),
    QStringLiteral("preferences-desktop"),
    QStringLiteral("application-x-firmware"),
    QStringLiteral("emblem-default"),
    QStringLiteral("go-first"),
    QStringLiteral("go-previous"),
    QStringLiteral("go-next"),
    QStringLiteral("go-last"),
    QStringLiteral("zoom-in"),
};

// A theme picture that finds its source when it is first drawn: the theme's icon, or the
// style's standard icon where the theme lacks the name. Making a style icon decodes the
// style's own pictures, so none is made for a picture that never shows (most of the
// tree's and the menus' until they open).
class ThemedEngine final : public QIconEngine {
public:
    ThemedEngine(QString name, QStyle::StandardPixmap fallback) : name_(std::move(name)), fallback_(fallback) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Source().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Source().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Source().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Source().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new ThemedEngine(*this); }
    QString key() const override { return QStringLiteral("r5520-themed"); }

private:
    const QIcon& Source()
    {
        if (!source_) {
            source_ = QIcon::hasThemeIcon(name_) ? QIcon::fromTheme(name_)
                                                 : QApplication::style()->standardIcon(fallback_);
        }
        return *source_;
    }

    QString name_;
    QStyle::StandardPixmap fallback_;
    std::optional<QIcon> source_;
};

QIcon Themed(const char* name, QStyle::StandardPixmap fallback)
{
    const QString themeName = QString::fromLatin1(name);
    Q_ASSERT(kThemeNames.contains(themeName));
    return QIcon(new ThemedEngine(themeName, fallback));
}

// How many of the program's names the current theme (with the themes it inherits) has.
qsizetype NamesInTheme()
{
    return std::count_if(kThemeNames.begin(), kThemeNames.end(), [](const QString& name) { return QIcon::hasThemeIcon(name); });
}

// Platforms without a theme of their own (offscreen) search only Qt's resources, not the
// system's folders: those come first where no searched folder is on disk.
void SearchTheSystemsFolders()
{
    QStringList paths = QIcon::themeSearchPaths();
    if (std::any_of(paths.begin(), paths.end(), [](const QString& folder) {
            return !folder.startsWith(QLatin1Char(':')) && QFileInfo(folder).isDir();
        }))
        return;
    QStringList candidates;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << data + QStringLiteral("/icons");
    candidates << QStringLiteral("/usr/share/icons");
    for (const QString& folder : std::as_const(candidates)) {
        if (!paths.contains(folder) && QFileInfo(folder).isDir())
            paths << folder;
    }
    QIcon::setThemeSearchPaths(paths);
}

// The themes in the searched folders, the one the program installs first.
QStringList InstalledThemes()
{
    QStringList themes;
    for (const QString& folder : QIcon::themeSearchPaths()) {
        const QDir dir(folder);
        for (const QString& theme : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!themes.contains(theme) && QFileInfo::exists(dir.filePath(theme + QStringLiteral("/index.theme"))))
                themes << theme;
        }
    }
    if (themes.removeOne(QStringLiteral("Adwaita")))
        themes.prepend(QStringLiteral("Adwaita"));
    return themes;
}

// Draws an icon into a rectangle of the unit box at the painter's device resolution.
void DrawIcon(QPainter& p, const QIcon& icon, const QRectF& units)
{
    const QRectF device = p.transform().mapRect(units);
    const qreal dpr = p.device()->devicePixelRatioF();
    const int side = qRound(device.width() * dpr);
    const QPixmap pixmap = icon.pixmap(QSize(side, side), 1.0);
    p.drawPixmap(units, pixmap, QRectF(pixmap.rect()));
}

// A drawn picture, drawn when a size is first asked for and kept for that size and
// mode: a screen needs one or two of the sizes a picture could be drawn at, and a list
// built at start-up need not draw any before the window shows.
class DrawnEngine final : public QIconEngine {
public:
    explicit DrawnEngine(Draw draw) : draw_(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device()->devicePixelRatioF();
        painter->drawPixmap(rect, pixmap(rect.size() * dpr, mode, state));
    }

    // `size` is in device pixels: QIcon scales the logical size by the screen's ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        if (const auto found = drawn_.constFind(key); found != drawn_.constEnd())
            return *found;
        QPixmap picture = DrawAt(side);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        Q_UNUSED(state);
        drawn_.insert(key, picture);
        return picture;
    }

    QIconEngine* clone() const override { return new DrawnEngine(*this); }
    QString key() const override { return QStringLiteral("r5520-drawn"); }

private:
    QPixmap DrawAt(int side) const
    {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(side / kUnits, side / kUnits);
        draw_(p);
        return pixmap;
    }

    Draw draw_;
    QHash<quint64, QPixmap> drawn_;
};

// The size names the list the picture is for; the picture is drawn at whatever size a
// view asks for.
QIcon Painted(int /*size*/, Draw draw) { return QIcon(new DrawnEngine(std::move(draw))); }

// A theme icon with a drawn mark over it.
QIcon Marked(int size, const QIcon& base, const Draw& mark)
{
    return Painted(size, [base, mark](QPainter& p) {
        DrawIcon(p, base, QRectF(0, 0, kUnits, kUnits));
        mark(p);
    });
}

// The right-bottom corner a mark takes; the overlays must leave the rest transparent.
const QRectF kCorner(6.5, 6.5, 9, 9);

void DrawLabel(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, qreal height)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(qRound(height));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

Draw Badge(QString text, QColor fill, QColor ink)
{
    return [=](QPainter& p) {
        p.setPen(QPen(fill.darker(170), 0.8));
        p.setBrush(fill);
        p.drawRoundedRect(kCorner, 2, 2);
        DrawLabel(p, kCorner.adjusted(0, 0.5, 0, 0), text, ink, 7);
    };
}

Draw Arrow(bool down, QColor fill)
{
    return [=](QPainter& p) {
        // Pointing up, then flipped about the corner's centre for a down arrow.
        const qreal l = kCorner.left(), t = kCorner.top(), w = kCorner.width();
        QPainterPath path;
        path.moveTo(l + w / 2, t);
        path.lineTo(l + w, t + w / 2);
        path.lineTo(l + w * 0.68, t + w / 2);
        path.lineTo(l + w * 0.68, t + w);
        path.lineTo(l + w * 0.32, t + w);
        path.lineTo(l + w * 0.32, t + w / 2);
        path.lineTo(l, t + w / 2);
        path.closeSubpath();
        p.save();
        if (down) {
            p.translate(kCorner.center());
            p.scale(1, -1);
            p.translate(-kCorner.center());
        }
        p.setPen(QPen(fill.darker(200), 0.8));
        p.setBrush(fill);
        p.drawPath(path);
        p.restore();
    };
}

// The transceiver: a case with a display, buttons, a tuning knob and an antenna.
void DrawRig(QPainter& p)
{
    const QColor outline(0x2e, 0x34, 0x36);
    p.setPen(QPen(outline, 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 1.5), QPointF(12.5, 6));
    p.setBrush(outline);
    p.drawEllipse(QPointF(12.5, 1.5), 0.9, 0.9);

    QLinearGradient body(0, 6, 0, 14.5);
    body.setColorAt(0, QColor(0x88, 0x8a, 0x85));
    body.setColorAt(1, QColor(0x45, 0x4a, 0x4d));
    p.setPen(QPen(outline, 0.8));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(0.5, 6, 15, 8.5), 1.5, 1.5);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1c, 0x3b, 0x2a));
    p.drawRect(QRectF(2, 7.4, 7.2, 3.2));
    p.setBrush(QColor(0x8a, 0xe2, 0x34));
    p.drawRect(QRectF(2.8, 8.4, 5.6, 1.2));
    p.setBrush(QColor(0xd3, 0xd7, 0xcf));
    for (const qreal x : {2.0, 4.7, 7.4})
        p.drawRect(QRectF(x, 11.7, 1.8, 1.3));

    p.setPen(QPen(outline, 0.8));
    p.setBrush(QColor(0xd3, 0xd7, 0xcf));
    p.drawEllipse(QPointF(12.3, 10.3), 2.3, 2.3);
    p.drawLine(QPointF(12.3, 10.3), QPointF(12.3, 8.3));
}

// A memory chip with the bank's digit.
Draw Chip(int digit)
{
    return [digit](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x88, 0x8a, 0x85));
        for (const qreal x : {3.5, 6.5, 9.5, 12.5}) {
            p.drawRect(QRectF(x - 0.6, 1, 1.2, 2.5));
            p.drawRect(QRectF(x - 0.6, 12.5, 1.2, 2.5));
        }
        p.setPen(QPen(QColor(0x20, 0x4a, 0x87), 0.8));
        p.setBrush(QColor(0x34, 0x65, 0xa4));
        p.drawRoundedRect(QRectF(1.5, 3, 13, 10), 1.5, 1.5);
        DrawLabel(p, QRectF(1.5, 3.5, 13, 10), QString::number(digit), Qt::white, 9);
    };
}

QIcon AdjustmentRig(int size)
{
    const QIcon tools = Themed("preferences-system", QStyle::SP_FileDialogDetailedView);
    return Painted(size, [tools](QPainter& p) {
        DrawRig(p);
        DrawIcon(p, tools, kCorner);
    });
}

} // namespace

// Without a desktop session Qt names "hicolor", which holds none of the names; a
// desktop's theme that has them all is left alone. Otherwise the installed theme that has
// the most of them wins, the current one on a tie, so the style stands in only where no
// theme has the picture.
void PictureLists::UseIconTheme()
{
    SearchTheSystemsFolders();
    const QString current = QIcon::themeName();
    qsizetype bestCount = NamesInTheme();
    if (bestCount == kThemeNames.size())
        return;
    QString best = current;
    for (const QString& theme : InstalledThemes()) {
        if (theme == current)
            continue;
        QIcon::setThemeName(theme);
        const qsizetype count = NamesInTheme();
        if (count > bestCount) {
            best = theme;
            bestCount = count;
            if (count == kThemeNames.size())
                break;
        }
    }
    if (QIcon::themeName() != best)
        QIcon::setThemeName(best);
}

const QStringList& PictureLists::ThemeNames() { return kThemeNames; }

QList<QIcon> PictureLists::Tree()
{
    UseIconTheme();
    constexpr int s = kTreeIconSize;
    QList<QIcon> icons{
        Painted(s, DrawRig),
        Themed("folder", QStyle::SP_DirIcon),
        Themed("text-x-generic", QStyle::SP_FileIcon),
        Themed("x-office-document", QStyle::SP_FileDialogContentsView),
    };
    for (int bank = 0; bank <= 5; ++bank)
        icons.push_back(Painted(s, Chip(bank)));
    icons.push_back(Painted(s, Badge(QStringLiteral("W"), QColor(0xf5, 0xc2, 0x11), Qt::black)));
    icons.push_back(Painted(s, Badge(QStringLiteral("E"), QColor(0xe0, 0x1b, 0x24), Qt::white)));
    icons.push_back(AdjustmentRig(s));
    Q_ASSERT(icons.size() == qsizetype(TreePicture::Count));
    return icons;
}

QList<QIcon> PictureLists::ToolBar()
{
    UseIconTheme();
    constexpr int s = kToolIconSize;
    QList<QIcon> icons{
        Themed("document-new", QStyle::SP_FileIcon),
        Themed("document-open", QStyle::SP_DialogOpenButton),
        Themed("document-save", QStyle::SP_DialogSaveButton),
    };
    const QIcon port = Themed("network-wired", QStyle::SP_DriveNetIcon);
    for (int com = 1; com <= 4; ++com)
        icons.push_back(Marked(s, port, Badge(QString::number(com), QColor(0x34, 0x65, 0xa4), Qt::white)));
    const QIcon radio = Themed("network-wireless", QStyle::SP_DriveNetIcon);
    icons.push_back(Marked(s, radio, Arrow(true, QColor(0x4e, 0x9a, 0x06))));
    icons.push_back(Marked(s, radio, Arrow(false, QColor(0xf5, 0x79, 0x00))));
    icons.push_back(Themed("dialog-information", QStyle::SP_MessageBoxInformation));
    icons.push_back(Themed("accessories-text-editor", QStyle::SP_FileDialogDetailedView));
    icons.push_back(Themed("applications-graphics", QStyle::SP_DesktopIcon));
    icons.push_back(Themed("preferences-desktop", QStyle::SP_FileDialogListView));
    icons.push_back(Themed("application-x-firmware", QStyle::SP_DriveFDIcon));
    icons.push_back(AdjustmentRig(s));
    icons.push_back(Themed("emblem-default", QStyle::SP_DialogApplyButton));
    icons.push_back(Themed("go-first", QStyle::SP_MediaSkipBackward));
    icons.push_back(Themed("go-previous", QStyle::SP_ArrowLeft));
    icons.push_back(Themed("go-next", QStyle::SP_ArrowRight));
    icons.push_back(Themed("go-last", QStyle::SP_MediaSkipForward));
    icons.push_back(Themed("zoom-in", QStyle::SP_FileDialogContentsView));
    Q_ASSERT(icons.size() == qsizetype(ToolPicture::Count));
    return icons;
}
