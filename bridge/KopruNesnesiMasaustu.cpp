// The bridge methods with real desktop behaviour: session values, links, the theme file, the per-account
// settings on the home server, the file picker, tab switching, the profile state, downloads and the update
// progress. Each catches its own exceptions and logs them with its own tag.
#include "app/EkosistemHostlari.h"
#include "app/uMatrixLogger.h"
#include "app/YerlesikAyarlar.h"
#include "base/JsKacis.h"
#include "base/Utf8.h"
#include "bridge/GuncellemeBetigi.h"
#include "bridge/GuncelleyiciErisimi.h"
#include "bridge/HesapAyarlari.h"
#include "bridge/Indirmeler.h"
#include "bridge/KopruLogGizleme.h"
#include "bridge/KopruNesnesi.h"
#include "bridge/KopruPenceresi.h"
#include "bridge/MetinDosyasi.h"
#include "bridge/MimeTuru.h"
#include "bridge/ProfilDurumu.h"
#include "platform/DosyaSecici.h"
#include "platform/DosyaYoneticisi.h"
#include "platform/KabukAc.h"
#include "platform/Klasorler.h"
#include "platform/Zaman.h"
#include "services/uNuvraToast.h"
#include "session/OturumKapatma.h"
#include "session/PellanOturum.h"
#include "session/ProfilKaydi.h"
#include "session/uMatrixGlobal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <exception>
#include <stdexcept>

