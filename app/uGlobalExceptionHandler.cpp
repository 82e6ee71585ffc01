/*
 * Applies one policy to exceptions that reach the application's event or are passed in directly.
 * SetupApplicationHandler hooks a wrapper that classifies the exception and brings it to the main
 * thread; DoHandleException then filters, records, chooses a behaviour, logs, counts, writes a
 * crash file for the grave ones and acts. Policy, history and callbacks sit in gDurum under
 * gKilit, and callbacks are copied out before they run. Initialize and Finalize both reset that
 * state, so profiles, limits and callbacks have to be set after Initialize.
 */
#include "app/uGlobalExceptionHandler.h"

#include "app/NuvraUygulamasi.h"
#include "app/uMatrixLogger.h"
#include "base/MetinGizleme.h"
#include "base/Utf8.h"
#include "platform/DosyaYazici.h"
#include "platform/Klasorler.h"
#include "platform/OzelDosya.h"
#include "platform/Zaman.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QThread>

#include <array>
#include <deque>
#include <mutex>

namespace nuvra {

namespace {

using enum TExceptionSeverity;
using enum TExceptionBehavior;

const QString kEtiket = QStringLiteral("[EXCEPTION-HANDLER] ");
constexpr int kAnahtarMesajUzunlugu = 100;

// The starting values are also the state after Finalize: the Silent profile, every severity
// continuing and no retry limit.
struct TDurum {
    bool Hazir = false;
    std::int32_t Sayi = 0;
    QDateTime SonZaman;
    QString Klasor;
    TExceptionProfile Profil = TExceptionProfile::epSilent;
    // Indexed through Sira in the order warning, error, critical, fatal.
    std::array<TExceptionBehavior, 4> Davranis{ebContinue, ebContinue, ebContinue, ebContinue};
    // An entry here wins over Davranis and survives a change of profile, since ApplyProfile
    // replaces only Davranis.
    QMap<QString, TExceptionBehavior> SinifDavranisi;
    // Keyed by GecmisAnahtari; entries stay until ClearRetryHistory, Initialize or Finalize
    // empties the map.
    QMap<QString, TExceptionInfo> Gecmis;
    // Per history key: the ticks of its recent occurrences, for the retry window.
    QMap<QString, std::deque<std::uint64_t>> Tekrarlar;
    // Zero or less switches the limit off.
    std::int32_t TekrarSiniri = 0;
    TExceptionBehavior SinirDavranisi = ebTerminate;
    std::int32_t TekrarPenceresiSn = 60;
    TExceptionCallback Once, Sonra;
    TExceptionFilter Suzgec;
    TIstisnaDiyalogu Diyalog;
};

// Recursive because functions that hold it call others that lock it again: CrashDosyasiYaz calls
// GetCrashLogPath and GetProfileName inside its locked block. A plain mutex would deadlock there.
std::recursive_mutex gKilit;
TDurum gDurum;

int Sira(TExceptionSeverity A) {
    return static_cast<int>(A);
}

QString CiddiyetKelimesi(TExceptionSeverity A) {
    // Placed by the number of the enum value, which must lie in 0 to 3. A new severity needs an
    // entry here, in both tables of IstisnaDiyaloguMetni and in Davranis.
    static const std::array<QString, 4> kelimeler{QStringLiteral("WARNING"), QStringLiteral("ERROR"),
                                                  QStringLiteral("CRITICAL"), QStringLiteral("FATAL")};
    return kelimeler[std::size_t(Sira(A))];
}

QString DavranisKelimesi(TExceptionBehavior A) {
    switch (A) {
    case ebContinue:
        return QStringLiteral("Continue");
    case ebShowDialog:
        return QStringLiteral("ShowDialog");
    case ebTerminate:
        return QStringLiteral("Terminate");
    case ebRestart:
        return QStringLiteral("Restart");
    }
    // Reached only with a value outside the enum.
    return QStringLiteral("Unknown");
}

// Messages of one class that differ only after their first 100 characters share a key, and with it
// one history entry and one retry window.
QString GecmisAnahtari(const TYakalananIstisna& E) {
    return E.ExceptionClass + QLatin1Char(':') + E.Message.left(kAnahtarMesajUzunlugu);
}

// Without an application object the answer is "No", as there is no main thread to compare with.
// HandleException compares with the exact word "Yes", so the two must change together.
QString AnaIplikMi() {
    const QCoreApplication* u = QCoreApplication::instance();
    return u && QThread::currentThread() == u->thread() ? QStringLiteral("Yes") : QStringLiteral("No");
}

// What a callback throws is swallowed here, so that the handling goes on with its next step.
void Cagir(const TExceptionCallback& AGeriCagri, const TYakalananIstisna& E) {
    if (!AGeriCagri)
        return;
    try {
        AGeriCagri(E, E.Severity);
    } catch (...) {
    }
}

// Message boxes need a widgets application; with a plain QCoreApplication, or none, nothing is
// shown.
void MesajKutusu(const QString& AMetin) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    auto* kutu =
        new QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(), AMetin, QMessageBox::Ok);
    // The text carries an exception's message: shown as it is, never as markup.
    kutu->setTextFormat(Qt::PlainText);
    kutu->setDefaultButton(QMessageBox::Ok);
    kutu->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once instead of running an event loop of its own as exec() would. Nothing
    // keeps the pointer, so WA_DeleteOnClose is what frees the box.
    kutu->open();
}

