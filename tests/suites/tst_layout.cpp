// The window as it is laid out and painted: places, sizes, fonts, colours,
// the house picture under the marks. Runs at any screen scale: what is
// checked in pixels of the grabbed window scales with it.

#include "formdriver.h"
#include "wateruses.h"

#include "toolkit/widgets/picturebox.h"
#include "toolkit/widgets/pictures.h"
#include "window/unit1.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

const QColor skyBlue(0xA6, 0xCA, 0xF0);

// What the marks are drawn in where Century Gothic is missing: the design
// of the same lineage that the program finds on each platform.
#ifdef Q_OS_WIN
const QLatin1String substitute("TeX Gyre Adventor");
#else
const QLatin1String substitute("URW Gothic");
#endif

// Every control in the order it is created, which is also the order it is
// stacked in: later ones lie on top.
const char *const creationOrder[] = {
    "Image1",       "lblDucha",     "lblInodoro", "lblLavamanos",   "lblBacha", "lblPreparacion",
    "lblLimpieza",  "lblLavarropa", "lblAuto",    "lblTotaldeAgua", "lblTotal", "Label1",
    "btnReiniciar", "Label8",       "Label2",     "Label4",         "Image2",
};

// Each control's place and size as designed, at 96 dpi. Labels fit their
// text, so their sizes are those of the font in use. Where a label's place
// on the house matters (the marks: each must lie over its room) or it must
// line up with the total (its heading), its width stays within the slack
// of the design's, made in Century Gothic: URW Gothic and TeX Gyre Adventor
// come within a pixel for capitals. -1: any width the text takes, as in the
// guidance texts, whose lower case runs wider or narrower in each
// substitute and Qt version.
struct Designed
{
    const char *name;
    QRect geometry;
    int widthSlack;
};
const Designed design[] = {
    { "Image1", QRect(488, 80, 608, 352), 0 },     { "lblDucha", QRect(888, 216, 13, 23), 1 },
    { "lblInodoro", QRect(941, 315, 5, 23), 1 },   { "lblLavamanos", QRect(1008, 224, 11, 28), 1 },
    { "lblBacha", QRect(592, 288, 40, 23), 1 },    { "lblPreparacion", QRect(632, 312, 11, 23), 1 },
    { "lblLimpieza", QRect(680, 192, 21, 23), 1 }, { "lblLavarropa", QRect(808, 320, 22, 23), 1 },
    { "lblAuto", QRect(976, 312, 14, 23), 1 },     { "lblTotaldeAgua", QRect(8, 344, 277, 18), 3 },
    { "lblTotal", QRect(120, 376, 24, 23), 1 },    { "btnReiniciar", QRect(8, 453, 110, 33), 0 },
    { "Label1", QRect(3, 8, 652, 57), -1 },        { "Label8", QRect(3, 72, 157, 19), -1 },
    { "Label4", QRect(3, 104, 284, 200), -1 },     { "Label2", QRect(128, 453, 272, 34), -1 },
    { "Image2", QRect(488, 456, 458, 342), 0 },
};

QRect designed(const char *name)
{
    for (const Designed &c : design) {
        if (qstrcmp(c.name, name) == 0)
            return c.geometry;
    }
    return {};
}

// A mark's place over the drawn house: from the picture's top-left corner.
QPoint offsetOnHouse(const Use &use)
{
    return designed(use.control).topLeft() - designed("Image1").topLeft();
}

bool isMark(const QWidget *w)
{
    return findUse(w->objectName()) != nullptr;
}

bool closeTo(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
            && qAbs(a.blue() - b.blue()) <= tolerance;
}

QImage houseImage()
{
    QImage image(QStringLiteral(":/assets/house.jpg"));
    return image.convertToFormat(QImage::Format_RGB32);
}

