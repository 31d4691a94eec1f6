// kestrova: the desktop program. Start-up order matters: the prompts and the log pane exist before
// the document, whose construction opens the log; the installation is checked, and a file named on
// the command line opened, once the window shows, so that their messages have a window to stand
// on.
#include <QApplication>

#include "core/core.h"
#include "document/document.h"
#include "flow/flow.h"
#include "gui/application_style.h"
#include "gui/gui_console.h"
#include "gui/log_pane.h"
#include "gui/main_window.h"
#include "gui/qt_prompts.h"
#include "serial/serial.h"

namespace {

constexpr int kExitInstallationMissing = 1;

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setApplicationName(QStringLiteral("Kestrova2"));
    kestrova::InstallApplicationStyle();

    kestrova::QtPrompts prompts;
    kestrova::SetPrompts(&prompts);
    kestrova::QtCommandConsole console;  // outlives the window: a tool may still report to it
    kestrova::SetCommandConsole(&console);
    auto* logPane = new kestrova::LogPane;
    kestrova::Log.SetSink(logPane);

    int exitCode = 0;
    {
        kestrova::CKestrova2Doc document;
        kestrova::SerialLink link;  // the serial settings start at their defaults
        kestrova::MainWindow window(document, link, logPane);
        window.AttachConsole(console);
        window.show();
        QApplication::processEvents();
        if (!kestrova::CheckInstallation()) {
            exitCode = kExitInstallationMissing;
        } else {
            // A file named on the command line that does not open leaves the window, with the
            // message, for the user to open another.
            const QStringList arguments = QApplication::arguments();
            if (arguments.size() > 1) {
                window.OpenDocumentFile(arguments.at(1));
            }
            exitCode = QApplication::exec();
        }
        // The pane goes with the window; nothing may write to it after.
        kestrova::Log.Reset();
    }
    kestrova::SetPrompts(nullptr);
    return exitCode;
}