// The figures are copied under the lock and the file is written after its release, so a slow disk
// does not hold up other threads that report. Exceptions are caught here because callers still
// have a behaviour to apply afterwards. The history part lists class names and times but not
// messages, so only AHam goes through masking.
void CrashDosyasiYaz(const QString& AHam) {
    try {
        // Exception messages can carry what a page or a server sent: credentials are masked.
        const QString AMetin = gizleme::Gizle(AHam);
        QString klasor, profil;
        std::int32_t sayi = 0;
        QDateTime son;
        QList<TExceptionInfo> gecmis;
        {
            std::lock_guard kilit(gKilit);
            // Klasor is empty before Initialize; GetCrashLogPath then works out the default
            // folder, which lets LogFatal write a file that early.
            klasor = gDurum.Klasor.isEmpty() ? TGlobalExceptionHandler::GetCrashLogPath() : gDurum.Klasor;
            profil = TGlobalExceptionHandler::GetProfileName();
            sayi = gDurum.Sayi;
            son = gDurum.SonZaman;
            gecmis = gDurum.Gecmis.values();
        }
        const QDateTime simdi = QDateTime::currentDateTime();
        const QString esit(43, QLatin1Char('='));
        QStringList s{esit,
                      QStringLiteral("NuvraM Crash Dump"),
                      esit,
                      QString(),
                      QStringLiteral("Timestamp: ") +
                          simdi.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                      QStringLiteral("Profile: ") + profil,
                      QString(),
                      QStringLiteral("--- Crash Info ---"),
                      AMetin,
                      QString(),
                      QStringLiteral("--- System Info ---"),
                      QStringLiteral("Platform: Linux"),
                      QString(),
                      QStringLiteral("--- Exception Statistics ---"),
                      MatrixFormat(QStringLiteral("Total Exceptions This Session: %d"), {sayi})};
        // Still invalid when nothing has been counted by Say, as when LogFatal is the first
        // report; the line is then left out.
        if (son.isValid())
            s << QStringLiteral("Last Exception: ") + son.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        s << QString() << QStringLiteral("--- Exception History ---");
        for (const TExceptionInfo& k : gecmis)
            s << MatrixFormat(QStringLiteral("  %s: %d times (First: %s, Last: %s)"),
                              {k.ExceptionClass, k.Count,
                               k.FirstOccurrence.toString(QStringLiteral("hh:mm:ss")),
                               k.LastOccurrence.toString(QStringLiteral("hh:mm:ss"))});
        s << QString() << esit;

        const QString yol =
            QDir(klasor).filePath(QStringLiteral("crash_") +
                                  simdi.toString(QStringLiteral("yyyyMMdd_hhmmss")) + QStringLiteral(".log"));
        // Crash files are private: 0600 in a 0700 folder.
        QString klasorHatasi;
        // Prepared again for each file, since Initialize may not have run, or may have failed to
        // make the folder and only warned.
        if (!platform::OzelKlasorHazirla(klasor, &klasorHatasi)) {
            TMatrixLogger::Error(kEtiket + QStringLiteral("❌ Failed to write crash dump: %s"),
                                 {klasorHatasi});
            return;
        }
        const platform::TDosyaYazmaSonucu sonuc =
            platform::DosyaYaz(yol, QByteArray("\xEF\xBB\xBF") + s.join(QStringLiteral("\r\n")).toUtf8(),
                               platform::TDosyaIzni::YalnizSahip);
        if (sonuc)
            TMatrixLogger::Info(kEtiket + QStringLiteral("📝 Crash dump saved: ") + yol);
        else
            TMatrixLogger::Error(kEtiket + QStringLiteral("❌ Failed to write crash dump: %s"), {sonuc.Hata});
    } catch (const std::exception& e) {
        TMatrixLogger::Error(kEtiket + QStringLiteral("❌ Failed to write crash dump: %s"),
                             {Utf8Metin(e.what())});
    } catch (...) {
    }
}

