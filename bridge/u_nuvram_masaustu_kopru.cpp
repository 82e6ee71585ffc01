/*
 * Carries text lines both ways between the program and a desktop shell on a local pipe;
 * platform::TBoruIs does the pipe work and calls back into TMasaustuKopru. Received bytes collect
 * in FBirikim, are cut at line feeds and wait in the bounded FGelen until GelenleriAlJson drains
 * them. Outgoing lines go from Yaz into the bounded FGiden, are taken by GidenleriAl and settled
 * by GidenlerYazildi, and Bildir passes the results to the main queue. FKilit guards FBagli,
 * FGelen and FGiden; result callbacks run outside it.
 */
#include "bridge/u_nuvram_masaustu_kopru.h"

#include "app/uMatrixLogger.h"
#include "base/JsKacis.h"
#include "bridge/KopruLogGizleme.h"
#include "platform/Zaman.h"

#include <atomic>

namespace nuvra {

namespace {

constexpr qsizetype kLogUzunlugu = 120;
const QString kEtiket = QStringLiteral("[OT814-KOPRU] ");

std::atomic<TMasaustuKopru*>& Kayitli() {
    static std::atomic<TMasaustuKopru*> kopru{nullptr};
    return kopru;
}

// The receive rules for the bytes of one line (its line feed already gone).
QString AlinanSatir(QByteArray ASatir) {
    // Only one carriage return goes: "a\r\n" on the wire gives "a", "a\r\r\n" gives "a\r".
    if (ASatir.endsWith('\r'))
        ASatir.chop(1);
    if (ASatir.startsWith("\xEF\xBB\xBF"))
        ASatir.remove(0, 3);
    return QString::fromUtf8(ASatir);
}

// The send rules: one line, at most kMasaustuSatirSiniri characters, a surrogate pair never cut in half.
QString GidenSatir(QString ASatir) {
    // Yaz ends each message with a line feed, so a break inside the text would split it in two for
    // the reader. "a\r\nb" gets two spaces between a and b.
    ASatir.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (ASatir.size() > kMasaustuSatirSiniri) {
        ASatir.truncate(kMasaustuSatirSiniri);
        // A cut through a pair leaves its high half last; dropping that makes the line one unit
        // shorter than the limit.
        if (ASatir.back().isHighSurrogate())
            ASatir.chop(1);
    }
    return ASatir;
}

} // namespace

// The pointer is borrowed: nullptr while nothing is registered, and holding it does not keep the
// bridge alive.
TMasaustuKopru* MasaustuKopru() {
    return Kayitli().load();
}

TMasaustuKopru::TMasaustuKopru(QString ASoketYolu, platform::TEsKimligiKaynagi AKimlik)
    : FSoketYolu(std::move(ASoketYolu)), FKimlik(std::move(AKimlik)) {}

TMasaustuKopru::~TMasaustuKopru() {
    Durdur();
    TMasaustuKopru* ben = this;
    // Clears the registration only if it points to this object, so destroying an unregistered
    // bridge leaves the registered one in place.
    Kayitli().compare_exchange_strong(ben, nullptr);
}

// Gives nullptr when a bridge is already registered or an exception is caught. When Baslat merely
// returns false, the bridge is still returned and stays registered.
std::unique_ptr<TMasaustuKopru> TMasaustuKopru::PencereIcinBaslat() {
    if (MasaustuKopru())
        return nullptr;
    try {
        auto kopru = std::make_unique<TMasaustuKopru>();
        // If a later step throws, unwinding destroys kopru and its destructor takes this
        // registration back.
        Kayitli().store(kopru.get());
        QString neden;
        if (!kopru->Baslat(&neden))
            TMatrixLogger::Error(kEtiket + QStringLiteral("baslatilamadi: ") + neden);
        return kopru;
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("baslatilamadi: ") + QString::fromLocal8Bit(e.what()));
    }
    return nullptr;
}

