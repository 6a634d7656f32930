#pragma once

class cmcEeprom;

// What the image check finds: an image of this model, or one to refuse.
enum class ImageCheck { Passed, Failed };

// The model's say over the document: which images are its own, and what it does to an
// image that becomes the document or leaves for a file.
class DocumentModelSteps {
public:
    virtual ~DocumentModelSteps() = default;

    // Fails an image that is not of this model (model code, map revision, and the maker
    // text when asked).
    virtual ImageCheck CheckImageModel(const cmcEeprom& image, bool checkMaker) const = 0;
    // Whether the image is of a later revision than this program knows.
    virtual bool IsImageNewer(const cmcEeprom& image) const = 0;
    // The image has just become the document.
    virtual void AfterLoad(cmcEeprom& image) = 0;
    // A copy of the document is prepared for a file (mode 1) or the radio.
    virtual void PrepareSettings(cmcEeprom& image, int mode) = 0;
    virtual void NotifyImageLoaded(cmcEeprom& image) = 0;
};
