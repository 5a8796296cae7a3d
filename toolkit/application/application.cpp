/*
 * Collects Qt's messages between guardStartup() and initialize(), then prints them to stderr in
 * order; a fatal one in between ends the process with a single line. The window comes after:
 * createForm() hands it to setMainForm(), and run() shows it and enters the event loop.
 */
#include "application.h"

#include "fonts.h"
#include "toolkit/accessibility/accessibility.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Both become null when the window is deleted on closing, so callers never get a dangling pointer.
QPointer<QWidget> s_mainForm;
QPointer<QWidget> s_firstControl;

bool s_guarding = false;
const char *s_programName = "";
// Start-up's worker threads may have something to say too.
std::mutex s_heldMutex;
QStringList s_heldMessages;

} // namespace

void Application::startupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        std::lock_guard<std::mutex> lock(s_heldMutex);
        s_heldMessages << qFormatLogMessage(type, context, message);
        return;
    }
    // Qt gives up here when no windowing platform starts.
    std::fprintf(stderr, "%s: %s\n", s_programName, qPrintable(cannotStartReason(message)));
    // Skips destructors and exit handlers; messages held so far go unprinted.
    std::_Exit(EXIT_FAILURE);
}

void Application::guardStartup(const char *programPath)
{
    const char *slash = std::strrchr(programPath, '/');
    // Points into programPath, which must outlive the guard: "/usr/bin/tervalo" gives "tervalo".
    s_programName = slash ? slash + 1 : programPath;
    s_guarding = true;
    qInstallMessageHandler(startupMessage);
}

void Application::initialize()
{
    if (s_guarding) {
        s_guarding = false;
        qInstallMessageHandler(nullptr);
        std::lock_guard<std::mutex> lock(s_heldMutex);
        for (const QString &message : std::as_const(s_heldMessages))
            std::fprintf(stderr, "%s\n", qPrintable(message));
        s_heldMessages.clear();
    }
    Fonts::install();
    installToolkitAccessibility(saysHeadings());
}

void Application::setMainForm(QWidget *form)
{
    s_mainForm = form;
    // Read once here, so later focus moves don't change it.
    s_firstControl = form ? form->focusWidget() : nullptr;
}

QWidget *Application::firstControl()
{
    return s_firstControl;
}

QWidget *Application::mainForm()
{
    return s_mainForm;
}

int Application::run()
{
    if (!s_mainForm)
        return 0;
    // Closing deletes the form, so it must come from new, as in createForm().
    s_mainForm->setAttribute(Qt::WA_DeleteOnClose);
    showMainForm(s_mainForm);
    return QApplication::exec();
}
