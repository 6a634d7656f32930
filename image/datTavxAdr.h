#pragma once

class cmcEeprom;

// The address record of the TAVX signalling system. This model has no such records:
// the cell procedure creates one on the current image for the length of a call, and
// nothing reads or writes through it.
class datTavxAdr {
public:
    explicit datTavxAdr(cmcEeprom& image);
    virtual ~datTavxAdr();

    // Brings the record up to date with the image; nothing to do in this model.
    virtual void Refresh();

    cmcEeprom& Image() const { return image_; }

private:
    cmcEeprom& image_;
};
