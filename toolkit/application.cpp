#include "application.h"

#include "accessibility.h"
#ifdef Q_OS_WASM
#include "webpage.h"
#endif

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QPointer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>

#ifdef TERVALO_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

QPointer<QWidget> s_mainForm;
QPointer<QWidget> s_firstControl;

// Families the window asks for, and an installed design of the same lineage
// to use where they are missing.
struct Substitute
{
    const char *family;
    const char *substitute;
};

#if defined(Q_OS_WIN) || defined(Q_OS_WASM)
// Carried in the program's resources: Windows and browsers have no such
// design of their own.
const Substitute substitutes[] = {
    { "Century Gothic", "TeX Gyre Adventor" },
};
#else
// From the distribution's fonts (fonts-urw-base35 on Debian).
const Substitute substitutes[] = {
    { "Century Gothic", "URW Gothic" },
};
#endif

bool s_guarding = false;
const char *s_programName = "";
// Start-up's worker threads may have something to say too.
std::mutex s_heldMutex;
QStringList s_heldMessages;

void startupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        std::lock_guard<std::mutex> lock(s_heldMutex);
        s_heldMessages << qFormatLogMessage(type, context, message);
        return;
    }
    // Qt gives up here when no windowing platform starts, which in practice
    // means there is no display to open.
    const char *display = std::getenv("DISPLAY");
    if (display && *display)
        std::fprintf(stderr, "%s: cannot open the display \"%s\"; start it from a graphical session\n",
                     s_programName, display);
    else
        std::fprintf(stderr, "%s: no display to open (DISPLAY is not set); start it from a graphical session\n",
                     s_programName);
    std::_Exit(EXIT_FAILURE);
}

#ifdef TERVALO_FONTCONFIG
// This program's own view of the fonts: the system's configuration, less
// the Type 1 faces. fonts-urw-base35 installs URW Gothic both as Type 1 and
// as OpenType, and Qt 6.8 takes the Type 1 copy of the bold face, which
// draws light.
const char withoutTypeOne[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="fontformat"><string>Type 1</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>)";

// Makes that view fontconfig's current configuration; Qt uses the current one.
void configureFonts()
{
    FcConfig *config = FcInitLoadConfig();
    if (config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(withoutTypeOne), FcTrue)
        && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config);
    // Being current holds a reference of its own, which Qt drops at exit.
    if (config)
        FcConfigDestroy(config);
}

// Ready once configureFonts() has run on the warm-up worker.
std::shared_future<void> s_fontsConfigured;
#endif

} // namespace

void Application::guardStartup(const char *programPath)
{
    const char *slash = std::strrchr(programPath, '/');
    s_programName = slash ? slash + 1 : programPath;
    s_guarding = true;
    qInstallMessageHandler(startupMessage);
}

void Application::preferXWayland()
{
#ifdef TERVALO_X11
    // DISPLAY is set where the session runs XWayland; QT_QPA_PLATFORM (or
    // -platform, which Qt weighs above it) is the user's own choice.
    const bool wayland = qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && !qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
}

void Application::warmUpFonts()
{
#ifdef TERVALO_FONTCONFIG
    static std::promise<void> configured;
    s_fontsConfigured = configured.get_future().share();
    // Joined at exit by the future's destructor.
    static std::future<void> warming = std::async(std::launch::async, [] {
        configureFonts();
        configured.set_value();
        for (const char *face : { "Century Gothic:bold", "URW Gothic:bold", "sans-serif:bold" }) {
            FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(face));
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            if (FcPattern *match = FcFontMatch(nullptr, pattern, &result))
                FcPatternDestroy(match);
            FcPatternDestroy(pattern);
        }
    });
#endif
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

#if defined(Q_OS_WIN) || defined(Q_OS_WASM)
    // Private to this program: nothing is installed on the PC. Once, however
    // often the window is built.
    static const bool fontsAdded = [] {
        const QDir fonts(QStringLiteral(":/tervalo/fonts"));
        for (const QString &file : fonts.entryList(QDir::Files))
            QFontDatabase::addApplicationFont(fonts.filePath(file));
        return true;
    }();
    Q_UNUSED(fontsAdded);
#endif
#ifdef Q_OS_WASM
    // Qt's own default face in a browser is Bitstream Vera, regular only,
    // at 12 points; DejaVu Sans, which Qt also brings, has its bold among our
    // fonts, and 9 points is what Debian's desktop gives the texts that take
    // the default.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    // A page has no executable file; the program's name is what a desktop
    // shows for tervalo.exe, the notices' title.
    QCoreApplication::setApplicationName(QStringLiteral("tervalo"));
#endif
#ifdef TERVALO_FONTCONFIG
    // Qt reads the font configuration when the window is first built: by
    // then it must be this program's own.
    static const bool fontsConfigured = [] {
        if (s_fontsConfigured.valid())
            s_fontsConfigured.wait();
        else
            configureFonts();
        return true;
    }();
    Q_UNUSED(fontsConfigured);
#endif
    QAccessible::installFactory(toolkitAccessible);

    // Qt tries a family itself before its substitutes, so an installed
    // Century Gothic still wins; asking first would load every font up front.
    for (const Substitute &s : substitutes)
        QFont::insertSubstitution(QString::fromLatin1(s.family), QString::fromLatin1(s.substitute));
}

void Application::setMainForm(QWidget *form)
{
    s_mainForm = form;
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
    s_mainForm->setAttribute(Qt::WA_DeleteOnClose);
#ifdef Q_OS_WASM
    WebPage::showFitted(s_mainForm);
#else
    s_mainForm->show();
#endif
    return QApplication::exec();
}