// The behaviour for E, without the retry limit.
TExceptionBehavior KararsizDavranis(const TYakalananIstisna& E) {
    std::lock_guard kilit(gKilit);
    // Looked up by the exact class name: a rule for a base class does not reach the classes
    // derived from it.
    const auto sinif = gDurum.SinifDavranisi.constFind(E.ExceptionClass);
    if (sinif != gDurum.SinifDavranisi.cend())
        return *sinif;
    return gDurum.Davranis[std::size_t(Sira(E.Severity))];
}

// Counts this occurrence in the retry window of its key; true when the limit is reached.
bool TekrarSiniriDoldu(const QString& AAnahtar, const TYakalananIstisna& E) {
    std::lock_guard kilit(gKilit);
    const std::uint64_t simdi = platform::Zaman().Tick64();
    std::deque<std::uint64_t>& zamanlar = gDurum.Tekrarlar[AAnahtar];
    // Recorded even while the limit is off, so a limit set later counts recent occurrences at
    // once. With a limit of 3 in 60 seconds, ticks 0, 20000 and 50000 reach it at the third. At
    // 61000 the first is dropped as too old, yet three remain, so the limit still applies.
    zamanlar.push_back(simdi);
    // A negative window counts as 0, which keeps only occurrences of the same tick. The cast comes
    // before the multiplication so that the product is made in 64 bits: 3000000 seconds are
    // 3000000000 ms, too many for a signed 32-bit number.
    const std::uint64_t pencere = std::uint64_t(std::max(gDurum.TekrarPenceresiSn, 0)) * 1000;
    while (!zamanlar.empty() && simdi - zamanlar.front() > pencere)
        zamanlar.pop_front();
    if (gDurum.TekrarSiniri <= 0 || std::int32_t(zamanlar.size()) < gDurum.TekrarSiniri)
        return false;
    TMatrixLogger::Warning(kEtiket +
                               QStringLiteral("⚠️ Retry limit reached for %s (Count: %d, Limit: %d)"),
                           {E.ExceptionClass, int(zamanlar.size()), gDurum.TekrarSiniri});
    return true;
}

// ADavranis is only named in the log line; carrying it out is left to Uygula. The message is
// masked before it reaches the log.
void SatirlariYaz(const QString& AKaynak, const TYakalananIstisna& E, TExceptionBehavior ADavranis) {
    const QString bicim =
        QStringLiteral("[UNHANDLED-EXCEPTION] ❌ [%s] Source: %s | Type: %s | Message: %s | Action: %s");
    const TMatrixLogger::Args degerler{CiddiyetKelimesi(E.Severity), AKaynak, E.ExceptionClass,
                                       gizleme::Gizle(E.Message), DavranisKelimesi(ADavranis)};
    if (E.Severity == esWarning)
        TMatrixLogger::Warning(bicim, degerler);
    else
        TMatrixLogger::Error(bicim, degerler);
    // Qt returns the thread id as an opaque handle, so it goes through quintptr to be printed as a
    // number.
    TMatrixLogger::Error(
        QStringLiteral("[UNHANDLED-EXCEPTION] 🧵 Thread ID: %d (Main: %s)"),
        {static_cast<unsigned long long>(reinterpret_cast<quintptr>(QThread::currentThreadId())),
         AnaIplikMi()});
}

