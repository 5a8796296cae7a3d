// The window as it is laid out and painted: places, sizes, fonts, colours,
// the house picture under the marks. Runs at any screen scale: what is
// checked in pixels of the grabbed window scales with it.

#include "formdriver.h"

#include "toolkit/picturebox.h"
#include "window/unit1.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

const QColor skyBlue(0xA6, 0xCA, 0xF0);

// Every control in the order it is created, which is also the order it is
// stacked in: later ones lie on top.
const char *const creationOrder[] = {
    "Image1", "lblDucha", "lblInodoro", "lblLavamanos", "lblBacha", "lblPreparacion",
    "lblLimpieza", "lblLavarropa", "lblAuto", "lblTotaldeAgua", "lblTotal", "btnReiniciar",
};

struct Mark
{
    const char *name;
    QPoint offset; // from the picture's top-left corner, at 96 dpi
};

// Each mark's place over the drawn house.
const Mark marks[] = {
    { "lblLimpieza", { 192, 112 } }, { "lblBacha", { 104, 208 } }, { "lblPreparacion", { 144, 232 } },
    { "lblLavarropa", { 320, 240 } }, { "lblDucha", { 400, 136 } }, { "lblLavamanos", { 520, 144 } },
    { "lblInodoro", { 453, 235 } }, { "lblAuto", { 488, 232 } },
};

bool near(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
            && qAbs(a.blue() - b.blue()) <= tolerance;
}

QImage houseImage()
{
    QImage image(QStringLiteral(":/assets/house.jpg"));
    return image.convertToFormat(QImage::Format_RGB32);
}

// The window as the screen shows it, in device pixels.
QImage grabbed(QWidget *form)
{
    return form->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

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
    void onlyTheButtonTakesFocus();
    void embeddedHousePicture();
    void housePictureFitsItsBox();
    void marksLieOverTheirRooms();
};

void LayoutTest::windowFrame()
{
    FormDriver d;
    QWidget *form = d.form();
    QCOMPARE(form->windowTitle(), QStringLiteral("Tervalo Quiroval"));
    QCOMPARE(form->size(), QSize(1108, 829));
    // The place on the screen is in screen pixels at every scale.
    const qreal ratio = form->devicePixelRatioF();
    QVERIFY(qAbs(form->pos().x() * ratio - 325) <= 1);
    QVERIFY(qAbs(form->pos().y() * ratio - 81) <= 1);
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
    // Labels fit their text, so their sizes are those of the font: widths as
    // measured with URW Gothic, within a pixel of Century Gothic's.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("widthSlack");

    QTest::newRow("Image1") << QRect(488, 80, 608, 352) << 0;
    QTest::newRow("lblDucha") << QRect(888, 216, 13, 23) << 1;
    QTest::newRow("lblInodoro") << QRect(941, 315, 5, 23) << 1;
    QTest::newRow("lblLavamanos") << QRect(1008, 224, 11, 28) << 1;
    QTest::newRow("lblBacha") << QRect(592, 288, 40, 23) << 1;
    QTest::newRow("lblPreparacion") << QRect(632, 312, 11, 23) << 1;
    QTest::newRow("lblLimpieza") << QRect(680, 192, 21, 23) << 1;
    QTest::newRow("lblLavarropa") << QRect(808, 320, 22, 23) << 1;
    QTest::newRow("lblAuto") << QRect(976, 312, 14, 23) << 1;
    QTest::newRow("lblTotaldeAgua") << QRect(8, 344, 277, 18) << 3;
    QTest::newRow("lblTotal") << QRect(120, 376, 24, 23) << 1;
    QTest::newRow("btnReiniciar") << QRect(8, 453, 110, 33) << 0;
}