// On failure FIs stays empty, so a later call tries again.
bool TMasaustuKopru::Baslat(QString* ANeden) {
    if (FIs)
        return true;
    if (FSoketYolu.isEmpty()) {
        QString neden;
        FSoketYolu = platform::MasaustuBoruYolu(&neden);
        if (FSoketYolu.isEmpty()) {
            if (ANeden)
                *ANeden = QStringLiteral("kullanici calisma klasoru yok: ") + neden;
            return false;
        }
    }
    auto is =
        std::make_unique<platform::TBoruIs>(static_cast<platform::IBoruSahibi&>(*this), FSoketYolu, FKimlik);
    if (!is->Baslat(ANeden))
        return false;
    FIs = std::move(is);
    return true;
}

void TMasaustuKopru::Durdur() {
    if (!FIs)
        return;
    // Must come first: FYaziliyor is read below without FKilit, so the pipe work may no longer be
    // using it.
    FIs->Durdur();
    FIs.reset();
    // Lines already taken for writing come before those still queued, so failures are reported in
    // the order the lines were accepted.
    std::vector<TYazimSonucu> kayip = std::move(FYaziliyor);
    FYaziliyor.clear();
    {
        const std::lock_guard<std::mutex> kilit(FKilit);
        FBagli = false;
        for (TYazimSonucu& s : GidenleriBirak())
            kayip.push_back(std::move(s));
    }
    Bildir(std::move(kayip), false);
}

// The caller must hold FKilit. Results are returned, not called, so that Bildir can run after the
// lock is released. Lines already taken by GidenleriAl are not among them; GidenlerYazildi or
// Durdur settles those.
std::vector<TMasaustuKopru::TYazimSonucu> TMasaustuKopru::GidenleriBirak() {
    std::vector<TYazimSonucu> sonuclar;
    for (TGiden& g : FGiden)
        sonuclar.push_back(std::move(g.Sonuc));
    FGiden.clear();
    return sonuclar;
}

// Empty callbacks are removed, and nothing is queued when none remain. The queued function owns
// the callbacks and does not refer to the bridge, so it can outlive it.
void TMasaustuKopru::Bildir(std::vector<TYazimSonucu> ASonuclar, bool AIletildi) {
    std::erase_if(ASonuclar, [](const TYazimSonucu& s) { return !s; });
    if (ASonuclar.empty())
        return;
    platform::Zaman().AnaKuyruk([sonuclar = std::move(ASonuclar), AIletildi] {
        for (const TYazimSonucu& s : sonuclar)
            s(AIletildi);
    });
}

// False means no shell is connected, and ASonuc is then never called. True means only that the
// line was queued.
bool TMasaustuKopru::Yaz(QString ASatir, TYazimSonucu ASonuc) {
    ASatir = GidenSatir(std::move(ASatir));
    std::vector<TYazimSonucu> dusen;
    {
        const std::lock_guard<std::mutex> kilit(FKilit);
        if (!FBagli)
            return false;
        // A full queue gives up its oldest line, which is reported as not delivered, and still
        // accepts the new one.
        if (FGiden.size() >= kMasaustuKuyrukSiniri) {
            dusen.push_back(std::move(FGiden.front().Sonuc));
            FGiden.pop_front();
        }
        FGiden.push_back({ASatir.toUtf8() + '\n', std::move(ASonuc)});
    }
    Bildir(std::move(dusen), false);
    // Runs after FKilit is released, because GidenleriAl takes the same lock.
    if (FIs)
        FIs->GidenVar();
    TMatrixLogger::Info(kEtiket + QStringLiteral("EXE -> ") + KopruLogMetni(ASatir, kLogUzunlugu));
    return true;
}

