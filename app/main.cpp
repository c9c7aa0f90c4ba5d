// Vovazed ider: the selection dialog is the main window; closing it ends the program.
#include <QApplication>
#include <QIcon>

#include "ui/application.h"
#include "ui/prompts.h"
#include "ui/selection_dialog.h"
#include "ui/settings.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vovazed::ui::PrepareApplication(app);
    vovazed::ui::UseUserSettings();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vovazed-ider.png")));

    vovazed::ui::DesktopPrompter prompts;
    const vovazed::ui::Coefficients coefficients = vovazed::ui::LoadInstalledCoefficients(prompts);
    vovazed::ui::TDualListRTDlg mainWindow(prompts, coefficients);
    mainWindow.show();
    return QApplication::exec();
}