void LayoutTest::controls()
{
    QFETCH(QRect, geometry);
    QFETCH(int, widthSlack);
    FormDriver d;
    QWidget *w = d.control(QTest::currentDataTag());

    QCOMPARE(w->pos(), geometry.topLeft());
    if (auto *label = qobject_cast<QLabel *>(w)) {
        // Fitted to the text, one line high, whatever the stored size was.
        QCOMPARE(w->size(), w->sizeHint());
        QVERIFY(w->height() < 2 * QFontMetrics(w->font()).height());
        QVERIFY2(qAbs(w->width() - geometry.width()) <= widthSlack,
                 qPrintable(QStringLiteral("width %1").arg(w->width())));
        QVERIFY(!label->autoFillBackground());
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
    for (const char *name : { "lblDucha", "lblInodoro", "lblBacha", "lblPreparacion", "lblLimpieza",
                              "lblLavarropa", "lblAuto", "lblTotal" })
        QTest::newRow(name) << 19 << false << black;
    QTest::newRow("lblLavamanos") << 24 << false << black;
    QTest::newRow("lblTotaldeAgua") << 15 << true << QColor(0x80, 0x00, 0x00);
    QTest::newRow("btnReiniciar") << 13 << false << black;
}

void LayoutTest::fonts()
{
    QFETCH(int, pixels);
    QFETCH(bool, italicUnderlined);
    QFETCH(QColor, colour);
    FormDriver d;
    QWidget *w = d.control(QTest::currentDataTag());

    const QFontInfo used(w->font());
    QVERIFY2(used.family().startsWith(QLatin1String("Century Gothic"))
                     || used.family().startsWith(QLatin1String("URW Gothic")),
             qPrintable(used.family()));
    QCOMPARE(used.pixelSize(), pixels);
    QVERIFY(used.bold());
    QCOMPARE(used.italic(), italicUnderlined);
    QCOMPARE(w->font().underline(), italicUnderlined);
    QCOMPARE(w->palette().color(w->foregroundRole()), colour);
}

void LayoutTest::onlyTheButtonTakesFocus()
{
    FormDriver d;
    for (QWidget *w : d.form()->findChildren<QWidget *>()) {
        if (w->objectName() == QLatin1String("btnReiniciar"))
            QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
        else
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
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
    const QRect boxOnScreen(QPointF(box->pos() * ratio).toPoint(), (QSizeF(box->size()) * ratio).toSize());
    const int drawnHeight = qRound(350 * ratio);

    for (int x = boxOnScreen.left() + 1; x < boxOnScreen.right(); x += 7) {
        QVERIFY(QColor(shot.pixel(x, boxOnScreen.top() + drawnHeight - 2)) != skyBlue);
        for (int y = boxOnScreen.top() + drawnHeight + 1; y <= boxOnScreen.bottom(); ++y)
            QCOMPARE(QColor(shot.pixel(x, y)), skyBlue);
    }

    // Flat parts of the drawing come out where the shrunken picture puts them.
    const QImage house = houseImage();
    const qreal scale = 608.0 * ratio / house.width();
    int compared = 0;
    for (int py = 3; py < house.height() - 3; py += 9) {
        for (int px = 3; px < house.width() - 3; px += 9) {
            const QColor here(house.pixel(px, py));
            bool flat = true;
            for (int dy = -3; dy <= 3 && flat; ++dy) {
                for (int dx = -3; dx <= 3 && flat; ++dx)
                    flat = near(QColor(house.pixel(px + dx, py + dy)), here, 6);
            }
            if (!flat)
                continue;
            const QPoint onScreen = boxOnScreen.topLeft() + QPointF((px + 0.5) * scale, (py + 0.5) * scale).toPoint();
            if (d.form()->childAt(QPointF(onScreen / ratio).toPoint()) != box)
                continue; // under a mark
            QVERIFY2(near(QColor(shot.pixel(onScreen)), here, 10),
                     qPrintable(QStringLiteral("picture pixel %1,%2").arg(px).arg(py)));
            ++compared;
        }
    }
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

    for (const Mark &m : marks) {
        QWidget *mark = d.control(m.name);
        QCOMPARE(mark->pos() - box->pos(), m.offset);
        // A click on the letters reaches the mark, not the picture under it.
        QCOMPARE(d.form()->childAt(mark->geometry().center()), mark);

        // The letters are painted over the house: dark pixels inside the mark.
        const QRect onScreen(QPointF(mark->pos() * ratio).toPoint(), (QSizeF(mark->size()) * ratio).toSize());
        int dark = 0;
        for (int y = onScreen.top(); y <= onScreen.bottom(); ++y) {
            for (int x = onScreen.left(); x <= onScreen.right(); ++x)
                dark += qGray(shot.pixel(x, y)) < 40;
        }
        QVERIFY2(dark > 10 * ratio * ratio, m.name);

        // And its corner sits on the same pixel of the drawing at every scale.
        const QPointF picturePixel = QPointF(onScreen.topLeft() - QPointF(box->pos() * ratio)) * perScreenPixel;
        const QPointF designed = QPointF(m.offset) * (house.width() / 608.0);
        QVERIFY2((picturePixel - designed).manhattanLength() <= 2, m.name);
    }
}

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
