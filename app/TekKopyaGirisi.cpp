/*
 * Decides at start whether this process runs or hands its arguments to a copy that already does,
 * and then answers later starts over a socket. TekKopyaDevret fills one shared TDurum with the
 * folder, the listening descriptor and its findings; TekKopyaHizmeti later logs the findings,
 * gives the descriptor to a server object and writes the pid file. A request is answered straight
 * away, while raising the window is passed to the main thread. TekKopyaDevirYap and TekKopyaBitir
 * both stop the server and differ in what they do with the pid file.
 */
#include "app/TekKopyaGirisi.h"

#include "app/uIniHelper.h"
#include "app/uMatrixLogger.h"
#include "base/HataKorumasi.h"
#include "platform/TekKopya.h"
#include "platform/Zaman.h"

#include <QFile>

#include <cstdio>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace nuvra {

namespace {

const QString kEtiket = QStringLiteral("[TEK-KOPYA] ");
const QString kPidBolumu = QStringLiteral("tek_kopya");

// OneGetir is used without Kilit, which holds only as long as its setter and the queued requests
// both run on the main thread.
struct TDurum {
    std::mutex Kilit;
    QString Klasor;
    QStringList Bulgular; // what the check found, for the log once it runs
    int DinlemeFd = -1;
    std::unique_ptr<platform::TTekKopyaSunucusu> Sunucu;
    std::function<void(bool, const QStringList&)> OneGetir; // main thread only
};

TDurum& Durum() {
    static TDurum d;
    return d;
}

bool PidYaz(const QString& ADosya, long APid) {
    TIniDosyasi ini;
    ini.Yaz(kPidBolumu, QStringLiteral("pid"), QString::number(APid));
    QString hata;
    if (!ini.Kaydet(ADosya, &hata)) {
        TMatrixLogger::Warning(kEtiket + QStringLiteral("pid dosyasi yazilamadi: ") + ADosya + " " + hata);
        return false;
    }
    return true;
}

} // namespace