// DoHandleException and LogUnhandled count here, but only the first also fills Gecmis. The total
// can therefore be higher than the counts of the history added up.
void Say() {
    std::lock_guard kilit(gKilit);
    ++gDurum.Sayi;
    gDurum.SonZaman = QDateTime::currentDateTime();
}

// Queued rather than called directly, so that quitting is left to the main thread whichever thread
// asks. The application object is looked up when the queued call runs, as it may be gone by then.
void SonlandirmayiKuyrukla() {
    platform::Zaman().AnaKuyruk([] {
        if (QCoreApplication::instance())
            QCoreApplication::quit();
    });
}

// The dialog and the quit are handed to the main queue, so neither is waited for here. The cases
// that end the program write their crash file before they ask for the quit.
void Uygula(TExceptionBehavior ADavranis, const TYakalananIstisna& E) {
    switch (ADavranis) {
    case ebContinue:
        TMatrixLogger::Debug(kEtiket + QStringLiteral("▶️ Continuing after exception"));
        break;
    case ebShowDialog: {
        TMatrixLogger::Debug(kEtiket + QStringLiteral("💬 Showing exception dialog"));
        TIstisnaDiyalogu diyalog;
        {
            std::lock_guard kilit(gKilit);
            // Copied so that the queued call uses the dialog in force at the time of the
            // exception, even if SetDialog or Finalize changes it before the call runs.
            diyalog = gDurum.Diyalog;
        }
        const QString metin = IstisnaDiyaloguMetni(E.Severity, E.ExceptionClass, E.Message);
        platform::Zaman().AnaKuyruk([diyalog, metin] {
            if (diyalog)
                diyalog(metin);
            else
                MesajKutusu(metin);
        });
        break;
    }
    case ebTerminate:
        TMatrixLogger::Error(kEtiket + QStringLiteral("🛑 Terminating application due to exception"), {});
        CrashDosyasiYaz(
            MatrixFormat(QStringLiteral("Terminated due to: %s - %s"), {E.ExceptionClass, E.Message}));
        SonlandirmayiKuyrukla();
        break;
    case ebRestart:
        TMatrixLogger::Error(kEtiket + QStringLiteral("🔄 Restart requested (not implemented yet)"), {});
        CrashDosyasiYaz(
            MatrixFormat(QStringLiteral("Restart requested due to: %s - %s"), {E.ExceptionClass, E.Message}));
        SonlandirmayiKuyrukla();
        break;
    }
}

// "Unknown" without a sender, its object name when it has one, else its class name.
QString KaynakAdi(const QObject* ASender) {
    if (!ASender)
        return QStringLiteral("Unknown");
    if (!ASender->objectName().isEmpty())
        return ASender->objectName();
    return QString::fromLatin1(ASender->metaObject()->className());
}

// The application's exception event: on the main thread handled at once, from another thread queued there
// with the sender named while it surely exists.
class TExceptionHandlerWrapper {
public:
    static void HandleException(QObject* ASender, std::exception_ptr AHata) {
        TYakalananIstisna e = TYakalananIstisna::Sinifla(AHata);
        // On the main thread the exception has been handled when this returns; on another thread
        // this returns once the handling is queued.
        if (AnaIplikMi() == QStringLiteral("Yes")) {
            TGlobalExceptionHandler::DoHandleException(ASender, e);
            return;
        }
        platform::Zaman().AnaKuyruk([kaynak = KaynakAdi(ASender), e = std::move(e)] {
            TGlobalExceptionHandler::DoHandleException(kaynak, e);
        });
    }
};

} // namespace

