/*
 * Sets up the application object and picks the coefficient table the program computes with. The
 * application name is set first, because the data directories that LoadInstalledCoefficients
 * searches are derived from it, so PrepareApplication has to run before that call. Failures here
 * do not stop the start: a missing translation gives false, and an unusable coefficient file
 * leaves the built-in table in place.
 */
#include "ui/application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTranslator>

#include "model/coefficient_file.h"
#include "ui/coefficient_install.h"
#include "ui/prompts.h"

namespace vovazed::ui {

void PrepareApplication(QApplication& app) {
    // Not setApplicationDisplayName: that would be appended to every window caption.
    QCoreApplication::setApplicationName(QStringLiteral("vovazed-ider"));
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    InstallQtTranslation(app);
}

namespace {

// Qt 6 asks for the standard button texts under the context QPlatformTheme; Debian's Slovak
// catalogue still holds them under QDialogButtonBox, the context of Qt 4 and 5.
class StandardButtonTranslator : public QTranslator {
  public:
    // Keeps a reference, not a copy, so the catalogue has to stay alive while this translator is
    // installed.
    StandardButtonTranslator(const QTranslator& catalogue, QObject* parent)
        : QTranslator(parent), catalogue_(catalogue) {}
    // Nothing is loaded into this object, so the base class would report it as empty although
    // translate does answer.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        // A null string means no translation, and Qt goes on to the next installed translator.
        if (qstrcmp(context, "QPlatformTheme") != 0) return {};
        return catalogue_.translate("QDialogButtonBox", source, disambiguation, n);
    }

  private:
    const QTranslator& catalogue_;
};

}  // namespace

bool InstallQtTranslation(QCoreApplication& app) {
    auto* catalogue = new QTranslator(&app);
    if (!catalogue->load(QStringLiteral("qtbase_sk"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete catalogue;
        return false;
    }
    QCoreApplication::installTranslator(catalogue);
    // Installed last, so asked first; it answers only what the catalogue leaves open.
    if (catalogue->translate("QPlatformTheme", "&No").isEmpty())
        QCoreApplication::installTranslator(new StandardButtonTranslator(*catalogue, &app));
    return true;
}

Coefficients LoadInstalledCoefficients(Prompter& prompts) {
    const QString name = QString::fromUtf8(kCoefficientFileName);
    // Complete from the start, so an early return or a failed load hands back the built-in table.
    Coefficients result{
        CoefficientTable::BuiltIn(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name)};
    const QString found = QStandardPaths::locate(QStandardPaths::AppDataLocation, name);
    if (found.isEmpty()) return result;
    const QString notUsed =
        QStringLiteral("Súbor koeficientov sa nepoužije, platia vstavané koeficienty.");
    try {
        // The assignment happens after a successful load, so a throwing one leaves result.table as
        // it was.
        result.table = LoadCoefficientFile(QFile::encodeName(found).toStdString());
    } catch (const CoefficientFileError& e) {
        prompts.ShowError(nullptr, CoefficientErrorText(notUsed, e));
    } catch (const std::exception&) {
        prompts.ShowError(nullptr, notUsed + QStringLiteral("\nSúbor: ") +
                                       QDir::toNativeSeparators(found) +
                                       QStringLiteral("\nSúbor sa nedá prečítať."));
    }
    return result;
}

QString CoefficientsMissingText(const QString& speciesName, const QString& installFile) {
    return QStringLiteral(
               "Koeficienty dreviny %1 nie sú nainštalované.\n"
               "Nainštalujte ich zo súboru CSV; uložia sa do súboru %2.")
        .arg(speciesName, QDir::toNativeSeparators(installFile));
}

}  // namespace vovazed::ui