namespace nuvra {

namespace {

// Reads the exception text as UTF-8. The exceptions thrown in this file build their text with
// Utf8(), so Turkish letters in a file name or server name come through to the log.
QString Mesaj(const std::exception& AHata) {
    return Utf8Metin(AHata.what());
}
// Used by the catch (...) branches, where there is no exception object to take a text from.
const QString kBilinmeyen = QStringLiteral("bilinmeyen hata");

QString EvetHayir(bool A) {
    return A ? QStringLiteral("True") : QStringLiteral("False");
}

// Runs AIs on the main thread after the current call has returned, with the window as it is then;
// nothing happens when there is no window by then. A failure is logged with AHataOneki, as a warning
// when AUyari is set, else as an error.
void PencereyeKuyrukla(std::function<void(IKopruPenceresi&)> AIs, QString AHataOneki, bool AUyari) {
    // The work outlives the caller, so AIs and the prefix are moved into the queued function.
    // Whatever AIs captures must be held by value for the same reason.
    platform::Zaman().AnaKuyruk([AIs = std::move(AIs), AHataOneki = std::move(AHataOneki), AUyari] {
        auto yaz = [&](const QString& AMesaj) {
            if (AUyari)
                TMatrixLogger::Warning(AHataOneki + AMesaj);
            else
                TMatrixLogger::Error(AHataOneki + AMesaj);
        };
        // The try has to be inside the queued function: by the time it runs, the method that
        // queued it has returned and its own catch can no longer help.
        try {
            if (IKopruPenceresi* w = AnaPencere())
                AIs(*w);
        } catch (const std::exception& e) {
            yaz(Mesaj(e));
        } catch (...) {
            yaz(kBilinmeyen);
        }
    });
}

// The single place that builds this path, so temaBildir and temaOku use the same file.
QString TemaDosyasiYolu() {
    return platform::KullaniciEvi() + QStringLiteral("/NuvraM/qz_tema.txt");
}

// The settings base URL for the current session; empty when the home server is not a plain host of the
// ecosystem (the request carries the Matrix token).
QString AyarUrl(const QString& AEk = {}) {
    // The ecosystem test is made on the base alone, before AEk is added. The suffix is therefore
    // not checked and must come from the program, as "/coklu" does, never from a page.
    const QString taban = AyarTabanUrl(MatrixGlobal().HomeServer, YerlesikAyarlar().EvSunucusu);
    return taban.isEmpty() || !EkosistemUrlsiMi(taban) ? QString() : taban + AEk;
}

// What the log shows for a URL that could not be built: the home server as it was given.
QString AyarUrlLogu(const QString& AUrl, const QString& AEk = {}) {
    // For the log only: a request must not be sent to this text, because it is also built for a
    // home server that AyarUrl has refused.
    return AUrl.isEmpty()
               ? QStringLiteral("https://") + MatrixGlobal().HomeServer + QStringLiteral("/nuvram/ayar") + AEk
               : AUrl;
}

// Called inside the try blocks of the settings methods, so the exception ends in their error log
// line. Being noreturn, it needs no return after the call.
[[noreturn]] void GecersizEvSunucusu() {
    throw std::runtime_error("gecersiz ev sunucusu: " + Utf8(MatrixGlobal().HomeServer));
}

// The open-file dialog's choices in Qt's filter syntax. "All files" is "*": on this platform "*.*" would
// hide names without a dot.
const QString kDosyaSecBasligi = QStringLiteral("Paylasilacak dosyayi sec");
// Qt separates the choices with ";;" and offers the first one at the start, so the dialog opens
// showing all files.
const QString kDosyaSecFiltresi = QStringLiteral("Tum dosyalar (*);;"
                                                 "Resimler (*.jpg *.jpeg *.jfif *.png *.gif *.webp);;"
                                                 "Videolar (*.mp4 *.mov *.webm)");

} // namespace

// ---- Session ----

bool TNuvraMNativeBridge::GizliIzinli(const char* AYontem) const {
    // The channel calls on the main thread; a call on a worker thread is the program's own.
    const QCoreApplication* uygulama = QCoreApplication::instance();
    // Three cases answer without asking: no question was set, there is no application object, or
    // the call is not on the main thread. The null test has to come before uygulama->thread().
    if (!FBelgeSorusu || !uygulama || QThread::currentThread() != uygulama->thread())
        return true;
    bool izinli = true;
    // A question that throws counts as a no. The exception must not travel on into the web engine
    // that made the call.
    try {
        izinli = FBelgeSorusu();
    } catch (...) {
        izinli = false;
    }
    // A foreign page can call by the thousand: one line a second per method, the rest summarised.
    if (!izinli) {
        const QString satir = QStringLiteral("[JS-NATIVE] ") + QLatin1String(AYontem) +
                              QStringLiteral(" reddedildi (cagiran belge ekosistem disi)");
        // The line serves as key and as text. It contains the method name, so refusals of tokenAl
        // and of ayarYaz are counted apart.
        TMatrixLogger::TekrarliUyari(satir, satir);
    }
    return izinli;
}

void TNuvraMNativeBridge::cikis() {
    OturumuKapat(QString::fromLatin1(kCikisYoluKopru));
}
QString TNuvraMNativeBridge::tokenAl() {
    // Read from the session holder at call time, so a page sees a new token after a new sign-in.
    // An empty answer can mean a refusal or that no token is held; only the log tells them apart.
    return GizliIzinli("tokenAl") ? MatrixGlobal().AccessToken : QString();
}
QString TNuvraMNativeBridge::userIdAl() {
    return GizliIzinli("userIdAl") ? MatrixGlobal().UserId : QString();
}
QString TNuvraMNativeBridge::homeServerAl() {
    return GizliIzinli("homeServerAl") ? MatrixGlobal().HomeServer : QString();
}
void TNuvraMNativeBridge::pellanTokenYaz(const QString& ATokenJson) {
    // The free function with the capital P does the storing; this method only adds the check.
    if (GizliIzinli("pellanTokenYaz"))
        PellanTokenYaz(ATokenJson);
}
QString TNuvraMNativeBridge::pellanTokenOku() {
    return GizliIzinli("pellanTokenOku") ? PellanTokenOku() : QString();
}

// ---- Links ----

bool DisLinkAc(const QString& AUrl) {
    // Declared outside the try because the toast at the end needs it after an exception. It stays
    // empty when the failure comes before the URL has been parsed or when the URL has no host.
    QString host;
    try {
        // Links may carry tokens in their query: those values never reach the log.
        TMatrixLogger::Info(QStringLiteral("[OT285.3b] disLinkAc: ") + KopruUrlLogMetni(AUrl, 200));
        const QString url = AUrl.trimmed();
        if (url.isEmpty())
            return false;
        // Taken before the validity test, so that the error toast can name the site and not the
        // full link with its query.
        host = QUrl(url).host();
        // Only web links leave the program: a mail, file or custom-scheme link could start any program.
        if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
            !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
            TMatrixLogger::Warning(
                QStringLiteral("[OT285.3b] disLinkAc reddedildi (yalniz http/https acilir)"));
            ToastError(QStringLiteral("Bu bağlantı açılamaz"));
            return false;
        }
        const QUrl u(url);
        // An invalid URL and a browser that does not start are both thrown, so they share the log
        // line in the catch and the toast after it.
        if (!u.isValid())
            throw std::runtime_error("gecersiz URL");
        if (!platform::UrlAc(u))
            throw std::runtime_error("tarayici acilamadi");
        return true;
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT285.3b-WIN] disLinkAc hata: ") + Mesaj(e));
    } catch (...) {
        TMatrixLogger::Error(QStringLiteral("[OT285.3b-WIN] disLinkAc hata: ") + kBilinmeyen);
    }
    // Reached only from the two catch blocks; success and refusal have returned earlier. The host
    // is cut to 60 characters to keep the toast short.
    ToastError(host.isEmpty() ? QStringLiteral("Bağlantı açılamadı")
                              : QStringLiteral("Bağlantı açılamadı: ") + host.left(60));
    return false;
}