void TGlobalExceptionHandler::Initialize() {
    {
        std::lock_guard kilit(gKilit);
        // A repeated call must not get past this point, or it would wipe the settings and the
        // history collected so far. Finalize clears Hazir and so allows a new start.
        if (gDurum.Hazir)
            return;
    }
    TMatrixLogger::Info(kEtiket + QStringLiteral("🛡️ Initializing Global Exception Handler..."));
    const QString klasor = GetCrashLogPath();
    {
        std::lock_guard kilit(gKilit);
        gDurum = TDurum{};
        gDurum.Hazir = true;
        gDurum.Klasor = klasor;
    }
    // Only a warning: logging and behaviours work without the folder, and CrashDosyasiYaz tries to
    // prepare it again for each file.
    if (!platform::OzelKlasorHazirla(klasor))
        TMatrixLogger::Warning(kEtiket + QStringLiteral("⚠️ Could not create crash log directory: ") +
                               klasor + QStringLiteral(": olusturulamadi"));
    TMatrixLogger::Info(kEtiket + QStringLiteral("✅ Global Exception Handler initialized"));
    TMatrixLogger::Info(kEtiket + QStringLiteral("📁 Crash logs: ") + klasor);
    TMatrixLogger::Info(kEtiket + QStringLiteral("🎯 Profile: ") + GetProfileName() +
                        QStringLiteral(" (Default: Log & Continue)"));
}

void TGlobalExceptionHandler::SetupApplicationHandler() {
    TMatrixLogger::Info(kEtiket + QStringLiteral("🔧 Setting up Application.OnException handler..."));
    TNuvraUygulamasi* uygulama = TNuvraUygulamasi::Nesne();
    // The hook goes onto the existing application object, so TNuvraUygulamasi has to be created
    // before this call. Without it nothing is hooked, and the call has to be made again later.
    if (!uygulama) {
        TMatrixLogger::Warning(kEtiket + QStringLiteral("⚠️ Application not available"));
        return;
    }
    uygulama->SetIstisnaOlayi(&TExceptionHandlerWrapper::HandleException);
    TMatrixLogger::Info(kEtiket + QStringLiteral("✅ Application.OnException handler set successfully"));
}

void TGlobalExceptionHandler::Finalize() {
    std::int32_t sayi = 0;
    {
        std::lock_guard kilit(gKilit);
        if (!gDurum.Hazir)
            return;
        sayi = gDurum.Sayi;
    }
    TMatrixLogger::Info(kEtiket + QStringLiteral("🔚 Finalizing Global Exception Handler..."));
    TMatrixLogger::Info(kEtiket + QStringLiteral("📊 Total exceptions caught: %d"), {sayi});
    // Unhooked before the state is reset, so that the application's event does not go on calling
    // in under a policy that has fallen back to its defaults.
    if (TNuvraUygulamasi* uygulama = TNuvraUygulamasi::Nesne())
        uygulama->SetIstisnaOlayi({});
    {
        std::lock_guard kilit(gKilit);
        gDurum = TDurum{};
    }
    TMatrixLogger::Info(kEtiket + QStringLiteral("✅ Global Exception Handler finalized"));
}

void TGlobalExceptionHandler::DoHandleException(const QObject* ASender, const TYakalananIstisna& E) {
    DoHandleException(KaynakAdi(ASender), E);
}