// The first match decides, and an empty list gives false. "--mesaj" must match in full, so
// "--mesajlar" does not count, while "--bildirim" is a prefix that may carry more text. The link
// schemes ignore case, as URI schemes do.
bool MesajSekmesiIsteniyor(const QStringList& AArgumanlar) {
    for (const QString& a : AArgumanlar) {
        if (a == QLatin1String("--mesaj") || a.startsWith(QLatin1String("--bildirim")) ||
            a.startsWith(QLatin1String("matrix:"), Qt::CaseInsensitive) ||
            a.startsWith(QLatin1String("nuvram:"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString TekKopyaPidDosyasi() {
    TDurum& d = Durum();
    std::lock_guard<std::mutex> kilit(d.Kilit);
    return d.Klasor.isEmpty() ? QString() : d.Klasor + '/' + QString::fromLatin1(platform::kTekKopyaPidAdi);
}

// A check that fails ends in false, so the program starts rather than being kept from running. The
// reasons are collected in Bulgular because there is no log to write them to yet.
bool TekKopyaDevret(const QStringList& AArgumanlar) {
    TDurum& d = Durum();
    try {
        QString neden;
        const QString klasor = platform::KullaniciCalismaKlasoru(&neden);
        if (!neden.isEmpty())
            d.Bulgular << neden;
        if (klasor.isEmpty()) {
            d.Bulgular << QStringLiteral("calisma klasoru yok -> tek kopya denetimi yapilmadi");
            return false;
        }
        const platform::TTekKopyaDenemesi deneme = platform::TekKopyaDene(
            klasor + '/' + QString::fromLatin1(platform::kTekKopyaSoketAdi), AArgumanlar);
        using S = platform::TTekKopyaDenemesi::TSonuc;
        if (deneme.Sonuc == S::Devredildi) {
            const QByteArray satir =
                "Nuvra zaten calisiyor: istek calisan kopyaya iletildi (" + deneme.Cevap.toUtf8() + ")\n";
            std::fwrite(satir.constData(), 1, static_cast<std::size_t>(satir.size()), stdout);
            std::fflush(stdout);
            return true;
        }
        // Taken only now, so that the lock is not held during the attempt to reach another copy.
        std::lock_guard<std::mutex> kilit(d.Kilit);
        d.Klasor = klasor;
        if (!deneme.Neden.isEmpty())
            d.Bulgular << deneme.Neden;
        // Only the owner of the socket keeps a descriptor. Otherwise DinlemeFd stays -1, which
        // later makes TekKopyaHizmeti return without serving.
        if (deneme.Sonuc == S::Sahip)
            d.DinlemeFd = deneme.DinlemeFd;
        else
            d.Bulgular << QStringLiteral("bu kopya ikinci olarak calisiyor (istekleri baska kopya karsilar)");
    } catch (...) {
        d.Bulgular << QStringLiteral("denetim hatasi -> bu kopya calisiyor");
    }
    return false;
}

void TekKopyaHizmeti() {
    TDurum& d = Durum();
    try {
        std::lock_guard<std::mutex> kilit(d.Kilit);
        for (const QString& b : d.Bulgular)
            TMatrixLogger::Warning(kEtiket + b);
        d.Bulgular.clear();
        // An existing Sunucu means that serving has begun, so a second call does no more than log
        // new findings.
        if (d.DinlemeFd < 0 || d.Sunucu)
            return;
        const QString soket = d.Klasor + '/' + QString::fromLatin1(platform::kTekKopyaSoketAdi);
        d.Sunucu = std::make_unique<platform::TTekKopyaSunucusu>(d.DinlemeFd, soket);
        // The descriptor now belongs to the server; clearing it here keeps TekKopyaBitir from
        // closing it as well.
        d.DinlemeFd = -1;
        const QString cevap = QStringLiteral("TAMAM pid=") + QString::number(static_cast<long>(::getpid()));
        d.Sunucu->Baslat(
            [cevap](const QStringList& AArgumanlar) {
                const bool mesaj = MesajSekmesiIsteniyor(AArgumanlar);
                // Argument values may be links with tokens in them: only their number is logged.
                TMatrixLogger::Info(kEtiket + QStringLiteral("ikinci baslatma istegi alindi (arguman=") +
                                    QString::number(AArgumanlar.size()) + QStringLiteral(" sekme=") +
                                    (mesaj ? QStringLiteral("mesaj") : QStringLiteral("aktif")) + ')');
                // The handler queues the raise and returns its answer without waiting for it.
                // OneGetir is looked up when the queued call runs, so a call that runs before
                // TekKopyaPenceresi raises nothing.
                platform::Zaman().AnaKuyruk([mesaj, AArgumanlar] {
                    TDurum& d = Durum();
                    if (d.OneGetir) {
                        d.OneGetir(mesaj, AArgumanlar);
                        TMatrixLogger::Info(kEtiket + QStringLiteral("pencere one getirildi") +
                                            (mesaj ? QStringLiteral(" (mesaj sekmesi)") : QString()));
                    }
                });
                return cevap;
            },
            [](const QString& ASatir) { TMatrixLogger::Warning(kEtiket + ASatir); });
        TMatrixLogger::Info(kEtiket + QStringLiteral("istekler dinleniyor: ") + soket);
        // Written after the server has started, so that the file does not name this process before
        // it serves.
        PidYaz(d.Klasor + '/' + QString::fromLatin1(platform::kTekKopyaPidAdi),
               static_cast<long>(::getpid()));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(kEtiket + QStringLiteral("hizmet baslatilamadi: ") + HataMetni(e));
    }
}

void TekKopyaPenceresi(std::function<void(bool AMesajSekmesi, const QStringList& AArgumanlar)> AOneGetir) {
    Durum().OneGetir = std::move(AOneGetir);
}

// Sunucu is stopped but kept until TekKopyaBitir drops it. If process 500 restarts as 612, the
// file now says 612, and TekKopyaBitir in 500 then leaves it alone. A pid of 0 or less leaves the
// file unchanged.
void TekKopyaDevirYap(long AYeniPid) {
    TDurum& d = Durum();
    try {
        std::lock_guard<std::mutex> kilit(d.Kilit);
        if (d.Sunucu)
            d.Sunucu->Durdur();
        if (!d.Klasor.isEmpty() && AYeniPid > 0)
            PidYaz(d.Klasor + '/' + QString::fromLatin1(platform::kTekKopyaPidAdi), AYeniPid);
    } catch (...) {
    }
}

void TekKopyaBitir() {
    TDurum& d = Durum();
    try {
        std::lock_guard<std::mutex> kilit(d.Kilit);
        if (d.Sunucu)
            d.Sunucu->Durdur();
        d.Sunucu.reset();
        if (d.DinlemeFd >= 0)
            ::close(d.DinlemeFd);
        d.DinlemeFd = -1;
        if (d.Klasor.isEmpty())
            return;
        const QString dosya = d.Klasor + '/' + QString::fromLatin1(platform::kTekKopyaPidAdi);
        const TIniDosyasi ini = TIniDosyasi::Oku(dosya);
        // The default of -1 equals no real process id, so a file without a pid is not removed.
        if (ini.Tamsayi(kPidBolumu, QStringLiteral("pid"), -1) == static_cast<int>(::getpid()))
            QFile::remove(dosya);
    } catch (...) {
    }
}

} // namespace nuvra