void TNuvraMNativeBridge::disLinkAc(const QString& AUrl) {
    DisLinkAc(AUrl);
}

// ---- Theme file ----

void TNuvraMNativeBridge::temaBildir(const QString& ATema) {
    try {
        TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] temaBildir: ") + KopruLogMetni(ATema, 100));
        const QString yol = TemaDosyasiYolu();
        // The web-view start-up makes the folder; a theme reported before that still lands.
        QDir().mkpath(QFileInfo(yol).absolutePath());
        // Replaces what temaOku will return next. The text is written as the page gave it; white
        // space around it is removed only on reading.
        Utf8BomDosyaYaz(yol, ATema);
        TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] tema dosyaya yazildi: ") + yol);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[JS-NATIVE] temaBildir hata: ") + Mesaj(e));
    }
}

QString TNuvraMNativeBridge::temaOku() {
    try {
        const QString yol = TemaDosyasiYolu();
        // No file yet is the normal state before a page has reported a theme, so it gives the
        // default without an error line.
        if (!QFileInfo::exists(yol))
            return QStringLiteral("sistem");
        // A file with nothing but white space gives an empty string, not "sistem".
        return Utf8DosyaOku(yol).trimmed();
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[JS-NATIVE] temaOku hata: ") + Mesaj(e));
        // A file that cannot be read gives the same answer as a missing one, so the page still has
        // a theme to apply.
        return QStringLiteral("sistem");
    }
}

// ---- Per-account settings on the home server ----
// The requests block the calling thread; they touch neither widgets nor the window, so a caller may run
// them on a worker thread.

QString TNuvraMNativeBridge::ayarlariOku() {
    // The answer for each way of failing: refusal, unusable home server, no connection, or a
    // status other than 200. The page can parse it like a real answer and finds an empty list.
    const QString bos = QStringLiteral("{\"ayarlar\":[]}");
    if (!GizliIzinli("ayarlariOku"))
        return bos;
    try {
        const QString url = AyarUrl();
        // Logged before the test for an empty URL, so the log shows which home server was given
        // when the next step throws.
        TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] ayarlariOku: ") + AyarUrlLogu(url));
        if (url.isEmpty())
            GecersizEvSunucusu();
        const THttpSonuc s = AyarIstemcisi(MatrixGlobal().AccessToken).Get(url);
        // Two levels of failure: a false result means that there is no HTTP answer to look at, so
        // this must be tested before Durum() is read.
        if (!s)
            throw std::runtime_error(Utf8(s.HataMetni()));
        if (s.Durum() != 200) {
            TMatrixLogger::Warning(QStringLiteral("[JS-NATIVE] ayarlariOku HTTP ") +
                                   QString::number(s.Durum()));
            return bos;
        }
        TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] ayarlariOku OK: ") +
                            QString::number(s.Yanit().Govde.size()) + QStringLiteral(" byte"));
        // The body is passed on as it came, without parsing, so the page has to cope with its
        // content.
        return QString::fromUtf8(s.Yanit().Govde);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[JS-NATIVE] ayarlariOku hata: ") + Mesaj(e));
        return bos;
    }
}

