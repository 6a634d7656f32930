/*
 * Keeps at most one Qt translator installed: Apply removes the previous one before loading the new
 * locale's catalogue, and the destructor removes whatever is left.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The catalogue of the Qt module whose dialogs and buttons the program shows.
constexpr const char* kCatalogue = "qtbase";

} // namespace

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() { Remove(); }

void QtTranslations::Apply(const std::string& locale)
{
    // The same locale again, or empty while none applies, changes nothing.
    if (locale == applied_)
        return;
    Remove();
    if (locale.empty())
        return;
    auto translator = std::make_unique<QTranslator>();
    // After a failed load or install nothing stays installed and applied_ stays empty.
    if (!translator->load(QLocale(QString::fromStdString(locale)), kCatalogue, "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return;
    translator_ = std::move(translator);
    applied_ = locale;
}

void QtTranslations::Remove()
{
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    applied_.clear();
}
