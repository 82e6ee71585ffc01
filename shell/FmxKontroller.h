#pragma once
// The form's building blocks: widgets that stand for the form designer's rectangle, circle, label,
// layout and path. Each carries the control's name as its objectName, paints itself with antialiasing
// and is placed with the align helper (shell/FmxHizalama.h). Colours are given as ARGB numbers
// (0xFF141414). Sizes are logical pixels.
//
// Defaults follow the designer's own: rectangles and circles are filled 0xFFE0E0E0 with a black stroke
// of 1 and take clicks; labels (black, size 12, centred) and layouts do not take clicks, so a label or
// layout that has a click handler must be made hit-testable (SetTiklanabilir(true)).
//
// Clicks: a hit-testable control emits Tiklandi() when the left button, pressed on it, is released
// inside it. A control that is not hit-testable lets the click through to whatever lies beneath it:
// a control without hit-testable descendants is transparent to the mouse (Qt::WA_TransparentForMouseEvents),
// so a sibling underneath gets the click; one that holds hit-testable descendants stays reachable for
// them and hands a click on its own area on to its parent. (The Qt attribute alone would blind the whole
// subtree, unlike the designer's flag, which concerns the control alone.)
//
// Thread rules: main thread only.

#include <QFlags>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QWidget>

namespace nuvra {

// What the five controls share: the name, the hit-test flag and the click.
class TFmxKontrol : public QWidget {
    Q_OBJECT
public:
    bool Tiklanabilir() const { return FTiklanabilir; }
    void SetTiklanabilir(bool A);

signals:
    void Tiklandi();

protected:
    TFmxKontrol(const QString& AAd, bool ATiklanabilir, QWidget* AParent);
    bool event(QEvent* AOlay) override;
    void mousePressEvent(QMouseEvent* AOlay) override;
    void mouseReleaseEvent(QMouseEvent* AOlay) override;

private:
    void FareGecirgenligiTazele();
    static void ZincirTazele(QWidget* ABaslangic);

    bool FTiklanabilir;
    bool FBasili = false;
};

// True when a descendant of AKok would take a click: a hit-testable control, or any widget that is not
// one of ours.
bool FmxAltAgactaTiklanabilirVar(const QWidget* AKok);

enum class TFmxKenar { Ust = 0x1, Sol = 0x2, Alt = 0x4, Sag = 0x8 };
Q_DECLARE_FLAGS(TFmxKenarlar, TFmxKenar)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFmxKenarlar)

// Rectangle: a fill and a stroke on the chosen sides, both inside the bounds (with a stroke, the shape
// is the rect shrunk by half its thickness, so the stroke never spills over).
class TFmxDikdortgen : public TFmxKontrol {
    Q_OBJECT
public:
    explicit TFmxDikdortgen(const QString& AAd, QWidget* AParent = nullptr);

    void SetDolguRengi(quint32 AArgb);
    quint32 DolguRengi() const { return FDolgu; }
    void SetCizgi(quint32 AArgb, double AKalinlik = 1.0);
    void SetCizgiYok(); // no stroke at all
    bool CizgiVar() const { return FCizgiVar; }
    quint32 CizgiRengi() const { return FCizgi; }
    double CizgiKalinligi() const { return FKalinlik; }
    void SetKenarlar(TFmxKenarlar AKenarlar); // sides the stroke is drawn on; all four by default
    TFmxKenarlar Kenarlar() const { return FKenarlar; }
    void SetKoseYaricapi(double AYaricap); // rounded corners (stroke then drawn all round)
    double KoseYaricapi() const { return FYaricap; }

protected:
    void paintEvent(QPaintEvent* AOlay) override;

private:
    quint32 FDolgu = 0xFFE0E0E0;
    quint32 FCizgi = 0xFF000000;
    double FKalinlik = 1.0;
    bool FCizgiVar = true;
    TFmxKenarlar FKenarlar = TFmxKenar::Ust | TFmxKenar::Sol | TFmxKenar::Alt | TFmxKenar::Sag;
    double FYaricap = 0.0;
};

// Circle: the largest circle centred in the bounds, filled with a colour or an image stretched over it.
class TFmxDaire : public TFmxKontrol {
    Q_OBJECT
public:
    explicit TFmxDaire(const QString& AAd, QWidget* AParent = nullptr);

    void SetDolguRengi(quint32 AArgb);
    quint32 DolguRengi() const { return FDolgu; }
    void SetCizgi(quint32 AArgb, double AKalinlik = 1.0);
    void SetCizgiYok();
    bool CizgiVar() const { return FCizgiVar; }
    quint32 CizgiRengi() const { return FCizgi; }
    double CizgiKalinligi() const { return FKalinlik; }
    // An image fill replaces the colour fill; a null image goes back to the colour.
    void SetResim(const QImage& AResim);
    bool ResimVarMi() const { return !FResim.isNull(); }
    const QImage& Resim() const { return FResim; }

protected:
    void paintEvent(QPaintEvent* AOlay) override;

private:
    quint32 FDolgu = 0xFFE0E0E0;
    quint32 FCizgi = 0xFF000000;
    double FKalinlik = 1.0;
    bool FCizgiVar = true;
    QImage FResim;
};

// Label: one line of text in the application's font family at a given size and colour (only the family
// comes from the style), centred horizontally by default and always vertically.
class TFmxEtiket : public TFmxKontrol {
    Q_OBJECT
public:
    explicit TFmxEtiket(const QString& AAd, QWidget* AParent = nullptr);

    void SetMetin(const QString& AMetin);
    const QString& Metin() const { return FMetin; }
    // Size in logical pixels; Qt fonts take whole pixels, so the size is drawn rounded to the nearest.
    void SetYaziBoyutu(double ABoyut);
    double YaziBoyutu() const { return FBoyut; }
    void SetYaziRengi(quint32 AArgb);
    quint32 YaziRengi() const { return FRenk; }
    void SetKalin(bool A);
    bool Kalin() const { return FKalin; }
    // Qt::AlignLeft, Qt::AlignHCenter (default) or Qt::AlignRight.
    void SetYatayHizalama(Qt::Alignment AHiza);
    Qt::Alignment YatayHizalama() const { return FHiza; }

protected:
    void paintEvent(QPaintEvent* AOlay) override;

private:
    void YaziTipiUygula();

    QString FMetin;
    double FBoyut = 12.0;
    quint32 FRenk = 0xFF000000;
    bool FKalin = false;
    Qt::Alignment FHiza = Qt::AlignHCenter;
};

// Layout: an invisible container.
class TFmxKatman : public TFmxKontrol {
    Q_OBJECT
public:
    explicit TFmxKatman(const QString& AAd, QWidget* AParent = nullptr);
};

// Path: SVG path data filled with one colour, no stroke, not hit-testable; the path's bounds are
// scaled to fit the widget keeping their aspect ratio, centred.
class TFmxYol : public TFmxKontrol {
    Q_OBJECT
public:
    explicit TFmxYol(const QString& AAd, QWidget* AParent = nullptr);

    // Returns false when the data could not be read to its end (what was read is still drawn).
    bool SetVeri(const QString& AVeri);
    const QString& Veri() const { return FVeri; }
    const QPainterPath& Yol() const { return FYol; }
    void SetDolguRengi(quint32 AArgb);
    quint32 DolguRengi() const { return FDolgu; }

protected:
    void paintEvent(QPaintEvent* AOlay) override;

private:
    QString FVeri;
    QPainterPath FYol;
    quint32 FDolgu = 0xFFE0E0E0;
};

} // namespace nuvra