// Compares the flat parts of a picture with where the window shows them:
// drawn from the top-left of the box, scaled by the given factor and cut at
// the box. Returns how many pixels were compared; fails on the first that differs.
int comparePicture(const QImage &shot, const QImage &picture, const QRect &boxOnScreen, qreal scale,
                   const std::function<bool(QPoint)> &visible)
{
    int compared = 0;
    for (int py = 3; py < picture.height() - 3; py += 9) {
        for (int px = 3; px < picture.width() - 3; px += 9) {
            const QColor here(picture.pixel(px, py));
            bool flat = true;
            for (int dy = -3; dy <= 3 && flat; ++dy) {
                for (int dx = -3; dx <= 3 && flat; ++dx)
                    flat = closeTo(QColor(picture.pixel(px + dx, py + dy)), here, 6);
            }
            const QPoint onScreen = boxOnScreen.topLeft() + QPointF((px + 0.5) * scale, (py + 0.5) * scale).toPoint();
            if (!flat || !boxOnScreen.contains(onScreen) || !visible(onScreen))
                continue;
            if (!closeTo(QColor(shot.pixel(onScreen)), here, 10)) {
                qWarning("picture pixel %d,%d differs on screen", px, py);
                return -1;
            }
            ++compared;
        }
    }
    return compared;
}

#ifdef Q_OS_LINUX
// The font files this process has opened: FreeType maps the file of each
// face it reads.
QStringList mappedFontFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList files;
    if (maps.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const qsizetype path = line.indexOf('/');
            const QString file = QString::fromLocal8Bit(line.mid(path));
            if (path >= 0 && line.contains("/fonts/") && !files.contains(file))
                files << file;
        }
    }
    return files;
}

// How many pixels the text darkens, drawn black on white in the font.
int ink(const QFont &font, const QString &text)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 4, metrics.height() + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(2, 2 + metrics.ascent(), text);
    painter.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}
#endif

} // namespace

class LayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void windowFrame();
    void controls_data();
    void controls();
    void fonts_data();
    void fonts();
    void desktopFontLabels();
    void designFontIsDrawnBold();
    void texts_data();
    void texts();
    void legendNamesEveryMark();
    void nameLinePaintsItsOwnBox();
    void nothingOverlaps();
    void whatTakesTheKeyboard();
    void embeddedHousePicture();
    void housePictureFitsItsBox();
    void marksLieOverTheirRooms();
    void damagedPictureComesBackEmpty();
    void embeddedGlobePicture();
    void globeIsCutOffByItsBox();
};

void LayoutTest::windowFrame()
{
    FormDriver d;
    QWidget *form = d.form();
    QCOMPARE(form->windowTitle(), QStringLiteral("Tervalo Quiroval"));
    QCOMPARE(form->size(), QSize(1108, 829));
    // The place on the screen is in screen pixels at every scale.
    const qreal ratio = form->devicePixelRatioF();
    QPointF place = QPointF(form->pos()) * ratio;
    qreal slack = 1; // Qt's own idea of the frame, rounded through layout pixels
#ifdef Q_OS_WIN
    // Windows itself says where the outer frame is, exactly.
    RECT frame;
    if (QGuiApplication::platformName() == QLatin1String("windows")
        && GetWindowRect(reinterpret_cast<HWND>(form->winId()), &frame)) {
        place = QPointF(frame.left, frame.top);
        slack = 0;
    }
#endif
    QVERIFY2(qAbs(place.x() - 325) <= slack && qAbs(place.y() - 81) <= slack,
             qPrintable(QStringLiteral("at %1,%2").arg(place.x()).arg(place.y())));
    QVERIFY(form->windowFlags() & Qt::WindowMinMaxButtonsHint);

    const QImage shot = grabbed(form);
    QCOMPARE(shot.size(), (QSizeF(1108, 829) * ratio).toSize());
    QCOMPARE(QColor(shot.pixel(4, 4)), skyBlue);
    QCOMPARE(QColor(shot.pixel(shot.width() - 2, shot.height() - 2)), skyBlue);

    // Nothing stretches or moves when the window is made larger.
    QList<QRect> before;
    for (const char *name : creationOrder)
        before << d.control(name)->geometry();
    form->resize(1400, 1000);
    for (int i = 0; i < int(std::size(creationOrder)); ++i)
        QCOMPARE(d.control(creationOrder[i])->geometry(), before[i]);
}

void LayoutTest::controls_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("widthSlack");
    for (const Designed &c : design)
        QTest::newRow(c.name) << c.geometry << c.widthSlack;
}