QString TMasaustuKopru::GelenleriAlJson() {
    std::deque<QString> satirlar;
    bool bagli = false;
    {
        const std::lock_guard<std::mutex> kilit(FKilit);
        // The swap empties FGelen in one step, so a line is handed out once and the JSON is built
        // without holding the lock. With nothing waiting and no shell the answer is
        // {"ok":true,"bagli":false,"satirlar":[]}.
        satirlar.swap(FGelen);
        bagli = FBagli;
    }
    QString json = QStringLiteral("{\"ok\":true,\"bagli\":") +
                   (bagli ? QStringLiteral("true") : QStringLiteral("false")) +
                   QStringLiteral(",\"satirlar\":[");
    for (std::size_t i = 0; i < satirlar.size(); ++i) {
        if (i > 0)
            json += QLatin1Char(',');
        json += JsonMetinAscii(satirlar[i]);
    }
    return json + QStringLiteral("]}");
}

bool TMasaustuKopru::Bagli() const {
    const std::lock_guard<std::mutex> kilit(FKilit);
    return FBagli;
}

void TMasaustuKopru::BoruKurulamadi(int AKod, const QString&) {
    TMatrixLogger::Error(kEtiket + QStringLiteral("CreateNamedPipe hata ") + QString::number(AKod) +
                         QStringLiteral(" (5 = ad baska surecte - ikinci Nuvra.exe?)"));
}

void TMasaustuKopru::BoruHazir(const QString& AYol) {
    TMatrixLogger::Info(kEtiket + QStringLiteral("boru hazir, kabuk bekleniyor: ") + AYol);
}

void TMasaustuKopru::KabukBaglandi() {
    std::vector<TYazimSonucu> kayip;
    {
        const std::lock_guard<std::mutex> kilit(FKilit);
        FBagli = true;
        kayip = GidenleriBirak();
    }
    Bildir(std::move(kayip), false);
    // A half line or discard state left by the previous connection must not affect the new shell's
    // first line.
    FBirikim.clear();
    FAtiliyor = false;
    TMatrixLogger::Info(kEtiket + QStringLiteral("kabuk BAGLANDI"));
}

// FGelen is left alone, so lines received before the break can still be fetched.
void TMasaustuKopru::KabukKoptu() {
    std::vector<TYazimSonucu> kayip;
    {
        const std::lock_guard<std::mutex> kilit(FKilit);
        FBagli = false;
        kayip = GidenleriBirak();
    }
    Bildir(std::move(kayip), false);
    TMatrixLogger::Info(kEtiket + QStringLiteral("kabuk KOPTU - boru yeniden kuruluyor"));
}

void TMasaustuKopru::KabukReddedildi(const std::optional<platform::TEsKimligi>& AEs) {
    TMatrixLogger::Warning(kEtiket + QStringLiteral("baska kullanicinin kabugu reddedildi (uid=") +
                           (AEs ? QString::number(AEs->Uid) : QStringLiteral("?")) + QStringLiteral(" pid=") +
                           (AEs ? QString::number(AEs->Pid) : QStringLiteral("?")) + QLatin1Char(')'));
}

void TMasaustuKopru::KabulHatasi(int AKod) {
    TMatrixLogger::Error(kEtiket + QStringLiteral("ConnectNamedPipe hata ") + QString::number(AKod));
}

void TMasaustuKopru::KabukSessiz() {
    TMatrixLogger::Warning(kEtiket + QStringLiteral("kabuk ") +
                           QString::number(platform::kBoruSessizSiniriMs / 1000) +
                           QStringLiteral(" sn okumadi ve yazmadi, satirlar bekliyor - baglanti kapatildi"));
}

void TMasaustuKopru::SatirAtildi() {
    // A shell can send such lines without end: one line a second, the rest summarised.
    const QString satir = kEtiket + QStringLiteral("satir ") + QString::number(kMasaustuSatirSiniri) +
                          QStringLiteral(" bayti asti - atildi");
    TMatrixLogger::TekrarliUyari(satir, satir);
}