void TNuvraMNativeBridge::ayarYaz(const QString& AAnahtar, const QString& ADeger) {
    if (!GizliIzinli("ayarYaz"))
        return;
    try {
        // The number passed is the length of the key, the "=" and 50 more characters, so a long
        // key does not use up the room for the value. For the key "tema" it is 4 + 51 = 55.
        TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] ayarYaz: ") +
                            KopruLogMetni(AAnahtar + QLatin1Char('=') + ADeger, AAnahtar.size() + 51));
        const QString url = AyarUrl();
        if (url.isEmpty())
            GecersizEvSunucusu();
        // The key and the value are put into a request body by AyarYazGovdesi. The outcome reaches
        // only the log; the page is not told whether the setting was stored.
        const THttpSonuc s = AyarIstemcisi(MatrixGlobal().AccessToken)
                                 .Put(url, AyarYazGovdesi(AAnahtar, ADeger), AyarJsonBasligi());
        if (!s)
            throw std::runtime_error(Utf8(s.HataMetni()));
        if (s.Durum() == 200)
            TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] ayarYaz OK"));
        else
            TMatrixLogger::Warning(QStringLiteral("[JS-NATIVE] ayarYaz HTTP ") + QString::number(s.Durum()));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[JS-NATIVE] ayarYaz hata: ") + Mesaj(e));
    }
}

void TNuvraMNativeBridge::ayarlariCokluYaz(const QString& AJson) {
    if (!GizliIzinli("ayarlariCokluYaz"))
        return;
    try {
        // Converted once, and the same bytes are counted and sent. The count can exceed the number
        // of characters, since a letter such as "ş" takes two bytes in UTF-8.
        const QByteArray govde = AJson.toUtf8();
        TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] ayarlariCokluYaz: ") + QString::number(govde.size()) +
                            QStringLiteral(" byte"));
        const QString url = AyarUrl(QStringLiteral("/coklu"));
        if (url.isEmpty())
            GecersizEvSunucusu();
        // The page's JSON goes out unchanged and unparsed, so malformed text shows up only through
        // the status the server returns.
        const THttpSonuc s = AyarIstemcisi(MatrixGlobal().AccessToken).Post(url, govde, AyarJsonBasligi());
        if (!s)
            throw std::runtime_error(Utf8(s.HataMetni()));
        if (s.Durum() == 200)
            TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] ayarlariCokluYaz OK"));
        else
            TMatrixLogger::Warning(QStringLiteral("[JS-NATIVE] ayarlariCokluYaz HTTP ") +
                                   QString::number(s.Durum()));
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[JS-NATIVE] ayarlariCokluYaz hata: ") + Mesaj(e));
    }
}

// ---- Update check and progress ----

void TNuvraMNativeBridge::apkGuncellemeKontrol() {
    try {
        TMatrixLogger::Info(QStringLiteral("[JS-NATIVE] apkGuncellemeKontrol: kullanici tetikledi"));
        // Progress can arrive after the web view and its bridge object are gone. The QPointer
        // becomes null when the object is destroyed, so such a late call does nothing; capturing
        // this directly would leave a dangling pointer.
        QPointer<TNuvraMNativeBridge> ben(this);
        ManuelGuncellemeKontroluBaslat([ben](int AProgress, const QString& AStatus) {
            if (ben)
                ben->apkProgressHandler(AProgress, AStatus);
        });
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[JS-NATIVE] apkGuncellemeKontrol hata: ") + Mesaj(e));
    }
}

