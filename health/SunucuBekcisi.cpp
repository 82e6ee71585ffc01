#include "health/SunucuBekcisi.h"

#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "base/TekUcus.h"
#include "session/uMatrixGlobal.h"

namespace nuvra {

using namespace Qt::Literals::StringLiterals;

namespace {

// Lowers the monitor's flag when the probe step is gone: after it ran, however it left, or when its
// thread never started.
} // namespace

void TSunucuBekcisi::Baslat() {
    // A second call keeps the running timer; building a new one would start the 20 s period again.
    if (FSunucuIzle_t)
        return;
    FSunucuIzle_t = std::make_unique<platform::TZamanlayici>(
        20000, [this] { Tik(); }, /*ATekSefer=*/false);
    FSunucuIzle_t->SetEnabled(true);
}

void TSunucuBekcisi::Tik() {
    Sessiz([this] { JsTemasDamgaOku(); });
    Sessiz([this] { SunucuIzleKontrol(); });
    Sessiz([this] { FPencere.YavasTikSonrasi(); });
}

void TSunucuBekcisi::JsTemasDamgaOku() {
    TTMSFNCWebBrowser* wb = FPencere.Gorunum(1);
    if (!wb)
        return;
    try {
        // The answer comes after this tick's monitoring step: each decision uses an earlier reading, aged.
        wb->ExecuteJavaScript(JsTemasDamgaBetigi(), [this, canli = FCanli](const QString& ACevap) {
            if (!*canli)
                return;
            Sessiz([&] {
                if (const std::optional<std::int64_t> yas = JsTemasCevabiCoz(ACevap)) {
                    FJsTemasYasMs = *yas;
                    FJsTemasTick = platform::Zaman().Tick64();
                }
            });
            Sessiz([this] { MesajGeriGetirmeAdimi(); });
        });
    } catch (...) {
    }
}

bool TSunucuBekcisi::JsTemasTazeMi(std::int64_t& AEfektifYasMs) const {
    return JsTemasDamgasiTazeMi(platform::Zaman().Tick64(), FJsTemasTick, FJsTemasYasMs, AEfektifYasMs);
}

void TSunucuBekcisi::SunucuIzleKontrol() {
    const std::shared_ptr<TSunucuIzleDurumu> durum = FDurum;
    if (!TekUcusAl(durum->FSunucuIzleAktif))
        return; // a probe is running
    auto tutucu = TekUcusTutucusu(durum, durum->FSunucuIzleAktif);
    try {
        // A signed-out page may teach the home server too: only a holder of an identity token is signed in.
        QString homeServer;
        bool girisli = false;
        Sessiz([&] {
            homeServer = MatrixGlobal().HomeServer.trimmed();
            girisli = MatrixGlobal().LoginVarMi();
        });
        if (homeServer.isEmpty() || !girisli)
            return; // nobody signed in

        std::int64_t yas = -1;
        if (JsTemasTazeMi(yas) && FSunucuIzleAtlama < kArdisikAtlamaSiniri) {
            ++FSunucuIzleAtlama;
            ++FYoklamaAtlandi;
            TMatrixLogger::Warning(
                u"[OT674-YOKLAMA] ATLANDI (sunucu kanitli ayakta) js-temas-yas=%d ms esik=%d "
                u"ardisik-atlama=%d/%d atildi=%d atlandi=%d"_s,
                {static_cast<long long>(yas), static_cast<long long>(kJsTemasEsikMs), FSunucuIzleAtlama,
                 kArdisikAtlamaSiniri, FYoklamaAtildi, FYoklamaAtlandi});
            return;
        }
        FSunucuIzleAtlama = 0;
        ++FYoklamaAtildi;
        if (yas == -1)
            TMatrixLogger::Warning(
                u"[OT674-YOKLAMA] YAPILIYOR js-temas damgasi YOK (guvenli taraf) atildi=%d atlandi=%d"_s,
                {FYoklamaAtildi, FYoklamaAtlandi});
        else
            TMatrixLogger::Warning(
                u"[OT674-YOKLAMA] YAPILIYOR js-temas-yas=%d ms (esik=%d) atildi=%d atlandi=%d"_s,
                {static_cast<long long>(yas), static_cast<long long>(kJsTemasEsikMs), FYoklamaAtildi,
                 FYoklamaAtlandi});

        // The worker owns the flag from here on; this object is reached only through the main-thread queue.
        platform::Zaman().Isci([tutucu, durum, homeServer, this, canli = FCanli] {
            const std::optional<TSunucuBildirimi> bildirim = SunucuYoklamasiYap(*durum, homeServer);
            if (!bildirim)
                return;
            platform::Zaman().AnaKuyruk([this, canli, b = *bildirim] {
                bool girisli = false;
                Sessiz([&] { girisli = MatrixGlobal().LoginVarMi(); });
                if (!*canli || !girisli) // signed out while the probe ran: no one to tell
                    return;
                if (b.Id == kSunucuGeriGeldiBildirimi)
                    MesajGeriGetirmeBaslat(FMesajGeri, platform::Zaman().Tick64());
                SunucuDownBildir(b.Baslik, b.Metin, b.Id);
            });
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(u"[OT673-SUNUCU-IZLE] kontrol hata: "_s + HataMetni(e));
    }
}

void TSunucuBekcisi::MesajGeriGetirmeAdimi() {
    if (!FMesajGeri.Izleniyor || !FPencere.MesajSayfasiAcik())
        return; // the offline page and its recovery poll have the view meanwhile
    std::int64_t yas = -1;
    JsTemasTazeMi(yas);
    const TMesajGeriEylemi eylem =
        MesajGeriGetirmeKarari(FMesajGeri, platform::Zaman().Tick64(), yas, FDurum->FSunucuCevapVerdi.load());
    switch (eylem) {
    case TMesajGeriEylemi::Yok:
        return;
    case TMesajGeriEylemi::Geldi:
        TMatrixLogger::Info(
            u"[OT675-MESAJ-KURTAR] mesaj sayfasi sunucuyla konusuyor (damga=%d ms) -> izleme bitti"_s,
            {static_cast<long long>(yas)});
        return;
    case TMesajGeriEylemi::Yenile:
        TMatrixLogger::Warning(
            u"[OT675-MESAJ-KURTAR] sunucu geri geldi ama mesaj sayfasi sessiz (damga=%d ms) "
            u"-> wb_nuvram Reload deneme=%d/%d"_s,
            {static_cast<long long>(yas), FMesajGeri.Deneme, kMesajDenemeSiniri});
        FPencere.MesajGorunumunuYenile();
        return;
    case TMesajGeriEylemi::OfflineEkran:
        TMatrixLogger::Warning(
            u"[OT675-MESAJ-KURTAR] %d Reload sonrasi mesaj sayfasi hala sessiz (damga=%d ms) "
            u"-> offline ekran (Tekrar Dene)"_s,
            {kMesajDenemeSiniri, static_cast<long long>(yas)});
        FPencere.MesajOfflineEkrani();
        return;
    }
}

void TSunucuBekcisi::SunucuDownBildir(const QString& ABaslik, const QString& AMetin, int AId) {
    try {
        platform::TYerelBildirim b;
        b.Ad = u"sunucu_izle_"_s + QString::number(AId);
        // "Back" takes the place of "down" on screen, and a new "down" that of "back".
        b.Yerine = u"sunucu_izle_"_s + QString::number(AId == 9202 ? 9201 : 9202);
        b.Baslik = ABaslik;
        b.Metin = AMetin;
        b.Ses = true;
        if (FPencere.BildirimSun(b))
            TMatrixLogger::Info(u"[OT521f] yerel bildirim: "_s + ABaslik + u" - "_s + AMetin);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(u"[OT521f] bildirim HATA: "_s + HataMetni(e));
    } catch (...) {
        TMatrixLogger::Error(u"[OT521f] bildirim HATA: bilinmeyen hata"_s);
    }
}

} // namespace nuvra
