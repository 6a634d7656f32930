/*
 * Holds only the image reference; Refresh does nothing.
 */
#include "image/datTavxAdr.h"

datTavxAdr::datTavxAdr(cmcEeprom& image) : image_(image) {}

datTavxAdr::~datTavxAdr() = default;

void datTavxAdr::Refresh() {}
