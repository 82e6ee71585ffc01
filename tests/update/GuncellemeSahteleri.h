#pragma once
// Small fakes for the update prompts: an updater that records the downloads asked of it, a scripted dialog
// seam, and pages that record their scripts.

#include "update/GuncellemeDiyalogu.h"
#include "update/IGuncellemeDurumu.h"
#include "update/IGuncellemeSayfalari.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace nuvra::test {

class TSahteGuncelleyici final : public IGuncellemeDurumu {
public:
    QString CurrentVersion() const override { return QStringLiteral("1.2.49"); }
    bool IsDownloading() const override { return Indiriyor; }
    bool DownloadAndInstall(const QString& AUrl) override {
        Indirmeler << AUrl;
        if (!Baslar)
            return false;
        Indiriyor = true;
        return true;
    }
    QStringList Indirmeler;
    bool Baslar = true;
    bool Indiriyor = false;
};

// Keeps every open box until the test answers it.
class TSahteDiyalog final : public IGuncellemeDiyalogu {
public:
    struct TKutu {
        bool Onay = false;
        QString Metin;
        std::function<void()> Kapandi;
        std::function<void(bool)> Yanit;
    };
    void Uyari(const QString& AMetin, std::function<void()> AKapandi) override {
        Kutular.push_back({false, AMetin, std::move(AKapandi), {}});
    }
    void Onay(const QString& AMetin, std::function<void(bool)> AYanit) override {
        Kutular.push_back({true, AMetin, {}, std::move(AYanit)});
    }
    // Closes the oldest box: a warning however, a question with Yes or anything else.
    void Kapat(bool AEvet) {
        TKutu k = std::move(Kutular.front());
        Kutular.erase(Kutular.begin());
        if (k.Onay)
            k.Yanit(AEvet);
        else
            k.Kapandi();
    }
    std::vector<TKutu> Kutular;
};

class TSahteSayfalar final : public IGuncellemeSayfalari {
public:
    void JSCalistirPublic(const QString& AKod) override { Hepsi << AKod; }
    bool AnaSayfaGuncellemeSayfasi() const override { return AnaSayfa; }
    void AnaSayfadaCalistir(const QString& AKod) override { Ana << AKod; }
    void TabGec(int AHedef) override { Adimlar << QStringLiteral("TabGec %1").arg(AHedef); }
    void NativeMenuKapat() override { Adimlar << QStringLiteral("MenuKapat"); }
    bool AnaSayfa = false;
    QStringList Hepsi;
    QStringList Ana;
    QStringList Adimlar;
};

} // namespace nuvra::test