// Feeds two displays from one report: the native progress display and the page. Each has its own
// try, so a failure in the first does not keep the report from the second.
void TNuvraMNativeBridge::apkProgressHandler(int AProgress, const QString& AStatus) {
    IKopruPenceresi* w = AnaPencere();
    if (!w)
        return;
    try {
        // The native display is fed only while the window says a download is active; the script
        // below runs either way.
        if (w->GuncelleIndirmeAktif()) {
            w->GuncellemeProgressGuncelle(AProgress, AStatus);
            // At 40 the display is only updated. At 100 it is updated, the flag is cleared and the
            // end is announced; a second report of 100 then finds the flag off, so the end is not
            // announced twice. Clearing the flag first also keeps it off if the closing call
            // throws.
            if (AProgress >= 100) {
                w->GuncelleIndirmeAktifAyarla(false);
                w->GuncellemeProgressBitti(true, AStatus);
            }
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT500g] native progress besleme hata: ") + Mesaj(e));
    } catch (...) {
        TMatrixLogger::Warning(QStringLiteral("[OT500g] native progress besleme hata: ") + kBilinmeyen);
    }
    try {
        // GuncellemeProgressBetigi turns the number and the status into script text. Keep it
        // between AStatus and the page instead of joining the status into a script by hand.
        w->JSCalistirPublic(GuncellemeProgressBetigi(AProgress, AStatus));
    } catch (const std::exception& e) {
        TMatrixLogger::Warning(QStringLiteral("[OT164] qzGuncellemeProgress JS calistirma hata: ") +
                               Mesaj(e));
    } catch (...) {
        TMatrixLogger::Warning(QStringLiteral("[OT164] qzGuncellemeProgress JS calistirma hata: ") +
                               kBilinmeyen);
    }
}

// ---- File picker ----

void TNuvraMNativeBridge::dosyaSec(const QString& ACbId) {
    // The reply road is fetched before the dialog opens. By the time the user has chosen a file,
    // the view may show another document.
    DosyaSec(ACbId, SimdikiCevapYolu());
}

// Sends one of four JSON replies under ACbId: the file, "iptal", "dosya yok" or an error text. The
// page can tell success from the rest by "ok".
void TNuvraMNativeBridge::DosyaSec(const QString& ACbId, const TCevapYolu& ACevapla) {
    TMatrixLogger::Info(QStringLiteral("[JS-NATIVE-OT156] dosyaSec cb=") + ACbId);
    // No reply is sent in this case, so a page waiting on its callback gets none.
    if (!AnaPencere() || ACbId.isEmpty()) {
        TMatrixLogger::Error(QStringLiteral("[JS-NATIVE-OT156] dosyaSec - webform veya cb yok"));
        return;
    }
    try {
        const QString yol = platform::AcilacakDosyaSec(kDosyaSecBasligi, kDosyaSecFiltresi);
        // An empty path is how the dialog reports that the user closed it without a choice. It is
        // answered but not logged as an error.
        if (yol.isEmpty()) {
            ACevapla(ACbId, QStringLiteral("{\"ok\":false,\"hata\":\"iptal\"}"));
            return;
        }
        const QFileInfo bilgi(yol);
        // False for a folder and for a file that vanished after it was chosen.
        if (!bilgi.isFile()) {
            ACevapla(ACbId, QStringLiteral("{\"ok\":false,\"hata\":\"dosya yok\"}"));
            return;
        }
        QFile f(yol);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(Utf8(f.errorString()));
        // The whole file is held in memory, and its base64 form as well, which needs 4 characters
        // for every 3 bytes: 300 bytes become 400 characters.
        const QByteArray veri = f.readAll();
        // readAll() has no way to report a failure and may return less than the file holds, so the
        // error state must be read before the data is used.
        if (f.error() != QFileDevice::NoError)
            throw std::runtime_error(Utf8(f.errorString()));
        const QString ad = bilgi.fileName();
        const QString mime = UzantiMimeTuru(ad);
        const QString boyut = QString::number(veri.size());
        // JsonTirnakla supplies the quotes around the name and the type, so the literals before
        // them end at the colon. The size is that of the raw file and not of the base64 text, and
        // it is sent as a number.
        ACevapla(ACbId, QStringLiteral("{\"ok\":true,\"dataUri\":\"data:") + mime +
                            QStringLiteral(";base64,") + QString::fromLatin1(veri.toBase64()) +
                            QStringLiteral("\",\"ad\":") + JsonTirnakla(ad) + QStringLiteral(",\"tip\":") +
                            JsonTirnakla(mime) + QStringLiteral(",\"boyut\":") + boyut + QLatin1Char('}'));
        TMatrixLogger::Info(QStringLiteral("[OT394j-MASAUSTU-DOSYA] cb=") + ACbId + QStringLiteral(" ad=") +
                            ad + QStringLiteral(" mime=") + mime + QStringLiteral(" boyut=") + boyut);
    } catch (const std::exception& e) {
        const QString m = Mesaj(e);
        TMatrixLogger::Error(QStringLiteral("[OT394j-MASAUSTU-DOSYA] hata: ") + m);
        // Failures are told to the page too, with the reason escaped, because system messages and
        // file names may contain quotes.
        ACevapla(ACbId, QStringLiteral("{\"ok\":false,\"hata\":") +
                            JsonTirnakla(QStringLiteral("masaustu: ") + m) + QLatin1Char('}'));
    }
}