void LayoutTest::controls()
{
    QFETCH(QRect, geometry);
    QFETCH(int, widthSlack);
    FormDriver d;
    QWidget *w = d.control(QTest::currentDataTag());

    QCOMPARE(w->pos(), geometry.topLeft());
    if (auto *label = qobject_cast<QLabel *>(w)) {
        // Fitted to the text, one line high, whatever the stored size was:
        // as wide as its widest line in the font it is drawn in, measured by
        // the pen's advance or, for a slanted face, by the ink's box.
        QCOMPARE(w->size(), w->sizeHint());
        const QFontMetrics metrics = label->fontMetrics();
        int advance = 0;
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            advance = qMax(advance, metrics.horizontalAdvance(line));
        const int ink = metrics.boundingRect(QRect(), Qt::AlignLeft, label->text()).width();
        QVERIFY2(w->width() >= qMin(advance, ink) - 1 && w->width() <= qMax(advance, ink) + 1,
                 qPrintable(QStringLiteral("width %1, text %2 to %3").arg(w->width()).arg(advance).arg(ink)));
        qInfo("%s: %d x %d (designed %d x %d)", QTest::currentDataTag(), w->width(), w->height(), geometry.width(),
              geometry.height());
        QVERIFY2(widthSlack < 0 || qAbs(w->width() - geometry.width()) <= widthSlack,
                 qPrintable(QStringLiteral("width %1").arg(w->width())));
        // Only the name line paints a box of its own.
        QCOMPARE(label->autoFillBackground(), w->objectName() == QLatin1String("Label8"));
    } else {
        QCOMPARE(w->size(), geometry.size());
    }

    // Stacked in creation order.
    const QList<QWidget *> children = d.form()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QStringList order;
    for (QWidget *c : children)
        order << c->objectName();
    QStringList expected;
    for (const char *name : creationOrder)
        expected << QString::fromLatin1(name);
    QCOMPARE(order, expected);
}

void LayoutTest::fonts_data()
{
    // Heights are pixels of the em at 96 dpi.
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("italicUnderlined");
    QTest::addColumn<QColor>("colour");

    const QColor black(0, 0, 0);
    for (const char *name : { "lblDucha", "lblInodoro", "lblBacha", "lblPreparacion", "lblLimpieza", "lblLavarropa",
                              "lblAuto", "lblTotal" })
        QTest::newRow(name) << 19 << false << black;
    QTest::newRow("lblLavamanos") << 24 << false << black;
    QTest::newRow("lblTotaldeAgua") << 15 << true << QColor(0x80, 0x00, 0x00);
    QTest::newRow("btnReiniciar") << 13 << false << black;
    QTest::newRow("Label1") << 16 << false << black;
    QTest::newRow("Label8") << 16 << false << black;
}

void LayoutTest::fonts()
{
    QFETCH(int, pixels);
    QFETCH(bool, italicUnderlined);
    QFETCH(QColor, colour);
    FormDriver d;
    QWidget *w = d.control(QTest::currentDataTag());

    const QFontInfo used(w->font());
    qInfo("%s: %s, %d px", QTest::currentDataTag(), qPrintable(used.family()), used.pixelSize());
    QVERIFY2(used.family().startsWith(QLatin1String("Century Gothic")) || used.family().startsWith(substitute),
             qPrintable(used.family()));
    QCOMPARE(used.pixelSize(), pixels);
    QVERIFY(used.bold());
    QCOMPARE(used.italic(), italicUnderlined);
    QCOMPARE(w->font().underline(), italicUnderlined);
    QCOMPARE(w->palette().color(w->foregroundRole()), colour);
}

void LayoutTest::desktopFontLabels()
{
    // The legend and the pointer text use the desktop's family, bold; the
    // legend at 19 pixels, the pointer text at the desktop's size.
    FormDriver d;
    const QFontInfo desktop(QApplication::font());
    const QColor defaultText = QApplication::palette().color(QPalette::WindowText);
    for (const char *name : { "Label4", "Label2" }) {
        QWidget *w = d.control(name);
        const QFontInfo used(w->font());
        QCOMPARE(used.family(), desktop.family());
        QVERIFY(used.bold());
        QVERIFY(!used.italic());
        QCOMPARE(w->palette().color(w->foregroundRole()), defaultText);
    }
    QCOMPARE(QFontInfo(d.control("Label4")->font()).pixelSize(), 19);
    QCOMPARE(QFontInfo(d.control("Label2")->font()).pixelSize(), desktop.pixelSize());
}

