#include "health/SoketTazeleyici.h"

#include "app/TekKopyaGirisi.h"
#include "app/uMatrixLogger.h"
#include "app/uWebViewCacheTemizle.h"
#include "app/YerlesikAyarlar.h"
#include "base/HataKorumasi.h"
#include "base/TekUcus.h"
#include "bridge/KopruLogGizleme.h"
#include "health/UrlYoklama.h"
#include "platform/Klasorler.h"
#include "platform/YenidenBaslat.h"
#include "platform/Zaman.h"
#include "session/uMatrixGlobal.h"

#include <QCoreApplication>

#include <exception>

namespace nuvra {

namespace {

const QString kSt = QStringLiteral("[OT573f] ");

} // namespace

void TSoketTazeleyici::SoketCurumesiTazele(const QString& AImzaSn) {
    const std::shared_ptr<TSoketTazeleDurumu> durum = FSoketTazele;
    if (!TekUcusAl(durum->FSoketTazeleAktif))
        return;
    // Given back when the last copy goes: on a return here, or when the worker has run.
    auto tutucu = TekUcusTutucusu(durum, durum->FSoketTazeleAktif);
    try {
        const std::uint32_t son = durum->FSoketTazeleSonTick.load();
        // The stamp on file covers the copy that an earlier restart started.
        const QString beklemeDosyasi = SoketTazeleBeklemeDosyasi(TWebViewCacheTemizleyici::AppDataPathAl());
        if ((son != 0 && platform::Zaman().Tick32() - son < kSoketTazeleBeklemeMs) ||
            SoketTazeleBeklemedeMi(beklemeDosyasi, platform::Zaman().Tick64())) {
            TMatrixLogger::Warning(kSt +
                                   QStringLiteral("soket_tazele istegi cooldown icinde (10dk) - atlandi"));
            return;
        }
        // The page's own figure, as page text reaches the log.
        const QString imza = KopruLogMetni(AImzaSn, 40);
        const QString varsayilanHost = YerlesikAyarlar().EvSunucusu;
        TYenidenBaslatici yenidenBaslat = FYenidenBaslatici
                                              ? FYenidenBaslatici
                                              : TYenidenBaslatici([](const QString& AP, const QString& AN) {
                                                    return platform::GecikmeliYenidenBaslat(AP, AN);
                                                });
        std::function<void()> sonlandir = FSonlandirici ? FSonlandirici : std::function<void()>([] {
            if (QCoreApplication::instance())
                QCoreApplication::quit();
        });
        platform::Zaman().Isci([tutucu, durum, imza, varsayilanHost, beklemeDosyasi, yenidenBaslat,
                                sonlandir] {
            try {
                QString evSunucusu;
                Sessiz([&] { evSunucusu = MatrixGlobal().HomeServer.Deger(); });
                const QString url = SoketTazeleYoklamaUrl(evSunucusu, varsayilanHost);
                if (!UrlCanliMi(url, kSoketTazeleYoklamaMs)) {
                    // The page's silence is a real outage, which the offline screens deal with.
                    TMatrixLogger::Warning(kSt + QStringLiteral("JS imza (") + imza +
                                           QStringLiteral("sn) var AMA taze baglanti DA basarisiz -> GERCEK "
                                                          "kesinti/ag sorunu, oz-tazeleme YAPILMIYOR"));
                    return;
                }
                const std::uint64_t simdi = platform::Zaman().Tick64();
                durum->FSoketTazeleSonTick.store(static_cast<std::uint32_t>(simdi));
                const QString program = platform::ProgramDosyasi();
                TMatrixLogger::Warning(
                    kSt + QStringLiteral("SOKET CURUMESI DOGRULANDI (JS imza ") + imza +
                    QStringLiteral("sn cevapsiz, taze baglanti SAGLIKLI) -> EXE OZ-TAZELEME: ") + program);
                // A cooldown that is not on file would not hold for the new copy: no restart without it.
                QString hata;
                if (!SoketTazeleYenidenBaslatmaKaydet(beklemeDosyasi, simdi, &hata)) {
                    TMatrixLogger::Error(kSt + QStringLiteral("bekleme suresi kaydedilemedi (") + hata +
                                         QStringLiteral(") - EXE kapanmiyor"));
                    return;
                }
                const QString neden = QStringLiteral("soket_tazele (JS imza ") + imza +
                                      QStringLiteral("sn cevapsiz), onceki pid=") +
                                      QString::number(static_cast<long>(QCoreApplication::applicationPid()));
                // Without a new copy on its way, ending this one would leave the user with no program.
                const long yeniPid = yenidenBaslat(program, neden);
                if (yeniPid <= 0) {
                    TMatrixLogger::Warning(kSt + QStringLiteral("yeni kopya baslatilamadi - EXE kapanmiyor"));
                    return;
                }
                // The new copy must find no running copy to hand over to; a script that follows the program
                // finds the new copy's process id where it found this one's.
                TekKopyaDevirYap(yeniPid);
                platform::Zaman().AnaKuyruk([sonlandir, yeniPid] {
                    Sessiz([yeniPid] {
                        TMatrixLogger::Warning(
                            kSt + QStringLiteral("EXE kapaniyor - yeni kopya bu surec bitince acilir (pid=") +
                            QString::number(yeniPid) + ')');
                    });
                    sonlandir();
                });
            } catch (const std::exception& e) {
                TMatrixLogger::Warning(kSt + QStringLiteral("soket_tazele hata: ") + HataMetni(e));
            } catch (...) {
                TMatrixLogger::Warning(kSt + QStringLiteral("soket_tazele hata: bilinmeyen hata"));
            }
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(kSt + QStringLiteral("soket_tazele hata: ") + HataMetni(e));
    }
}

} // namespace nuvra