// ---- Tab switching ----
// Queued, so that a page may call these while the engine is inside its own event processing.

void TNuvraMNativeBridge::NuvramGoster(const QString& AParamJson) {
    TMatrixLogger::Info(QStringLiteral("[OT290.8-BRIDGE] NuvramGoster cagrildi, param=") +
                        KopruLogMetni(AParamJson, 100));
    // The parameter is captured by value: the reference belongs to the page's call, which is over
    // when the queue runs. The window is handed in at that time, so do not capture one here.
    PencereyeKuyrukla([AParamJson](IKopruPenceresi& w) { w.nuvram_goster(AParamJson); },
                      QStringLiteral("[OT290.8-BRIDGE] NuvramGoster sync hata: "), false);
}

void TNuvraMNativeBridge::NuvrasGoster(const QString& AParamJson) {
    TMatrixLogger::Info(QStringLiteral("[OT290.8-BRIDGE] NuvrasGoster cagrildi, param=") +
                        KopruLogMetni(AParamJson, 100));
    // The message prefix travels with the queued work, so a failure in the window is logged under
    // this method's tag and as an error.
    PencereyeKuyrukla([AParamJson](IKopruPenceresi& w) { w.nuvras_goster(AParamJson); },
                      QStringLiteral("[OT290.8-BRIDGE] NuvrasGoster sync hata: "), false);
}

void TNuvraMNativeBridge::NuvraGoster(const QString& AParamJson) {
    TMatrixLogger::Info(QStringLiteral("[OT352-BRIDGE] NuvraGoster cagrildi, param=") +
                        KopruLogMetni(AParamJson, 100));
    PencereyeKuyrukla([AParamJson](IKopruPenceresi& w) { w.nuvra_goster(AParamJson); },
                      QStringLiteral("[OT352-BRIDGE] NuvraGoster sync hata: "), false);
}

// ---- Profile state in the navigation bar ----