void LayoutTest::designFontIsDrawnBold()
{
#ifdef Q_OS_LINUX
    // The distribution's URW Gothic comes as OpenType and as Type 1; the
    // Type 1 copy of its bold face draws as light as the regular one.
    FormDriver d;
    grabbed(d.form()); // every text drawn once
    const QFont drawn = d.control("Label1")->font();
    if (!QFontInfo(drawn).family().startsWith(substitute))
        QSKIP("Century Gothic is installed");

    // What it is drawn from: the OpenType file of the bold face.
    const QStringList files = mappedFontFiles().filter(QStringLiteral("/URWGothic"));
    qInfo("faces read: %s", qPrintable(files.join(QLatin1String(", "))));
    QVERIFY2(std::any_of(files.begin(), files.end(),
                         [](const QString &f) { return f.endsWith(QLatin1String("/URWGothic-Demi.otf")); }),
             "URWGothic-Demi.otf was not read");
    for (const QString &file : files)
        QVERIFY2(!file.endsWith(QLatin1String(".t1")), qPrintable(file));

    // How it looks: the marks' text takes about twice the ink of the
    // family's regular face (measured 2.1 to 2.3), where the light Type 1
    // copy takes 1.8 times.
    QFont regular = drawn;
    regular.setBold(false);
    const QString text = QStringLiteral("Bienvenidxs al proyecto");
    const int bold = ink(drawn, text);
    const int light = ink(regular, text);
    qInfo("ink of \"%s\": bold %d pixels, regular %d", qPrintable(text), bold, light);
    QVERIFY2(bold * 10 >= light * 19, "the bold face draws too light");
#else
    QSKIP("the program carries its own bold face here");
#endif
}

void LayoutTest::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");

    QTest::newRow("Label1") << QStringLiteral(
            "Bienvenidxs al proyecto ''Tervalo''\n"
            "Te invitamos a hacer ''Clik'' en los objetos con sus respectivos nombres y ahi vas a ver\n"
            "cuanto de agua se gasta diariamente.")
                            << 3;
    QTest::newRow("Label8") << QStringLiteral("Nombre: Quiroval") << 1;
    QTest::newRow("Label4") << QStringLiteral(
            "LH: Limpieza de las habitaciones\nL: Lavamanos\nD: Ducha\n"
            "P: Preparación de comida\nI: Inodoro\nLA: Lavarropas\nBAC: Bacha\nA: Auto")
                            << 8;
    QTest::newRow("Label2") << QStringLiteral("<--- Aqui puedes presionar este boton para \n"
                                              "reiniciar el programa de vuelta")
                            << 2;
    QTest::newRow("lblTotaldeAgua") << QStringLiteral("Total de Agua que llevamos gastado:") << 1;
    QTest::newRow("lblTotal") << QStringLiteral("---") << 1;
    QTest::newRow("btnReiniciar") << QStringLiteral("Reiniciar") << 1;
}

void LayoutTest::texts()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    FormDriver d;
    QWidget *w = d.control(QTest::currentDataTag());
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        QCOMPARE(button->text(), text);
        return;
    }
    auto *label = static_cast<QLabel *>(w);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(!label->wordWrap());
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // As high as its lines and no higher: one line per piece, none wrapped;
    // where the layout keeps a line pitch, exactly that many pitches.
    const int pitch = label->property("linePitch").toInt();
    if (pitch > 0) {
        QCOMPARE(label->height(), lines * pitch);
        return;
    }
    const QFontMetrics metrics(label->font());
    QVERIFY2(label->height() >= lines * metrics.height() && label->height() <= lines * (metrics.height() + 1),
             qPrintable(QStringLiteral("height %1").arg(label->height())));
}

void LayoutTest::legendNamesEveryMark()
{
    FormDriver d;
    QStringList legend;
    for (const QString &line : static_cast<QLabel *>(d.control("Label4"))->text().split(QLatin1Char('\n')))
        legend << line.section(QLatin1Char(':'), 0, 0);
    QStringList marks;
    for (const Use &u : uses)
        marks << static_cast<QLabel *>(d.control(u.control))->text();
    legend.sort();
    marks.sort();
    QCOMPARE(legend, marks);
}

