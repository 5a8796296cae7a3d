#ifndef UNIT1_H
#define UNIT1_H

#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class TForm1;
}
QT_END_NAMESPACE

// The main window: the house with its water-use marks, the running total
// and the reset button. Each clickable control has one handler.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

public slots:
    void lblDuchaClick(QObject *Sender);
    void lblInodoroClick(QObject *Sender);
    void lblLavamanosClick(QObject *Sender);
    void lblBachaClick(QObject *Sender);
    void lblPreparacionClick(QObject *Sender);
    void lblLimpiezaClick(QObject *Sender);
    void lblLavarropaClick(QObject *Sender);
    void lblAutoClick(QObject *Sender);
    void lblTotalClick(QObject *Sender);
    void btnReiniciarClick(QObject *Sender);
    void Image1Click(QObject *Sender);

private:
    void useWater(qint32 litres, const QString &notice);
    void showTotal(const QString &text);

    Ui::TForm1 *ui;
};

// The one main window, set when start-up creates it.
extern TForm1 *Form1;

// Litres used so far; lives as long as the program.
extern qint32 CONTADOR_AGUA;

#endif // UNIT1_H
