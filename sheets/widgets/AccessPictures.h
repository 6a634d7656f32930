#pragma once
#include <QPixmap>

// The pictures of the access icons by their painter-port id (AccessPicture): an eye
// struck through for hidden, a padlock for locked; red for the maker's flags, blue for
// the administrator's; the print forms in black on white. Drawn once, at twice the
// icon size so they stay sharp when stretched. A null pixmap for any other id.
QPixmap AccessPicturePixmap(int id);