// The order of steps matters: the history and the count are updated before the crash file is
// written, so the file includes this occurrence. An exception that the filter drops leaves only a
// debug line; it is not recorded or counted, and neither callback sees it.
void TGlobalExceptionHandler::DoHandleException(const QString& AKaynak, const TYakalananIstisna& E) {
    try {
        TExceptionFilter suzgec;
        TExceptionCallback once, sonra;
        {
            // Copied out so that the filter and the callbacks run without the lock and do not
            // block other threads. One that is replaced while this runs takes effect from the next
            // exception on.
            std::lock_guard kilit(gKilit);
            suzgec = gDurum.Suzgec;
            once = gDurum.Once;
            sonra = gDurum.Sonra;
        }
        if (suzgec) {
            bool isle = true;
            try {
                // If the filter itself throws, isle stays true and the exception is handled rather
                // than lost.
                isle = suzgec(E);
            } catch (...) {
            }
            if (!isle) {
                TMatrixLogger::Debug(kEtiket + QStringLiteral("🚫 Exception filtered out: ") +
                                     E.ExceptionClass);
                return;
            }
        }
        Cagir(once, E);

        const QString anahtar = GecmisAnahtari(E);
        {
            std::lock_guard kilit(gKilit);
            const QDateTime simdi = QDateTime::currentDateTime();
            auto kayit = gDurum.Gecmis.find(anahtar);
            if (kayit == gDurum.Gecmis.end()) {
                // The entry keeps the message and the time of the first occurrence. Repeats change
                // only Count and LastOccurrence, so a later message with the same key is not
                // stored.
                gDurum.Gecmis.insert(anahtar, TExceptionInfo{E.ExceptionClass, E.Message, 1, simdi, simdi});
            } else {
                ++kayit->Count;
                kayit->LastOccurrence = simdi;
            }
        }
        TExceptionBehavior davranis = KararsizDavranis(E);
        // The limit's behaviour replaces the chosen one in either direction, class rules included.
        // If SetRetryLimit was given ebContinue, a fatal exception that epProduction would end the
        // program for is continued once the limit is reached.
        if (TekrarSiniriDoldu(anahtar, E)) {
            std::lock_guard kilit(gKilit);
            davranis = gDurum.SinirDavranisi;
        }

        SatirlariYaz(AKaynak, E, davranis);
        Say();
        // Depends on the severity and not on the behaviour: under epSilent a critical exception is
        // continued and still leaves a crash file.
        if (E.Severity == esCritical || E.Severity == esFatal)
            CrashDosyasiYaz(MatrixFormat(QStringLiteral("Exception: %s - %s (Source: %s)"),
                                         {E.ExceptionClass, E.Message, AKaynak}));
        Uygula(davranis, E);
        Cagir(sonra, E);
    } catch (...) {
        // The policy itself must never be what escapes.
    }
}

QString TGlobalExceptionHandler::ProfileName(TExceptionProfile AProfile) {
    switch (AProfile) {
    case TExceptionProfile::epDevelopment:
        return QStringLiteral("Development");
    case TExceptionProfile::epProduction:
        return QStringLiteral("Production");
    case TExceptionProfile::epStrict:
        return QStringLiteral("Strict");
    case TExceptionProfile::epSilent:
        return QStringLiteral("Silent");
    case TExceptionProfile::epCustom:
        return QStringLiteral("Custom");
    }
    return QStringLiteral("Unknown");
}

// Rules made with SetExceptionBehavior stay in force under the new profile, and so does the retry
// limit.
void TGlobalExceptionHandler::SetProfile(TExceptionProfile AProfile) {
    {
        std::lock_guard kilit(gKilit);
        gDurum.Profil = AProfile;
    }
    ApplyProfile(AProfile);
    TMatrixLogger::Info(kEtiket + QStringLiteral("🎯 Profile changed to: ") + ProfileName(AProfile));
}

TExceptionProfile TGlobalExceptionHandler::GetProfile() {
    std::lock_guard kilit(gKilit);
    return gDurum.Profil;
}

QString TGlobalExceptionHandler::GetProfileName() {
    return ProfileName(GetProfile());
}

// Replaces the behaviour table only; the stored profile is left as it is, which is why SetProfile
// sets it separately.
void TGlobalExceptionHandler::ApplyProfile(TExceptionProfile AProfile) {
    using P = TExceptionProfile;
    // The four places stand for warning, error, critical and fatal. Under epStrict an error is
    // continued and a critical exception ends the program.
    std::array<TExceptionBehavior, 4> d{};
    switch (AProfile) {
    case P::epDevelopment:
        d = {ebContinue, ebShowDialog, ebShowDialog, ebShowDialog};
        break;
    case P::epProduction:
        d = {ebContinue, ebContinue, ebContinue, ebTerminate};
        break;
    case P::epStrict:
        d = {ebContinue, ebContinue, ebTerminate, ebTerminate};
        break;
    case P::epSilent:
        d = {ebContinue, ebContinue, ebContinue, ebContinue};
        break;
    case P::epCustom:
        // Custom has no table of its own, so the behaviours set up so far stay.
        return;
    }
    std::lock_guard kilit(gKilit);
    gDurum.Davranis = d;
}

