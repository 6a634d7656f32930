#pragma once
#include <memory>
#include <string>

class QTranslator;

// Qt's own texts in the program's language: the standard buttons of the message boxes,
// the file and print dialogs. They come from the translations the system's Qt ships;
// the chosen language's main table names its locale. Installed while this lives.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Qt's texts for `locale` ("de") from now on; Qt's own English for a locale it has no
    // translation of (English among them). The dialogs made after this speak it.
    void Apply(const std::string& locale);
    // The locale whose translation is in use; empty while Qt speaks its own English.
    const std::string& Applied() const { return applied_; }

private:
    void Remove();

    std::unique_ptr<QTranslator> translator_;
    std::string applied_;
};
