// Program-wide set-up, shared by the program and the dialog tests, and the coefficient data
// the program computes with.
#pragma once

#include <QString>

#include "model/coefficients.h"

class QApplication;
class QCoreApplication;

namespace vovazed::ui {

class Prompter;

// Name of the coefficient file in the application's data directories.
inline constexpr const char* kCoefficientFileName = "koeficienty.csv";

// Application name (which also names the data directories), the Fusion style the fixed
// layouts are drawn for, and Qt's own Slovak translation for the standard buttons.
void PrepareApplication(QApplication& app);

// Installs Qt's own Slovak translation; false when it is not found.
bool InstallQtTranslation(QCoreApplication& app);

struct Coefficients {
    CoefficientTable table;
    QString installFile;  // where the user installs the coefficient file
};

// The built-in table, replaced by the first coefficient file found in the application's
// data directories. An error in that file is shown once and the built-in table is used.
Coefficients LoadInstalledCoefficients(Prompter& prompts);

// The warning for a species whose coefficients are missing.
QString CoefficientsMissingText(const QString& speciesName, const QString& installFile);

}  // namespace vovazed::ui