void TGlobalExceptionHandler::SetBehavior(TExceptionSeverity ASeverity, TExceptionBehavior ABehavior) {
    {
        std::lock_guard kilit(gKilit);
        gDurum.Davranis[std::size_t(Sira(ASeverity))] = ABehavior;
        // With one entry set by hand the table may match no named profile, so GetProfileName
        // reports "Custom" from here on.
        gDurum.Profil = TExceptionProfile::epCustom;
    }
    TMatrixLogger::Info(kEtiket + QStringLiteral("⚙️ Behavior for %d set to %d"),
                        {Sira(ASeverity), static_cast<int>(ABehavior)});
}

TExceptionBehavior TGlobalExceptionHandler::GetBehavior(TExceptionSeverity ASeverity) {
    std::lock_guard kilit(gKilit);
    return gDurum.Davranis[std::size_t(Sira(ASeverity))];
}

// Replaces an earlier rule for the same class. The profile becomes epCustom although the severity
// table is unchanged, because the rule overrides that table.
void TGlobalExceptionHandler::SetExceptionBehavior(const QString& AClassName, TExceptionBehavior ABehavior) {
    {
        std::lock_guard kilit(gKilit);
        gDurum.SinifDavranisi.insert(AClassName, ABehavior);
        gDurum.Profil = TExceptionProfile::epCustom;
    }
    TMatrixLogger::Info(kEtiket + QStringLiteral("⚙️ Behavior for %s set to %d"),
                        {AClassName, static_cast<int>(ABehavior)});
}

// The class falls back to the behaviour of its severity. The profile is not restored: it stays
// epCustom until SetProfile is called. Removing a class without a rule changes nothing.
void TGlobalExceptionHandler::ClearExceptionBehavior(const QString& AClassName) {
    std::lock_guard kilit(gKilit);
    gDurum.SinifDavranisi.remove(AClassName);
}

// Occurrences already recorded count under the new limit at once. An ALimit of 1 applies
// ABehaviorOnLimit to the very first occurrence. The limit holds for each history key on its own,
// not for all exceptions together.
void TGlobalExceptionHandler::SetRetryLimit(std::int32_t ALimit, TExceptionBehavior ABehaviorOnLimit,
                                            std::int32_t AWindowSeconds) {
    {
        std::lock_guard kilit(gKilit);
        gDurum.TekrarSiniri = ALimit;
        gDurum.SinirDavranisi = ABehaviorOnLimit;
        gDurum.TekrarPenceresiSn = AWindowSeconds;
    }
    TMatrixLogger::Info(kEtiket + QStringLiteral("🔄 Retry limit: %d within %d seconds, then %d"),
                        {ALimit, AWindowSeconds, static_cast<int>(ABehaviorOnLimit)});
}

// Each key starts its retry window afresh. Sayi and SonZaman are kept, so the session total goes
// on rising.
void TGlobalExceptionHandler::ClearRetryHistory() {
    {
        std::lock_guard kilit(gKilit);
        gDurum.Gecmis.clear();
        gDurum.Tekrarlar.clear();
    }
    TMatrixLogger::Info(kEtiket + QStringLiteral("🧹 Retry history cleared"));
}

void TGlobalExceptionHandler::SetOnBeforeHandle(TExceptionCallback ACallback) {
    std::lock_guard kilit(gKilit);
    gDurum.Once = std::move(ACallback);
}

void TGlobalExceptionHandler::SetOnAfterHandle(TExceptionCallback ACallback) {
    std::lock_guard kilit(gKilit);
    gDurum.Sonra = std::move(ACallback);
}

// The filter returns false to drop an exception. An empty one switches filtering off.
void TGlobalExceptionHandler::SetExceptionFilter(TExceptionFilter AFilter) {
    std::lock_guard kilit(gKilit);
    gDurum.Suzgec = std::move(AFilter);
}

// The dialog is called from the main queue with the finished text. An empty one brings back the
// built-in message box.
void TGlobalExceptionHandler::SetDialog(TIstisnaDiyalogu ADiyalog) {
    std::lock_guard kilit(gKilit);
    gDurum.Diyalog = std::move(ADiyalog);
}

