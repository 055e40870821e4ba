#include "app/usertranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace korvex::app {

namespace {

// The build puts the suite's .qm files into the program, so the program and its texts never
// come from different builds.
const QString kSuiteTranslations = QStringLiteral(":/translations");

// Loads "<prefix>_<language>" (for "de_DE" also "<prefix>_de") from the folder into a
// translator owned by the application and installs it; false when there is no such file.
bool install(QCoreApplication &application, const QString &prefix, const QString &language,
             const QString &folder) {
    auto *translator = new QTranslator(&application);
    if (!translator->load(prefix + u'_' + language, folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

// The source texts are English: a user who ranks English above a language the suite has
// gets English, not the next language in the list.
bool isSourceLanguage(const QString &language) {
    const QLocale::Language spoken = QLocale(language).language();
    return spoken == QLocale::English || spoken == QLocale::C;
}

}  // namespace

void installUserTranslations(QCoreApplication &application) {
    for (QString language : QLocale::system().uiLanguages()) {
        if (isSourceLanguage(language)) {
            return;
        }
        language.replace(u'-', u'_');
        if (install(application, QStringLiteral("korvex"), language, kSuiteTranslations)) {
            install(application, QStringLiteral("qtbase"), language,
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            return;
        }
    }
}

}  // namespace korvex::app
