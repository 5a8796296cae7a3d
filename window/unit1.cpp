#include "unit1.h"
#include "ui_unit1.h"

#include "tally/watertally.h"
#include "toolkit/accessibility/accessibility.h"
#include "toolkit/application/notice.h"
#include "toolkit/application/screenplace.h"

TForm1 *Form1 = nullptr;
qint32 CONTADOR_AGUA = 0;

namespace {

// Where the window's top-left corner goes on the screen, in screen pixels.
const QPoint screenPlace(325, 81);

const QString tankEmptyNotice = QStringLiteral("Tanque Vacio: ya se consumieron los 650 L de Agua Potable disponible");
const QString emptyTotal = QStringLiteral("---");
// What a screen reader says for the empty total instead of three dashes.
const QString spokenEmptyTotal = QStringLiteral("nada todavía");

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TForm1)
{
    ui->setupUi(this);
    // Reiniciar has the keyboard when the window opens. Tab goes from it
    // through the marks in the legend's order (the layout's tab stops) and
    // back: the legend is where the window explains the letters, so a
    // keyboard user meets them as they are listed there, whereas the
    // house's rooms give no one reading order.
    ui->btnReiniciar->setFocus();
    showTotal(emptyTotal);
    // The place is in screen pixels; the layout scales, the place does not.
    placeOnScreen(this, screenPlace);
}

TForm1::~TForm1()
{
    delete ui;
}

// Tells what the use takes, and counts it once the notice is dismissed;
// once the tank is used up, says so after every use.
void TForm1::useWater(qint32 litres, const QString &notice)
{
    ShowMessage(notice, [this, litres] {
        CONTADOR_AGUA = WaterTally::addLitres(CONTADOR_AGUA, litres);
        showTotal(QString::number(CONTADOR_AGUA));
        if (CONTADOR_AGUA >= WaterTally::TankCapacity)
            ShowMessage(tankEmptyNotice);
    });
}

// Shows the total, and says it to screen readers: as the total's name, and
// as the description of the reset button. That button holds the keyboard
// whenever no notice is open, so a screen reader reads the total with it
// when a notice closes, and reads the change while it is there.
void TForm1::showTotal(const QString &text)
{
    ui->lblTotal->setText(text);
    const QString spoken = text == emptyTotal ? spokenEmptyTotal : text;
    ui->lblTotal->setAccessibleName(spoken);
    ui->btnReiniciar->setAccessibleDescription(ui->lblTotaldeAgua->text() + QLatin1Char(' ') + spoken);
}

void TForm1::lblDuchaClick(QObject *)
{
    const qint32 DUCHA = 65;
    useWater(DUCHA, QStringLiteral("En un baño corto se gasta al menos unos 65 L de Agua aprox."));
}

void TForm1::lblInodoroClick(QObject *)
{
    const qint32 INODORO = 6;
    useWater(INODORO, QStringLiteral("Inodoro 6 L x vez = 30 aprox."));
}

void TForm1::lblLavamanosClick(QObject *)
{
    const qint32 LAVAMANOS = 5;
    useWater(LAVAMANOS,
             QStringLiteral("En el lavado de manos y en el cepillado de dientes gastamos 5 L x vez = 20 aprox."));
}

void TForm1::lblBachaClick(QObject *)
{
    const qint32 BACHA = 30;
    useWater(BACHA, QStringLiteral("Lavado de platos 30 L x vez = 60 aprox."));
}

void TForm1::lblPreparacionClick(QObject *)
{
    const qint32 PREPARACION = 35;
    useWater(PREPARACION, QStringLiteral("En la preparacion de alimentos y bebida se gasta al menos 35 L aprox."));
}

void TForm1::lblLimpiezaClick(QObject *)
{
    const qint32 LIMPIEZA = 25;
    useWater(LIMPIEZA, QStringLiteral("Limpieza de la casa se gasta al menos 25 L/d aprox."));
}

void TForm1::lblLavarropaClick(QObject *)
{
    const qint32 LAVARROPA = 75;
    // Two spaces after "ropa" are part of the text.
    useWater(LAVARROPA, QStringLiteral("En cada lavado de ropa  se gasta 75 L x lavado aprox."));
}

void TForm1::lblAutoClick(QObject *)
{
    const qint32 GASTO_AUTO = 350;
    useWater(GASTO_AUTO, QStringLiteral("El gasto de agua para un lavado de auto es de unos 350 L aprox"));
}

void TForm1::btnReiniciarClick(QObject *)
{
    CONTADOR_AGUA = 0;
    showTotal(emptyTotal);
    // The button keeps the keyboard: nothing else makes a screen reader
    // read the total again.
    sayNewDescription(ui->btnReiniciar);
}

// The total and the picture around the marks are not uses of water.
void TForm1::lblTotalClick(QObject *)
{
}

void TForm1::Image1Click(QObject *)
{
}
