// What tervalo.exe tells Windows about itself. The application manifest:
// well-formed, and declaring exactly what the program asks of Windows; on
// Windows read back from the built program's resources, as Windows itself
// reads it, elsewhere from the file that goes into them. The version
// information, as Explorer shows it: read back on Windows only.

#include <QFile>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Returns the manifest's raw bytes, or an empty array when the program or file cannot be opened or
// the resource is not found; the test checks for that before parsing.
QByteArray manifest()
{
#ifdef Q_OS_WIN
    // The empty wide literal in front makes the narrow path macro a wide string. Loaded as data,
    // the program is only mapped: none of its code runs and its imports are not resolved.
    HMODULE exe = LoadLibraryExW(L"" TERVALO_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!exe)
        return {};
    QByteArray xml;
    // Resource 1 of type RT_MANIFEST is the one Windows reads for a program.
    if (HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        // The QByteArray copies the bytes. That has to happen before FreeLibrary, which unmaps the
        // memory LockResource points into.
        if (HGLOBAL loaded = LoadResource(exe, found))
            xml = QByteArray(static_cast<const char *>(LockResource(loaded)), int(SizeofResource(exe, found)));
    }
    FreeLibrary(exe);
    return xml;
#else
    QFile file(QStringLiteral(TERVALO_MANIFEST));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
#endif
}

} // namespace

// The manifest test parses one XML source and compares what it declares as a whole. The version
// test runs once per string, and the row's tag is itself the name looked up in the resources.
class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void manifest();
    void versionInformation_data();
    void versionInformation();
};

void ResourcesTest::manifest()
{
    // The leading colons are needed: inside this class a plain manifest() would name the test slot
    // itself.
    const QByteArray source = ::manifest();
    QVERIFY(!source.isEmpty());
    QXmlStreamReader xml(source);

    // Values are collected in lists, not flags, so that a setting given twice fails as surely as
    // one left out.
    QStringList executionLevels;
    QStringList commonControls;
    QStringList dpiAware;
    QStringList longPathAware;
    QSet<QString> systems;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto name = xml.name();
        if (name == QLatin1String("requestedExecutionLevel")) {
            executionLevels << a.value(QLatin1String("level")).toString() + QLatin1Char('/')
                            + a.value(QLatin1String("uiAccess")).toString();
        } else if (name == QLatin1String("assemblyIdentity")
                   && a.value(QLatin1String("name")) == QLatin1String("Microsoft.Windows.Common-Controls")) {
            // A manifest can hold several assemblyIdentity elements, the program's own among them,
            // so only the one with this name counts.
            commonControls << a.value(QLatin1String("version")).toString();
            QCOMPARE(a.value(QLatin1String("publicKeyToken")), QLatin1String("6595b64144ccf1df"));
        } else if (name == QLatin1String("dpiAware")) {
            // name() gives the local name without its namespace, so the namespace needs its own
            // check: Windows ignores a setting declared in the wrong one.
            QCOMPARE(xml.namespaceUri(), QLatin1String("http://schemas.microsoft.com/SMI/2005/WindowsSettings"));
            dpiAware << xml.readElementText();
        } else if (name == QLatin1String("longPathAware")) {
            QCOMPARE(xml.namespaceUri(), QLatin1String("http://schemas.microsoft.com/SMI/2016/WindowsSettings"));
            longPathAware << xml.readElementText();
        } else if (name == QLatin1String("supportedOS")) {
            systems << a.value(QLatin1String("Id")).toString();
        }
    }
    // The loop also ends at a syntax error, because atEnd() is then true; only this check tells a
    // broken manifest from a finished one.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    QCOMPARE(executionLevels, QStringList{ QStringLiteral("asInvoker/false") });
    QCOMPARE(commonControls, QStringList{ QStringLiteral("6.0.0.0") });
    QCOMPARE(dpiAware, QStringList{ QStringLiteral("true") }); // system-wide, not per monitor
    QCOMPARE(longPathAware, QStringList{ QStringLiteral("false") });
    const QSet<QString> vistaTo10 = {
        QStringLiteral("{e2011457-1546-43c5-a5fe-008deee3d3f0}"), // Vista
        QStringLiteral("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"), // 7
        QStringLiteral("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"), // 8
        QStringLiteral("{1f676c76-80e1-4239-95bb-83d0f6d0da78}"), // 8.1
        QStringLiteral("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"), // 10
    };
    // Compared as sets, so the order in the manifest does not matter, but a missing or additional
    // system fails.
    QCOMPARE(systems, vistaTo10);
}

