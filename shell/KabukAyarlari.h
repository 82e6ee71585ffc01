#pragma once
// What the shell remembers for the user across starts: each app's zoom, the window's geometry when the
// user moved or resized it, and the desktop choices of the tray menu (run in the background, start at
// login). One INI file "nuvra_kabuk.ini" beside the prefs file in the user's "Nuvra" folder, private to
// the user. Every value is read afresh and written at once; a file that cannot be read gives the defaults,
// one that cannot be written keeps its old content (both say so in one log line).
//
// Thread rules: main thread.

#include <QRect>
#include <QString>

#include <optional>

namespace nuvra {

class TKabukAyarlari {
public:
    // AYol: the file; empty for the user's own (KabukAyarlariYolu).
    explicit TKabukAyarlari(QString AYol = {});

    const QString& Yol() const { return FYol; }

    // The zoom of a tab's app (0 home, 1 messaging, 2 social); 1 when none was kept or it is out of range.
    double Yakinlik(int ATab) const;
    bool YakinlikYaz(int ATab, double AYakinlik);

    // The window's rectangle (without its frame) the user left it at; nullopt when none was kept.
    std::optional<QRect> Geometri() const;
    bool GeometriYaz(const QRect& AGeometri);
    bool GeometriSil();

    bool ArkaPlandaCalis() const { return Bayrak(QStringLiteral("arka_plan")); }
    bool ArkaPlandaCalisYaz(bool AAcik) { return BayrakYaz(QStringLiteral("arka_plan"), AAcik); }
    bool OturumAcilisindaBasla() const { return Bayrak(QStringLiteral("oturum_acilisi")); }
    bool OturumAcilisindaBaslaYaz(bool AAcik) { return BayrakYaz(QStringLiteral("oturum_acilisi"), AAcik); }
    // The toast that tells where the background setting is has been shown once.
    bool KapatmaIpucuGosterildi() const { return Bayrak(QStringLiteral("kapatma_ipucu")); }
    bool KapatmaIpucuGosterildiYaz() { return BayrakYaz(QStringLiteral("kapatma_ipucu"), true); }

private:
    QString Oku(const QString& ABolum, const QString& AAnahtar) const;
    bool Yaz(const QString& ABolum, const QString& AAnahtar, const std::optional<QString>& ADeger);
    bool Bayrak(const QString& AAnahtar) const;
    bool BayrakYaz(const QString& AAnahtar, bool AAcik);
    QString FYol;
};

// "<roaming application data>/Nuvra/nuvra_kabuk.ini".
QString KabukAyarlariYolu();

} // namespace nuvra