// Logs and counts without acting: no filter, callback, history entry, crash file or dialog. The
// action in the log line is the one the rules would choose, leaving the retry limit aside.
void TGlobalExceptionHandler::LogUnhandled(const QString& ASource, const TYakalananIstisna& E) {
    try {
        SatirlariYaz(ASource, E, KararsizDavranis(E));
        Say();
    } catch (...) {
    }
}

// Does not raise the exception count. The message is masked here for the log line only; the crash
// file gets it masked by CrashDosyasiYaz.
void TGlobalExceptionHandler::LogFatal(const QString& ASource, const QString& AMessage) {
    TMatrixLogger::Error(QStringLiteral("[FATAL] 💀 Source: %s | Message: %s"),
                         {ASource, gizleme::Gizle(AMessage)});
    CrashDosyasiYaz(MatrixFormat(QStringLiteral("Fatal Error in %s: %s"), {ASource, AMessage}));
}

std::int32_t TGlobalExceptionHandler::GetExceptionCount() {
    std::lock_guard kilit(gKilit);
    return gDurum.Sayi;
}

QDateTime TGlobalExceptionHandler::GetLastExceptionTime() {
    std::lock_guard kilit(gKilit);
    return gDurum.SonZaman;
}

// Initialize stores the folder, and from then until Finalize the same one is returned. Outside
// that span it is worked out anew from the documents folder on each call.
QString TGlobalExceptionHandler::GetCrashLogPath() {
    {
        std::lock_guard kilit(gKilit);
        if (!gDurum.Klasor.isEmpty())
            return gDurum.Klasor;
    }
    return QDir::cleanPath(platform::BelgelerKlasoru() + "/NuvraM/crash_logs");
}

// Returns a copy that later exceptions do not change. Its order is that of the keys, by class name
// and then message, not by time.
QList<TExceptionInfo> TGlobalExceptionHandler::GetExceptionHistory() {
    std::lock_guard kilit(gKilit);
    return gDurum.Gecmis.values();
}

void TGlobalExceptionHandler::TestCrash() {
    TMatrixLogger::Warning(kEtiket + QStringLiteral("⚠️ Test crash triggered!"));
    throw EIstisna(QStringLiteral("Test Exception - Global Handler Test"));
}

void TGlobalExceptionHandler::TestException(TExceptionSeverity ASeverity) {
    TMatrixLogger::Warning(kEtiket + QStringLiteral("⚠️ Test exception triggered (Severity: %d)"),
                           {Sira(ASeverity)});
    // Fatal leaves the switch instead of throwing inside it, so a value outside the enum ends in
    // the same throw and the function never returns normally.
    switch (ASeverity) {
    case esWarning:
        throw EAbort(QStringLiteral("Test Warning Exception"));
    case esError:
        throw EConvertError(QStringLiteral("Test Error Exception"));
    case esCritical:
        throw EInvalidPointer(QStringLiteral("Test Critical Exception"));
    case esFatal:
        break;
    }
    throw EAccessViolation(QStringLiteral("Test Fatal Exception"));
}

QString IstisnaDiyaloguMetni(TExceptionSeverity ASeverity, const QString& AClassName,
                             const QString& AMessage) {
    static const std::array<QString, 4> isaret{QStringLiteral("⚠️"), QStringLiteral("❌"),
                                               QStringLiteral("🔴"), QStringLiteral("💀")};
    static const std::array<QString, 4> kelime{QStringLiteral("Uyarı"), QStringLiteral("Hata"),
                                               QStringLiteral("Kritik"), QStringLiteral("Fatal")};
    // Picks from both tables, so their order must follow the enum: 2 gives the red sign and
    // "Kritik".
    const std::size_t i = std::size_t(Sira(ASeverity));
    return MatrixFormat(
        QStringLiteral("%s %s Hata Oluştu!\r\n\r\nTür: %s\r\nMesaj: %s\r\n\r\nUygulama devam edecek."),
        {isaret[i], kelime[i], AClassName, AMessage});
}

} // namespace nuvra