void ResourcesTest::versionInformation_data()
{
    QTest::addColumn<QString>("expected");
    const QString version = QStringLiteral(TERVALO_VERSION);
    QTest::newRow("FileDescription") << QStringLiteral("Tervalo");
    QTest::newRow("ProductName") << QStringLiteral("Tervalo");
    QTest::newRow("CompanyName") << QStringLiteral("Tervalo developers");
    QTest::newRow("LegalCopyright") << QStringLiteral("Copyright (C) 2026 Tervalo developers. GPL-3.0-or-later");
    QTest::newRow("FileVersion") << version;
    QTest::newRow("ProductVersion") << version;
    QTest::newRow("OriginalFilename") << QStringLiteral("tervalo.exe");
}

void ResourcesTest::versionInformation()
{
#ifdef Q_OS_WIN
    QFETCH(QString, expected);
    const wchar_t *exe = L"" TERVALO_EXE;
    // The size is 0 when the program has no version information or cannot be read, which leaves
    // the array empty. The pointers obtained below lead into this buffer, so it must outlive them.
    QByteArray info(int(GetFileVersionInfoSizeW(exe, nullptr)), '\0');
    QVERIFY(!info.isEmpty());
    QVERIFY(GetFileVersionInfoW(exe, 0, DWORD(info.size()), info.data()));

    // The strings are kept in the block of the first translation listed.
    struct Translation
    {
        WORD language;
        WORD codePage;
    } *translation = nullptr;
    UINT length = 0;
    QVERIFY(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translation),
                           &length));
    // For this block the length is in bytes; at least one language and code page pair must be
    // present before it is read.
    QVERIFY(length >= sizeof(Translation));
    QCOMPARE(translation->codePage, WORD(1200)); // Unicode
    // Both numbers are written as four hex digits padded with zeros. Code page 1200 is 04b0, so a
    // language of 0x0409 would give \StringFileInfo\040904b0\FileVersion.
    const QString path = QStringLiteral("\\StringFileInfo\\%1%2\\%3")
                                 .arg(translation->language, 4, 16, QLatin1Char('0'))
                                 .arg(translation->codePage, 4, 16, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(QTest::currentDataTag()));
    wchar_t *value = nullptr;
    QVERIFY2(VerQueryValueW(info.data(), reinterpret_cast<const wchar_t *>(path.utf16()),
                            reinterpret_cast<void **>(&value), &length),
             qPrintable(path));
    QCOMPARE(QString::fromWCharArray(value), expected);

    // The numbers Windows compares when it replaces a file: the same version.
    VS_FIXEDFILEINFO *fixed = nullptr;
    QVERIFY(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    // Each 32-bit field packs two numbers. 0x00010002 and 0x00030000 would give 1.2.3; the fourth
    // number, the low word of the second field, is left out.
    const QString number = QStringLiteral("%1.%2.%3")
                                   .arg(HIWORD(fixed->dwFileVersionMS))
                                   .arg(LOWORD(fixed->dwFileVersionMS))
                                   .arg(HIWORD(fixed->dwFileVersionLS));
    QCOMPARE(number, QStringLiteral(TERVALO_VERSION));
    // Comparing the whole fields covers the fourth number too.
    QCOMPARE(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    QCOMPARE(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
#else
    // Each row is reported as skipped, so a run elsewhere does not look as if the strings had been
    // checked.
    QSKIP("read back from tervalo.exe on Windows");
#endif
}

// No application object is created: these tests open no window and need no event loop.
QTEST_APPLESS_MAIN(ResourcesTest)
#include "tst_winresources.moc"
