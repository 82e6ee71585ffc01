#include "engines/u_nuvrax_web_motor.h"

#include "app/uMatrix_Sabit.h"
#include "base/HataKorumasi.h"
#include "platform/Grafik.h"
#include "platform/Klasorler.h"
#include "platform/WebCalismaZamani.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <exception>

namespace nuvra {

namespace {

TCefSurecDurumu& Durum() {
    static TCefSurecDurumu durum;
    return durum;
}

const char* const kTurAnahtari = "--type=";

// A start that fails before Chromium runs: the wrapper's failure text, with our own status numbers.
QString BaslatilamadiMetni(TCefBaslatmaHatasi ADurum, const QString& AMesaj) {
    return QStringLiteral("CEF baslatilamadi (durum ") + QString::number(static_cast<int>(ADurum)) +
           QStringLiteral(": ") + AMesaj + QLatin1Char(')');
}

bool DillerVar(const QString& ACalismaZamani) {
    for (const QString& dil : QString::fromLatin1(kCefGerekliDiller).split(QLatin1Char(','))) {
        if (!QFileInfo(ACalismaZamani + QString::fromLatin1(kCefDilKlasoru) + QLatin1Char('/') + dil +
                       QStringLiteral(".pak"))
                 .isFile())
            return false;
    }
    return true;
}

} // namespace

const TCefSurecDurumu& CefSurecDurumu() {
    return Durum();
}

void CefSurecDurumuAyarla(const TCefSurecDurumu& ADurum) {
    Durum() = ADurum;
}

bool CefAltSureciMi(int argc, char** argv) {
    for (int i = 1; i < argc && argv && argv[i]; ++i)
        if (std::strstr(argv[i], kTurAnahtari))
            return true;
    return false;
}

bool CefAltSureciMi(const QStringList& AArgumanlar) {
    for (qsizetype i = 1; i < AArgumanlar.size(); ++i)
        if (AArgumanlar[i].contains(QLatin1String(kTurAnahtari)))
            return true;
    return false;
}

TCefBaslatmaOrtami TCefBaslatmaOrtami::Platform() {
    TCefBaslatmaOrtami o;
    o.KomutSatiri = [] { return platform::KomutSatiri(); };
    o.ProgramDosyasi = [] { return platform::ProgramDosyasi(); };
    o.Ortam = SurecOrtami();
    o.NuvraXSistemi = [] { return platform::NuvraXSistemi(); };
    o.GrafikAdaptoruVar = [] {
        // 0 not probed, 1 a usable hardware adapter, 2 none: the machine does not change while we run.
        static int sonuc = 0;
        if (sonuc == 0)
            sonuc = platform::DonanimGrafikAdaptoruVar() ? 1 : 2;
        return sonuc == 1;
    };
    o.PlaniUygula = [](const TCefBaslatmaPlani& APlan) { CefBaslatmaPlaniniUygula(APlan); };
    o.LogKlasoru = [] { return UygulamaKlasorleri().LogKlasoru; };
    return o;
}

TNxwCefSonucu NxwCefBaslat(const QString& AAyarDosyasi, const QString& AVeriKlasoru,
                           const TCefLogYazici& ALog, bool AAltSurecProgramiKullan) {
    return NxwCefBaslat(TCefBaslatmaOrtami::Platform(), AAyarDosyasi, AVeriKlasoru, ALog,
                        AAltSurecProgramiKullan);
}

TNxwCefSonucu NxwCefBaslat(const TCefBaslatmaOrtami& AOrtam, const QString& AAyarDosyasi,
                           const QString& AVeriKlasoru, const TCefLogYazici& ALog,
                           bool AAltSurecProgramiKullan) {
    const auto yaz = [&ALog](const QString& AMetin) {
        if (ALog)
            ALog(AMetin);
    };
    TNxwCefSonucu s;
    TCefSurecDurumu d;
    bool altSurec = false;
    try {
        altSurec = CefAltSureciMi(AOrtam.KomutSatiri());
        const TMotorAyarlari ayarlar = MotorAyarlariniOku(AAyarDosyasi);
        const QString programDosyasi = AOrtam.ProgramDosyasi();

        // 1. The runtime; the registry is not asked when the settings forbid Chromium.
        TCalismaZamaniGirdisi girdi;
        if (!ayarlar.CefYasak()) {
            girdi.Ortam = AOrtam.Ortam(QString::fromLatin1(kCalismaZamaniOrtami)).value_or(QString());
            girdi.Kayit = KayittakiCalismaZamani(AOrtam.Ortam);
            girdi.IniKlasor = ayarlar.CefKlasor;
            girdi.ProgramKlasoru = programDosyasi.isEmpty() ? QString() : QFileInfo(programDosyasi).path();
        }
        const TCalismaZamaniSonucu calismaZamani =
            CalismaZamaniBul(ayarlar, girdi, platform::CefIsaretDosyasi());
        if (!calismaZamani.Bulundu()) {
            s.DurumMetni = calismaZamani.Neden;
            d.DurumMetni = s.DurumMetni;
            if (!altSurec)
                yaz(QStringLiteral("CEF: ") + calismaZamani.Neden);
            Durum() = d;
            return s;
        }
        // 2. The runtime folder is remembered.
        s.CalismaZamaniKlasoru = calismaZamani.Klasor;
        d.CalismaZamaniKlasoru = calismaZamani.Klasor;
        if (altSurec) {
            // The program entry serves Chromium's sub-processes before it gets here (CefAltSureciMi); should
            // one arrive all the same, it has nothing of the browser's to prepare and ends.
            s.AltSurec = true;
            Durum() = d;
            return s;
        }

        // 3 to 10: the settings, as one plan.
        TCefPlanGirdisi p;
        p.Ayarlar = ayarlar;
        p.CalismaZamani = calismaZamani.Klasor;
        p.GpuKipi = GpuKipiniCoz(ayarlar.GpuKipi, AOrtam.NuvraXSistemi, AOrtam.GrafikAdaptoruVar);
        p.ProgramDosyasi = programDosyasi;
        p.VeriKlasoru = AVeriKlasoru;
        if (AOrtam.LogKlasoru)
            p.LogKlasoru = AOrtam.LogKlasoru();
        const QString altProgram = calismaZamani.Klasor + platform::CefAltSurecProgramAdi();
        if (AAltSurecProgramiKullan && QFileInfo::exists(altProgram))
            p.AltSurecProgrami = altProgram;
        p.KaynaklarVar = QFileInfo(calismaZamani.Klasor + QString::fromLatin1(kCefKaynakDosyasi)).isFile();
        p.DillerVar = DillerVar(calismaZamani.Klasor);
        p.MevcutBayraklar = AOrtam.Ortam(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).value_or(QString());
        const TCefBaslatmaPlani plan = CefBaslatmaPlaniKur(p);
        // There is no Qt WebEngine counterpart of the wrapper's handler for an already running application
        // launched again with the same profile: Qt WebEngine never opens a window of its own for a second
        // launch, so nothing is installed for it.

        // 11. What can keep Chromium from starting is checked now, while the start can still say so.
        QString hata;
        TCefBaslatmaHatasi hataNo = TCefBaslatmaHatasi::Beklenmeyen;
        if (!QDir().mkpath(plan.ProfilKoku)) {
            hataNo = TCefBaslatmaHatasi::ProfilKokuOlusturulamadi;
            hata = QStringLiteral("profil klasoru olusturulamadi: ") + plan.ProfilKoku;
        } else if (!platform::Calistirilabilir(plan.CalistirilacakAltSurec)) {
            hataNo = TCefBaslatmaHatasi::AltSurecCalistirilamaz;
            hata = QStringLiteral("alt surec programi calistirilamiyor: ") + plan.CalistirilacakAltSurec;
        }
        if (!hata.isEmpty()) {
            s.DurumMetni = BaslatilamadiMetni(hataNo, hata);
            d.DurumMetni = s.DurumMetni;
            yaz(QStringLiteral("CEF: ") + s.DurumMetni);
            Durum() = d;
            return s;
        }
        // Without the log folder Chromium simply has no log file.
        for (const QString& klasor : plan.Klasorler)
            QDir().mkpath(klasor);
        AOrtam.PlaniUygula(plan);

        s.Basladi = true;
        s.DurumMetni = QStringLiteral("CEF ") + calismaZamani.Klasor + QStringLiteral(" (gpu_kipi=") +
                       p.GpuKipi + QLatin1Char(')');
        d.Basladi = true;
        d.DurumMetni = s.DurumMetni;
        d.AltSurecProgrami = plan.AltSurecProgrami;
        d.ProfilKoku = plan.ProfilKoku;
        d.OnbellekKlasoru = plan.OnbellekKlasoru;
        Durum() = d;
        yaz(QStringLiteral("CEF hazir: ") + s.DurumMetni);
        return s;
    } catch (const std::exception& e) {
        s = TNxwCefSonucu();
        s.DurumMetni = BaslatilamadiMetni(TCefBaslatmaHatasi::Beklenmeyen, HataMetni(e));
    } catch (...) {
        s = TNxwCefSonucu();
        s.DurumMetni = BaslatilamadiMetni(TCefBaslatmaHatasi::Beklenmeyen, QStringLiteral("bilinmeyen hata"));
    }
    TCefSurecDurumu hatali;
    hatali.DurumMetni = s.DurumMetni;
    Durum() = hatali;
    if (!altSurec) {
        try {
            yaz(QStringLiteral("CEF: ") + s.DurumMetni);
        } catch (...) {
        }
    }
    return s;
}

void NxwCefKapat() {
    if (!Durum().Basladi)
        return;
    Durum().Basladi = false;
    std::fflush(stderr);
}

} // namespace nuvra