void LayoutTest::nameLinePaintsItsOwnBox()
{
    // Give the window another colour: the name line keeps its sky-blue box
    // while the other labels let the window show through.
    FormDriver d;
    QPalette red = d.form()->palette();
    red.setColor(QPalette::Window, Qt::red);
    d.form()->setPalette(red);
    const qreal ratio = d.form()->devicePixelRatioF();
    const QImage shot = grabbed(d.form());

    for (const char *name : { "Label8", "Label1", "Label4", "Label2" }) {
        // Inside the edges, which a fractional scale may blend with the window.
        const QRect box = onScreen(d.control(name), ratio).adjusted(1, 1, -1, -1);
        int sky = 0;
        int window = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c(shot.pixel(x, y));
                sky += c == skyBlue;
                window += c == QColor(Qt::red);
            }
        }
        // Its own box: no red anywhere round its letters (whose smoothing
        // may cover more of a tight box than the sky-blue left between them).
        const bool own = qstrcmp(name, "Label8") == 0;
        QVERIFY2(own ? (window == 0 && sky > 0) : (sky == 0 && window > 0),
                 qPrintable(QStringLiteral("%1: %2 sky-blue and %3 red pixels of %4")
                                    .arg(QLatin1String(name))
                                    .arg(sky)
                                    .arg(window)
                                    .arg(box.width() * box.height())));
    }
}

void LayoutTest::nothingOverlaps()
{
    // Only the marks lie on something: the house picture.
    FormDriver d;
    const QList<QWidget *> controls = d.form()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            const QWidget *a = controls[i];
            const QWidget *b = controls[j];
            const bool markOnHouse = (a->objectName() == QLatin1String("Image1") && isMark(b));
            if (markOnHouse)
                QVERIFY(a->geometry().contains(b->geometry()));
            else
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + QLatin1String(" and ") + b->objectName()));
        }
    }
}

void LayoutTest::whatTakesTheKeyboard()
{
    // The button from a click or the keyboard, the marks from the keyboard
    // alone, nothing else at all.
    FormDriver d;
    for (QWidget *w : d.form()->findChildren<QWidget *>()) {
        const Qt::FocusPolicy expected = w->objectName() == QLatin1String("btnReiniciar") ? Qt::StrongFocus
                : isMark(w)                                                               ? Qt::TabFocus
                                                                                          : Qt::NoFocus;
        QVERIFY2(w->focusPolicy() == expected, qPrintable(w->objectName()));
    }
}