void TNuvraMNativeBridge::profilDurumGuncelle(const QString& AJson) {
    try {
        // Parsed before anything else happens: if this throws, neither the saved profile nor the
        // navigation bar is touched.
        const TProfilDurumu d = ProfilDurumuCozumle(AJson);
        TMatrixLogger::Info(QStringLiteral("[OT437b-PROFIL-DURUM] login=") + EvetHayir(d.Login) +
                            QStringLiteral(" harf=") + d.Harf + QStringLiteral(" ad=") + d.Ad +
                            QStringLiteral(" foto=") + d.FotoUrl.left(50));
        // A signed-out report does not overwrite the saved letter and photo, but it still goes to
        // the navigation bar below with login=false.
        if (d.Login)
            ProfilKaydet(d.Harf, d.FotoUrl);
        PencereyeKuyrukla(
            [harf = d.Harf, login = d.Login](IKopruPenceresi& w) { w.ProfilDurumUygula(harf, login); },
            QStringLiteral("[OT437b-PROFIL-DURUM] UI hata: "), true);
        // Called directly and not through the queue, so the photo load is requested before the
        // queued ProfilDurumUygula runs. Without a sign-in, a photo address or a window it is
        // skipped.
        if (d.Login && !d.FotoUrl.isEmpty()) {
            if (IKopruPenceresi* w = AnaPencere())
                w->NavbarFotoYukle(d.FotoUrl);
        }
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT437b-PROFIL-DURUM] parse hata: ") + Mesaj(e));
    }
}

// ---- Downloads ----

QString TNuvraMNativeBridge::dosyaIndirmeyeKaydet(const QString& AAd, const QString& AIcerik) {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT353g-DOSYA-KAYDET] BASLA ad=") + KopruLogMetni(AAd, 200) +
                            QStringLiteral(" icerik_len=") + QString::number(AIcerik.length()));
        // The one downloads folder, also the only one whose files may be shown afterwards.
        const QString klasor = KullaniciIndirmeKlasoru();
        // A page-supplied name never chooses the folder: only its last component is used.
        const QString ad = IndirmeDosyaAdi(AAd);
        // No usable last component is left of the name. Throwing here keeps the folder path itself
        // from being used as the file.
        if (ad.isEmpty())
            throw std::runtime_error("gecersiz dosya adi: " + Utf8(AAd));
        // The folder is not created here; if it is missing, the call fails and the page gets an
        // empty string.
        if (klasor.isEmpty() || !QFileInfo(klasor).isDir())
            throw std::runtime_error("indirme klasoru yok");
        const QString yol = klasor + QLatin1Char('/') + ad;
        Utf8BomDosyaYaz(yol, AIcerik);
        TMatrixLogger::Info(QStringLiteral("[OT353g-DOSYA-KAYDET] OK: ") + yol);
        // The full path tells the page that the file was written and can be given to dosyaPaylas
        // afterwards. An empty string means failure.
        return yol;
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT353g-DOSYA-KAYDET] hata: ") + Mesaj(e));
        return {};
    }
}

void TNuvraMNativeBridge::dosyaPaylas(const QString& AYol) {
    try {
        TMatrixLogger::Info(QStringLiteral("[OT353g-PAYLAS] BASLA yol=") + AYol);
        // Works out in one step whether the path lies in the permitted folder, whether the file
        // exists and what its real path is.
        const TPaylasimHedefi h = PaylasilacakDosya(AYol, platform::IndirilenlerKlasoru());
        // Tested before existence, so for a refused path the user gets the same message whether or
        // not there is a file.
        if (!h.Izinli) {
            ToastError(QStringLiteral("Dosya gösterilemedi: yalnız İndirilenler klasöründekiler gösterilir"));
            return;
        }
        if (!h.Var) {
            TMatrixLogger::Warning(QStringLiteral("[OT353g-PAYLAS] Dosya yok: ") + h.Yol);
            ToastError(QStringLiteral("Dosya bulunamadı: ") + QFileInfo(h.Yol).fileName().left(60));
            return;
        }
        // Uses the resolved path from the check and not AYol, so what is shown is what was
        // checked.
        platform::DosyaGoster(h.GercekYol);
    } catch (const std::exception& e) {
        TMatrixLogger::Error(QStringLiteral("[OT353g-PAYLAS] hata: ") + Mesaj(e));
    }
}

} // namespace nuvra
