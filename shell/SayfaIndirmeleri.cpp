/*
 * Accepts each offered download at once, follows it to its end and tells the user through toasts.
 * Istendi chooses folder and name and lets SorulmaliMi decide whether to ask; an asked download is
 * held paused in a side folder. The answer and the download's end can come in either order, so
 * both are noted in a shared TDurum, and Bitir settles the matter when a no has come or nothing
 * more is awaited. Callbacks that use this object check FCanli first, as they may outlive it.
 */
#include "shell/SayfaIndirmeleri.h"

#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "base/UrlLogFormu.h"
#include "bridge/Indirmeler.h"
#include "platform/Zaman.h"
#include "services/uNuvraToast.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace nuvra {

namespace {

// Kilobytes are rounded up, so 1 byte reads 1 KB and 1025 bytes read 2 KB. From 1048576 bytes on
// it is megabytes with one decimal: 1572864 reads 1.5 MB.
QString Boyut(std::int64_t ABayt) {
    if (ABayt < 1024 * 1024)
        return QString::number((ABayt + 1023) / 1024) + QStringLiteral(" KB");
    return QString::number(double(ABayt) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

} // namespace

TSayfaIndirmeleri::TSayfaIndirmeleri(TSoru ASor, std::function<void(const QString&)> AGoster,
                                     std::function<QString()> AKlasor)
    : FSor(std::move(ASor)), FGoster(std::move(AGoster)), FKlasor(std::move(AKlasor)) {}

TSayfaIndirmeleri::~TSayfaIndirmeleri() {
    *FCanli = false;
}

bool TSayfaIndirmeleri::SorulmaliMi(const QString& AUrl, const QString& ASayfaUrl) {
    // Only what came over HTTPS is the ecosystem's.
    const auto https = [](const QString& AAdres) {
        return QUrl(AAdres).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
               EkosistemUrlsiMi(AAdres);
    };
    // The page is tested first: one from outside leads to a question whatever address the file
    // has.
    if (!https(ASayfaUrl))
        return true;
    const QString sema = QUrl(AUrl).scheme().toLower();
    // These addresses name no host to test. The page has already passed, and the file is taken as
    // its own.
    if (sema == QLatin1String("data") || sema == QLatin1String("blob"))
        return false;
    return !https(AUrl);
}

// What one download is waiting for: the user's answer, and (for an asked one) its own end.
struct TSayfaIndirmeleri::TDurum {
    QString Klasor, Ad, Yol; // where it is written now
    // Cevaplandi is apart from Evet so that no answer yet differs from a no. Bitti makes Bitir act
    // once.
    bool Soruldu = false, Cevaplandi = false, Evet = false, Bitti = false;
    // Empty until the engine has reported an end.
    std::optional<TIndirmeSonu> Son;
    QString Hata;
    // Starts at -1 so that step 0 already counts as a change and brings up the first toast.
    std::int64_t SonAdim = -1;
};

void TSayfaIndirmeleri::Istendi(const std::shared_ptr<TSayfaIndirmesi>& AIndirme) {
    const QString klasor = FKlasor ? FKlasor() : QString();
    if (klasor.isEmpty()) {
        TMatrixLogger::Error(QStringLiteral("[INDIRME] indirme klasoru yok, reddedildi: ") +
                             UrlLogFormu(AIndirme->Url()));
        ToastError(QStringLiteral("İndirilemedi: indirme klasörü yok"));
        return;
    }
    // Noted before any question, so a refused download's address is known too. The newest is in
    // front, and beyond 16 the oldest drops out.
    FSonAdresler.prepend(QUrl(AIndirme->Url()));
    if (FSonAdresler.size() > 16)
        FSonAdresler.removeLast();
    auto d = std::make_shared<TDurum>();
    d->Klasor = klasor;
    d->Ad = BenzersizIndirmeAdi(klasor, GuvenliIndirmeAdi(AIndirme->OnerilenAd()));
    d->Soruldu = SorulmaliMi(AIndirme->Url(), AIndirme->SayfaUrl());
    TMatrixLogger::Info(QStringLiteral("[INDIRME] istendi ad=") + d->Ad + QStringLiteral(" sayfa=") +
                        UrlLogFormu(AIndirme->SayfaUrl()) + QStringLiteral(" kaynak=") +
                        UrlLogFormu(AIndirme->Url()) +
                        (d->Soruldu ? QStringLiteral(" -> soruluyor") : QString()));
    // The engine starts a download only while it offers it: one that waits for the user's answer is written,
    // paused, into a private folder inside the downloads folder and moved to its name only after a yes.
    const QString hedefKlasor = d->Soruldu ? klasor + QStringLiteral("/.nuvra-bekleyen") : klasor;
    if (d->Soruldu && !QDir().mkpath(hedefKlasor)) {
        ToastError(QStringLiteral("İndirilemedi: ") + d->Ad);
        return;
    }
    d->Yol = QDir(hedefKlasor).filePath(d->Ad);
    // The handlers are set before Kabul, so progress or an end reported from within that call is
    // not lost.
    Izle(AIndirme, d);
    AIndirme->Kabul(hedefKlasor, d->Ad);
    if (!d->Soruldu)
        return;
    AIndirme->Duraklat();
    const QString host = QUrl(AIndirme->SayfaUrl()).host();
    const QString kaynak = QUrl(AIndirme->Url()).host();
    // The file's host is added in brackets only when there is one and it differs from the page's
    // host.
    const QString metin =
        (host.isEmpty() ? QStringLiteral("Bir sayfa") : host) +
        QStringLiteral(" bir dosya indirmek istiyor") +
        (kaynak.isEmpty() || kaynak == host ? QString()
                                            : QStringLiteral(" (") + kaynak + QStringLiteral(")")) +
        QStringLiteral(":\n") + d->Ad + QStringLiteral("\n\nİndirilenler klasörüne kaydedilsin mi?");
    // The callback owns AIndirme and d, so both live until the question is answered, however long
    // that takes.
    FSor(metin, [this, AIndirme, d, canli = FCanli](bool AEvet) {
        if (!*canli)
            return;
        TMatrixLogger::Info(QStringLiteral("[INDIRME] kullanici ") +
                            (AEvet ? QStringLiteral("izin verdi") : QStringLiteral("reddetti")));
        // Set before Iptal, which may report the end from inside the call; OnBitti then finds the
        // question answered. The Bitir it queues does nothing, as the one below has already run.
        d->Cevaplandi = true;
        d->Evet = AEvet;
        if (!AEvet)
            AIndirme->Iptal();
        // A download that ended while the question was open reports no further end, so a yes has
        // to settle it here. Otherwise a yes lets it run on, and OnBitti leads to Bitir later.
        if (d->Son || !AEvet)
            Bitir(AIndirme, d);
        else
            AIndirme->Surdur();
    });
}

bool TSayfaIndirmeleri::IndirmeAdresiMi(const QString& AUrl) const {
    // Compared as parsed addresses, not as text. An empty address is ruled out first.
    return !AUrl.isEmpty() && FSonAdresler.contains(QUrl(AUrl));
}

void TSayfaIndirmeleri::Izle(const std::shared_ptr<TSayfaIndirmesi>& AIndirme,
                             const std::shared_ptr<TDurum>& AD) {
    // This set keeps a running download alive until Bitir takes it out.
    FSuranlar.insert(AIndirme);
    AIndirme->OnIlerleme = [AD](std::int64_t AAlinan, std::int64_t AToplam) {
        if (AD->Soruldu && !AD->Evet)
            return;
        // One toast update per tenth (or per megabyte when the size is unknown), not one per block.
        const std::int64_t adim = AToplam > 0 ? AAlinan * 10 / AToplam : AAlinan / (1024 * 1024);
        // With 1000 bytes in total, 250 received is step 2 and shows 25%; 290 is step 2 as well
        // and shows nothing new.
        if (adim == AD->SonAdim)
            return;
        AD->SonAdim = adim;
        ToastLoading(
            QStringLiteral("İndiriliyor: ") + AD->Ad + QStringLiteral(" (") +
            (AToplam > 0 ? QString::number(AAlinan * 100 / AToplam) + QStringLiteral("%") : Boyut(AAlinan)) +
            QStringLiteral(")"));
    };
    // The download is held weakly: a shared pointer inside its own handler would keep it alive for
    // good.
    AIndirme->OnBitti = [this, AD, z = std::weak_ptr<TSayfaIndirmesi>(AIndirme),
                         canli = FCanli](TIndirmeSonu ASon, const QString& AHata) {
        // The first end reported counts; later ones are ignored.
        if (!*canli || AD->Son)
            return;
        AD->Son = ASon;
        AD->Hata = AHata;
        // An asked download that ended before the answer waits for it.
        if (AD->Soruldu && !AD->Cevaplandi)
            return;
        // Not from inside the download's own call.
        platform::Zaman().AnaKuyruk([this, AD, z, canli] {
            if (const auto b = z.lock(); b && *canli)
                Bitir(b, AD);
        });
    };
}

void TSayfaIndirmeleri::Bitir(const std::shared_ptr<TSayfaIndirmesi>& AIndirme,
                              const std::shared_ptr<TDurum>& AD) {
    // AIndirme must be the caller's own pointer and not a reference to the set's element, which
    // this destroys.
    FSuranlar.erase(AIndirme);
    if (AD->Bitti)
        return;
    AD->Bitti = true;
    // A no outweighs the download's own result: even a file that arrived whole is removed.
    if (AD->Soruldu && !AD->Evet) {
        QFile::remove(AD->Yol);
        TMatrixLogger::Info(QStringLiteral("[INDIRME] reddedildi: ") + AD->Ad);
        ToastWarning(QStringLiteral("İndirme iptal edildi: ") + AD->Ad);
        return;
    }
    // With a yes, or with no question asked, both callers come here only after Son is set; Hata is
    // the fallback.
    TIndirmeSonu son = AD->Son.value_or(TIndirmeSonu::Hata);
    QString yol = AD->Yol;
    if (son == TIndirmeSonu::Tamam && AD->Soruldu) {
        // Named now, as another file may have taken the name while the question was open.
        AD->Ad = BenzersizIndirmeAdi(AD->Klasor, AD->Ad);
        yol = QDir(AD->Klasor).filePath(AD->Ad);
        // QFile::rename does not overwrite: if the name is taken after all, it fails, the waiting
        // file is removed and the download is reported as failed.
        if (!QFile::rename(AD->Yol, yol)) {
            QFile::remove(AD->Yol);
            son = TIndirmeSonu::Hata;
            AD->Hata = QStringLiteral("dosya yerine konamadi");
        }
    } else if (son != TIndirmeSonu::Tamam && AD->Soruldu) {
        QFile::remove(AD->Yol);
    }
    switch (son) {
    case TIndirmeSonu::Tamam:
        TMatrixLogger::Info(QStringLiteral("[INDIRME] tamam: ") + yol);
        // The button can be pressed long after this returns, so the path is copied and the flag
        // checked at that time.
        if (TNuvraToast* t = TNuvraToast::Mevcut())
            t->ShowEylemli(QStringLiteral("İndirildi: ") + AD->Ad, TToastType::ttSuccess, 8000,
                           QStringLiteral("Klasörde göster"), [this, yol, canli = FCanli] {
                               if (*canli && FGoster)
                                   FGoster(yol);
                           });
        break;
    case TIndirmeSonu::Iptal:
        TMatrixLogger::Info(QStringLiteral("[INDIRME] iptal: ") + AD->Ad);
        ToastWarning(QStringLiteral("İndirme iptal edildi: ") + AD->Ad);
        break;
    case TIndirmeSonu::Hata:
        TMatrixLogger::Warning(QStringLiteral("[INDIRME] hata: ") + AD->Ad + QStringLiteral(" - ") +
                               AD->Hata);
        ToastError(QStringLiteral("İndirilemedi: ") + AD->Ad +
                   (AD->Hata.isEmpty() ? QString() : QStringLiteral(" (") + AD->Hata + QStringLiteral(")")));
        break;
    }
}

} // namespace nuvra