void LayoutTest::embeddedHousePicture()
{
    QFile file(QStringLiteral(":/assets/house.jpg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();

    // Walk the markers up to the frame header.
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    bool jfif = false;
    int frame = -1;
    for (int at = 2; at + 4 <= jpeg.size() && frame < 0;) {
        QCOMPARE(quint8(jpeg[at]), quint8(0xFF));
        const quint8 marker = quint8(jpeg[at + 1]);
        const int length = (quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]);
        if (marker == 0xE0 && jpeg.mid(at + 4, 5) == QByteArray("JFIF\0", 5))
            jfif = true;
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            frame = at;
        at += 2 + length;
    }
    QVERIFY(jfif);
    QVERIFY(frame > 0);
    QCOMPARE(quint8(jpeg[frame + 1]), quint8(0xC2)); // progressive
    QCOMPARE(quint8(jpeg[frame + 9]), quint8(3)); // components

    const QImage image = houseImage();
    QCOMPARE(image.size(), QSize(612, 353));
}

void LayoutTest::housePictureFitsItsBox()
{
    FormDriver d;
    auto *box = static_cast<PictureBox *>(d.control("Image1"));
    QCOMPARE(box->pictureRect(), QRect(0, 0, 608, 350));

    // In the grabbed window: the picture fills the box's width and all but
    // its two bottom rows (scaled with the screen), where the window shows.
    const qreal ratio = d.form()->devicePixelRatioF();
    const QImage shot = grabbed(d.form());
    const QRect boxOnScreen = onScreen(box, ratio);
    const int drawnHeight = qRound(350 * ratio);

    for (int x = boxOnScreen.left() + 1; x < boxOnScreen.right(); x += 7) {
        QVERIFY(QColor(shot.pixel(x, boxOnScreen.top() + drawnHeight - 2)) != skyBlue);
        for (int y = boxOnScreen.top() + drawnHeight + 1; y <= boxOnScreen.bottom(); ++y)
            QCOMPARE(QColor(shot.pixel(x, y)), skyBlue);
    }

    // Flat parts of the drawing come out where the shrunken picture puts them.
    const QImage house = houseImage();
    const int compared = comparePicture(shot, house, boxOnScreen, 608.0 * ratio / house.width(), [&](QPoint p) {
        return d.form()->childAt(QPointF(p / ratio).toPoint()) == box; // not under a mark
    });
    QVERIFY(compared > 500);
}

void LayoutTest::marksLieOverTheirRooms()
{
    FormDriver d;
    QWidget *box = d.control("Image1");
    const qreal ratio = d.form()->devicePixelRatioF();
    const QImage shot = grabbed(d.form());
    const QImage house = houseImage();
    // Picture pixels per screen pixel, as drawn.
    const qreal perScreenPixel = house.width() / (608.0 * ratio);

    for (const Use &u : uses) {
        QWidget *mark = d.control(u.control);
        const QPoint offset = offsetOnHouse(u);
        QCOMPARE(mark->pos() - box->pos(), offset);
        // A click on the letters reaches the mark, not the picture under it.
        QCOMPARE(d.form()->childAt(mark->geometry().center()), mark);

        // The letters are painted over the house: dark pixels inside the mark.
        const QRect letters = onScreen(mark, ratio);
        int dark = 0;
        for (int y = letters.top(); y <= letters.bottom(); ++y) {
            for (int x = letters.left(); x <= letters.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 40;
        }
        QVERIFY2(dark > 10 * ratio * ratio, u.control);

        // And its corner sits on the same pixel of the drawing at every scale.
        const QPointF picturePixel = QPointF(letters.topLeft() - QPointF(box->pos() * ratio)) * perScreenPixel;
        const QPointF onPicture = QPointF(offset) * (house.width() / 608.0);
        QVERIFY2((picturePixel - onPicture).manhattanLength() <= 2, u.control);
    }
}

void LayoutTest::damagedPictureComesBackEmpty()
{
    // Bad picture data must not take the program with it.
    QFile house(QStringLiteral(":/assets/house.jpg"));
    QVERIFY(house.open(QIODevice::ReadOnly));
    QByteArray damaged = house.readAll();
    damaged.replace(2, 200, QByteArray(200, '\x55')); // the headers after the start marker
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
    file.close();
    QVERIFY(Pictures::image(path).isNull());
    // And the real one still decodes.
    QCOMPARE(Pictures::image(QStringLiteral(":/assets/house.jpg")).size(), QSize(612, 353));
}

void LayoutTest::embeddedGlobePicture()
{
    QFile file(QStringLiteral(":/assets/globe.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    // The header: 8 bits per channel, colour with alpha.
    QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(quint8(png[24]), quint8(8));
    QCOMPARE(quint8(png[25]), quint8(6));

    const QImage globe = QImage::fromData(png);
    QCOMPARE(globe.size(), QSize(460, 345));
    QVERIFY(globe.hasAlphaChannel());
    const QImage argb = globe.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                QFAIL(qPrintable(QStringLiteral("see-through pixel at %1,%2").arg(x).arg(y)));
        }
    }
}

void LayoutTest::globeIsCutOffByItsBox()
{
    FormDriver d;
    auto *box = static_cast<PictureBox *>(d.control("Image2"));
    QCOMPARE(box->pictureRect(), QRect(0, 0, 460, 345));

    const qreal ratio = d.form()->devicePixelRatioF();
    const QImage shot = grabbed(d.form());
    const QImage globe = QImage(QStringLiteral(":/assets/globe.png")).convertToFormat(QImage::Format_RGB32);
    const QRect boxOnScreen = onScreen(box, ratio);

    if (ratio == 1.0) {
        // At its own size: exactly its top-left 458 x 342 pixels.
        QCOMPARE(boxOnScreen.size(), QSize(458, 342));
        QCOMPARE(shot.copy(boxOnScreen), globe.copy(0, 0, 458, 342));
    } else {
        QVERIFY(comparePicture(shot, globe, boxOnScreen, ratio, [](QPoint) { return true; }) > 500);
    }
    // Nothing of it spills out of the box.
    for (int y = boxOnScreen.top(); y <= boxOnScreen.bottom(); y += 5)
        QCOMPARE(QColor(shot.pixel(boxOnScreen.right() + 2, y)), skyBlue);
    for (int x = boxOnScreen.left(); x <= boxOnScreen.right(); x += 5)
        QCOMPARE(QColor(shot.pixel(x, boxOnScreen.bottom() + 2)), skyBlue);
}

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
