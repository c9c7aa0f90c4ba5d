#include "ui/application.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTranslator>

#include "model/coefficient_file.h"
#include "ui/prompts.h"

namespace vovazed::ui {

void PrepareApplication(QApplication& app) {
    // Not setApplicationDisplayName: that would be appended to every window caption.
    QCoreApplication::setApplicationName(QStringLiteral("vovazed-ider"));
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    InstallQtTranslation(app);
}

bool InstallQtTranslation(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_sk"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

Coefficients LoadInstalledCoefficients(Prompter& prompts) {
    const QString name = QString::fromUtf8(kCoefficientFileName);
    Coefficients result{
        CoefficientTable::BuiltIn(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name)};
    const QString found = QStandardPaths::locate(QStandardPaths::AppDataLocation, name);
    if (found.isEmpty()) return result;
    try {
        result.table = LoadCoefficientFile(QFile::encodeName(found).toStdString());
    } catch (const std::exception& e) {
        prompts.ShowError(nullptr, QStringLiteral("Súbor koeficientov sa nepoužije, platia "
                                                  "vstavané koeficienty: ") +
                                       QString::fromUtf8(e.what()));
    }
    return result;
}

QString CoefficientsMissingText(const QString& speciesName, const QString& installFile) {
    return QStringLiteral(
               "Koeficienty dreviny %1 nie sú nainštalované.\n"
               "Uložte ich do súboru %2 a program spustite znova.")
        .arg(speciesName, QDir::toNativeSeparators(installFile));
}

}  // namespace vovazed::ui