void TMasaustuKopru::SatirGeldi(const QByteArray& AHam) {
    // The limit is the line's own bytes; a carriage return before its line feed is part of the ending.
    const qsizetype uzunluk = AHam.size() - (AHam.endsWith('\r') ? 1 : 0);
    if (uzunluk > kMasaustuSatirSiniri) {
        SatirAtildi();
        return;
    }
    const QString satir = AlinanSatir(AHam);
    if (!satir.isEmpty())
        GelenEkle(satir);
}

// Chunks need not match lines: "ab\ncd" delivers "ab" and keeps "cd" until its line feed arrives.
void TMasaustuKopru::BaytlarGeldi(const char* AVeri, std::size_t AUzunluk) {
    try {
        FBirikim.append(AVeri, static_cast<qsizetype>(AUzunluk));
        qsizetype bas = 0;
        if (FAtiliyor) {
            // The rest of a line already discarded: everything up to its line feed goes too.
            const qsizetype son = FBirikim.indexOf('\n');
            if (son < 0) {
                FBirikim.clear();
                return;
            }
            bas = son + 1;
            FAtiliyor = false;
        }
        for (qsizetype son = FBirikim.indexOf('\n', bas); son >= 0; son = FBirikim.indexOf('\n', bas)) {
            SatirGeldi(FBirikim.mid(bas, son - bas));
            bas = son + 1;
        }
        FBirikim.remove(0, bas);
        // One byte more than the limit may be the carriage return of a line that is still within it.
        if (FBirikim.size() > kMasaustuSatirSiniri + 1) {
            SatirAtildi();
            FBirikim.clear();
            // The line is reported once here; later chunks are dropped silently up to its line
            // feed.
            FAtiliyor = true;
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("gelen islenemedi: ") +
                             QString::fromLocal8Bit(e.what()));
        FBirikim.clear();
    }
}

void TMasaustuKopru::GelenEkle(const QString& ASatir) {
    bool doldu = false;
    {
        const std::lock_guard<std::mutex> kilit(FKilit);
        if (FGelen.size() >= kMasaustuKuyrukSiniri) {
            FGelen.pop_front();
            doldu = true;
        }
        FGelen.push_back(ASatir);
    }
    if (doldu)
        TMatrixLogger::Warning(kEtiket + QStringLiteral("gelen kuyrugu dolu (") +
                               QString::number(kMasaustuKuyrukSiniri) +
                               QStringLiteral(") - panel cekmiyor mu? en eski atildi"));
    TMatrixLogger::Info(kEtiket + QStringLiteral("kabuk -> ") + KopruLogMetni(ASatir, kLogUzunlugu));
}

// Bytes and callbacks are split but keep the same order, which lets GidenlerYazildi match them by
// count alone.
std::vector<QByteArray> TMasaustuKopru::GidenleriAl() {
    std::vector<QByteArray> satirlar;
    const std::lock_guard<std::mutex> kilit(FKilit);
    for (TGiden& g : FGiden) {
        satirlar.push_back(std::move(g.Veri));
        FYaziliyor.push_back(std::move(g.Sonuc));
    }
    FGiden.clear();
    return satirlar;
}

// Treats all of FYaziliyor as one batch whose first AYazilan lines were delivered. With three
// taken and AYazilan 2, two callbacks get true and the third false; a larger count is capped.
void TMasaustuKopru::GidenlerYazildi(std::size_t AYazilan) {
    std::vector<TYazimSonucu> yazilan(
        std::make_move_iterator(FYaziliyor.begin()),
        std::make_move_iterator(FYaziliyor.begin() +
                                static_cast<std::ptrdiff_t>(std::min(AYazilan, FYaziliyor.size()))));
    std::vector<TYazimSonucu> kayip(
        std::make_move_iterator(FYaziliyor.begin() + static_cast<std::ptrdiff_t>(yazilan.size())),
        std::make_move_iterator(FYaziliyor.end()));
    FYaziliyor.clear();
    Bildir(std::move(yazilan), true);
    Bildir(std::move(kayip), false);
}

} // namespace nuvra
