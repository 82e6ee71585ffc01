// The exception policy with real events: an exception escapes an event handler, the application object's
// notify catches it and the policy logs it, writes the crash file and does what the profile says.

#include "app/uGlobalExceptionHandler.h"
#include "fixtures/GeciciLog.h"
#include "fixtures/KullaniciKlasorleri.h"
#include "fixtures/QtUygulamasi.h"
#include "fixtures/SanalZaman.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <typeinfo>

namespace nuvra::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using enum TExceptionSeverity;
using enum TExceptionBehavior;
using H = TGlobalExceptionHandler;

// How the log writes an error entry.
const QString kHata = u"ERROR - ❌❌❌❌❌❌ "_s;

// An object whose event handler throws what it is given, once per posted event.
class TAtanNesne : public QObject {
public:
    // The object name is what the policy logs as the source, so the expected texts below contain
    // btnDene unless a test renames the object.
    explicit TAtanNesne(std::function<void()> AAt) : FAt(std::move(AAt)) { setObjectName(u"btnDene"_s); }
    bool event(QEvent* AOlay) override {
        // Only the posted user event throws. Others, such as the thread change event sent by
        // moveToThread, take the normal path, so moving or destroying the object does not set off
        // the exception.
        if (AOlay->type() != QEvent::User)
            return QObject::event(AOlay);
        FAt();
        return true;
    }
    // The event queue takes ownership of the event. Posting instead of sending means the throw
    // happens later, inside the event loop and in the object's own thread, not in the caller's
    // stack.
    void Tetikle() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

private:
    std::function<void()> FAt;
};

// Fixture that gives each test a freshly initialized policy, a private documents folder and a log
// of its own. Counts, history and profile therefore start over in each test, and the expected
// numbers can be absolute.
class IstisnaPolitikasi : public ::testing::Test {
protected:
    void SetUp() override {
        QtUygulamasi::Hazirla();
        // The documents folder of the test's own, where the crash-log folder is made.
        QDir().mkpath(FKullanici.Yol(u"config"_s));
        // On Linux this file in the configuration folder tells where the documents folder is. It
        // is written and closed before Initialize, so the path is on disk when the policy starts.
        QFile f(FKullanici.Yol(u"config/user-dirs.dirs"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("XDG_DOCUMENTS_DIR=\"" + FKullanici.Yol(u"belgeler"_s).toUtf8() + "\"\n");
        f.close();
        H::Initialize();
        H::SetupApplicationHandler();
    }
    // Runs before the fixture's members are destroyed, so the log and the folders still exist
    // while the policy writes its closing lines. A test may have called Finalize itself, so a
    // second call has to be harmless.
    void TearDown() override { H::Finalize(); }

    QString CrashKlasoru() const { return FKullanici.Yol(u"belgeler/NuvraM/crash_logs"_s); }
    QStringList CrashDosyalari() const {
        // Sorted by name, because the reader below takes the last entry as the newest file.
        return QDir(CrashKlasoru()).entryList({u"crash_*.log"_s}, QDir::Files, QDir::Name);
    }
    // The newest crash file's lines (every crash file starts with the mark and ends its lines in CR LF).
    QStringList SonCrashDosyasi() const {
        const QStringList d = CrashDosyalari();
        // With no crash file the result is an empty list. Callers read it with value, mid or
        // filter, which give empty results on a missing index instead of failing hard.
        if (d.isEmpty())
            return {};
        const QByteArray veri = DosyaOku(QDir(CrashKlasoru()).filePath(d.last()));
        EXPECT_TRUE(veri.startsWith("\xEF\xBB\xBF"));
        EXPECT_FALSE(veri.contains("\n") && !veri.contains("\r\n"));
        // Skips the three bytes of the UTF-8 mark. The split keeps empty lines, so an index into
        // the list is a fixed line position in the file.
        return QString::fromUtf8(veri.mid(3)).split(u"\r\n"_s);
    }
    // Throws through a real event ATimes times and waits until the policy has counted each one.
    static void Firlat(TAtanNesne& ANesne, int AKez = 1) {
        // The wait is relative to the count at entry, so the helper can be used several times in
        // one test. It works only for exceptions that are counted: one that the filter drops would
        // run into the wait's limit. A failed wait ends this helper, not the test that called it.
        const int once = H::GetExceptionCount();
        for (int i = 0; i < AKez; ++i)
            ANesne.Tetikle();
        ASSERT_TRUE(QtUygulamasi::Bekle([&] { return H::GetExceptionCount() == once + AKez; }));
    }
    QStringList Satirlar(const QString& AIceren) const { return FLog.Satirlar().filter(AIceren); }

    TKullaniciKlasorleri FKullanici;
    TGeciciLog FLog;
};

TEST_F(IstisnaPolitikasi, AFaultInAnEventHandlerIsFatalLoggedAndDumpedAndTheProgramRunsOn) {
    TAtanNesne nesne([] { throw EAccessViolation(u"adres 0000000000000010 okunamadi"_s); });
    Firlat(nesne);

    EXPECT_EQ(
        Satirlar(u"[UNHANDLED-EXCEPTION]"_s),
        QStringList({kHata + u"[UNHANDLED-EXCEPTION] ❌ [FATAL] Source: btnDene | Type: EAccessViolation | "
                             "Message: adres 0000000000000010 okunamadi | Action: Continue"_s,
                     kHata + u"[UNHANDLED-EXCEPTION] 🧵 Thread ID: "_s +
                         QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId())) +
                         u" (Main: Yes)"_s}));
    ASSERT_EQ(CrashDosyalari().size(), 1);
    // Crash files are the user's alone: 0600 in a 0700 folder.
    struct stat st {};
    ASSERT_EQ(::stat(CrashKlasoru().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(QDir(CrashKlasoru()).filePath(CrashDosyalari().first()).toLocal8Bit().constData(), &st),
              0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const QStringList crash = SonCrashDosyasi();
    EXPECT_EQ(crash.mid(0, 4), QStringList({QString(43, '='), u"NuvraM Crash Dump"_s, QString(43, '='), {}}));
    EXPECT_EQ(
        crash.mid(5),
        QStringList({u"Profile: Silent"_s,
                     {},
                     u"--- Crash Info ---"_s,
                     u"Exception: EAccessViolation - adres 0000000000000010 okunamadi (Source: btnDene)"_s,
                     {},
                     u"--- System Info ---"_s,
                     u"Platform: Linux"_s,
                     {},
                     u"--- Exception Statistics ---"_s,
                     u"Total Exceptions This Session: 1"_s,
                     crash.value(15),
                     {},
                     u"--- Exception History ---"_s,
                     crash.value(18),
                     {},
                     QString(43, '=')}));
    EXPECT_TRUE(crash.value(4).startsWith(u"Timestamp: "_s));
    EXPECT_TRUE(crash.value(15).startsWith(u"Last Exception: "_s));
    EXPECT_TRUE(crash.value(18).startsWith(u"  EAccessViolation: 1 times (First: "_s))
        << crash.value(18).toStdString();
    EXPECT_EQ(Satirlar(u"📝 Crash dump saved: "_s).size(), 1);

    // The event loop runs on: a later event is delivered, and the same handler can fail again.
    bool sonraki = false;
    QTimer::singleShot(0, [&] { sonraki = true; });
    EXPECT_TRUE(QtUygulamasi::Bekle([&] { return sonraki; }));
    Firlat(nesne);
    EXPECT_EQ(H::GetExceptionCount(), 2);
}

// A message that carries a credential (a failed request's URL, a page's JSON) reaches neither the log nor the
// crash file with it.
TEST_F(IstisnaPolitikasi, CredentialsInAMessageAreMaskedInTheLogAndTheCrashFile) {
    TAtanNesne nesne([] {
        throw EAccessViolation(uR"(https://kim.x.localhost/a?token=acik1 {"access_token":"acik2"})"_s);
    });
    Firlat(nesne);
    ASSERT_EQ(CrashDosyalari().size(), 1);
    const QString crash = SonCrashDosyasi().join(u'\n');
    const QString log = Satirlar(u"[UNHANDLED-EXCEPTION]"_s).join(u'\n');
    for (const QString& metin : {crash, log}) {
        EXPECT_FALSE(metin.contains(u"acik"_s)) << metin.toStdString();
        EXPECT_TRUE(metin.contains(uR"(?token=*** {"access_token":"***"})"_s)) << metin.toStdString();
    }
}

TEST_F(IstisnaPolitikasi, AnAbortIsAWarningWithoutACrashFileAndAnyOtherErrorNeither) {
    TAtanNesne iptal([] { throw EAbort(u"vazgecildi"_s); });
    Firlat(iptal);
    EXPECT_EQ(
        Satirlar(u"❌ [WARNING]"_s),
        QStringList(u"WARN - [UNHANDLED-EXCEPTION] ❌ [WARNING] Source: btnDene | Type: EAbort | Message: "
                    "vazgecildi | Action: Continue"_s));
    // The conversion throws std::invalid_argument from the standard library, which shows that
    // foreign types are named and rated too, not just the policy's own classes.
    TAtanNesne donusum([] { (void)std::stoi("x"); });
    // The test class has no meta object of its own, so once the name is gone the class name that
    // Qt reports for it is QObject.
    donusum.setObjectName({});
    Firlat(donusum);
    // Without an object name the source is the sender's class.
    EXPECT_EQ(Satirlar(u"❌ [ERROR]"_s).size(), 1);
    EXPECT_TRUE(
        Satirlar(u"❌ [ERROR]"_s).value(0).contains(u"Source: QObject | Type: std::invalid_argument | "_s));
    // Both exceptions have been handled by now, and neither a warning nor an error made a file.
    // Crash files begin at critical severity.
    EXPECT_TRUE(CrashDosyalari().isEmpty());
}

// Table test without the fixture: classification needs neither an application object nor an
// initialized policy. Each row throws for real, so the class name comes from the exception in
// flight and not from a text handed in.
TEST(IstisnaSiniflari, CppTypesMapOntoThePolicysClassesAndSeverities) {
    struct TDurum {
        std::function<void()> At;
        QString Sinif;
        TExceptionSeverity Ciddiyet;
    };
    // Memory faults are fatal; a bad pointer, an expired weak pointer, an empty function and a
    // thrown value that is no exception class are critical; other standard errors are plain
    // errors, and an abort is a warning. The derived std::bad_array_new_length keeps its own name
    // while sharing the severity of std::bad_alloc.
    const TDurum durumlar[] = {
        {[] { throw EAccessViolation(u"x"_s); }, u"EAccessViolation"_s, esFatal},
        {[] { throw std::bad_alloc(); }, u"std::bad_alloc"_s, esFatal},
        {[] { throw std::bad_array_new_length(); }, u"std::bad_array_new_length"_s, esFatal},
        {[] { throw EInvalidPointer(u"x"_s); }, u"EInvalidPointer"_s, esCritical},
        {[] { (void)std::shared_ptr<int>(std::weak_ptr<int>()); }, u"std::bad_weak_ptr"_s, esCritical},
        {[] { std::function<void()>()(); }, u"std::bad_function_call"_s, esCritical},
        {[] { throw 42; }, u"int"_s, esCritical},
        {[] {
             // A reference cast cannot give back null, so casting a plain QObject to QThread
             // throws std::bad_cast.
             QObject o;
             (void)dynamic_cast<QThread&>(o);
         },
         u"std::bad_cast"_s, esError},
        {[] { throw EConvertError(u"x"_s); }, u"EConvertError"_s, esError},
        {[] { throw std::runtime_error("x"); }, u"std::runtime_error"_s, esError},
        {[] { throw EAbort(u"x"_s); }, u"EAbort"_s, esWarning},
    };
    for (const TDurum& d : durumlar) {
        TYakalananIstisna e;
        try {
            d.At();
            // Reports a row whose function returns normally, which would otherwise be compared
            // with an empty result.
            ADD_FAILURE() << "nothing thrown for " << d.Sinif.toStdString();
        } catch (...) {
            // Must be called inside the catch block, because it takes the exception that is being
            // handled at that moment.
            e = TYakalananIstisna::Simdiki();
        }
        EXPECT_EQ(e.ExceptionClass, d.Sinif);
        EXPECT_EQ(e.Severity, d.Ciddiyet) << d.Sinif.toStdString();
        EXPECT_TRUE(e.Nesne);
    }
    // A null exception pointer is accepted and gets a placeholder class instead of being rethrown.
    EXPECT_EQ(TYakalananIstisna::Sinifla(nullptr).ExceptionClass, u"Unknown"_s);
}

TEST_F(IstisnaPolitikasi, EqualExceptionsShareOneRecordByClassAndTheFirstHundredCharacters) {
    TAtanNesne ayni([] { throw EConvertError(u"'abc' sayi degil"_s); });
    Firlat(ayni, 3);
    // Both long messages have 101 characters and differ only in the last, so they fall into one
    // record. The third message, 99 letters and an x, differs at character 100 and therefore gets
    // its own.
    const QString yuz(100, 'm');
    for (const QString& son : {u"a"_s, u"b"_s}) {
        TAtanNesne uzun([m = yuz + son] { throw EConvertError(m); });
        Firlat(uzun);
    }
    // One character different inside the first hundred, or another class: records of their own.
    TAtanNesne farkli([m = QString(99, 'm') + u"x"_s] { throw EConvertError(m); });
    Firlat(farkli);
    TAtanNesne baskaSinif([] { throw EAbort(u"'abc' sayi degil"_s); });
    Firlat(baskaSinif);

    QMap<QString, int> sayilar;
    for (const TExceptionInfo& k : H::GetExceptionHistory())
        sayilar[k.ExceptionClass + u":"_s + k.Message] = k.Count;
    // The shared record keeps the message that came first, the one ending in a, and counts 2. The
    // equal text thrown as EAbort stays apart, because the class is part of the key.
    EXPECT_EQ(sayilar, (QMap<QString, int>{{u"EConvertError:'abc' sayi degil"_s, 3},
                                           {u"EConvertError:"_s + yuz + u"a"_s, 2},
                                           {u"EConvertError:"_s + QString(99, 'm') + u"x"_s, 1},
                                           {u"EAbort:'abc' sayi degil"_s, 1}}));
    // A later crash file lists the record with its count.
    TAtanNesne kritik([] { throw EInvalidPointer(u"serbest birakilmis nesne"_s); });
    Firlat(kritik);
    // The earlier exceptions were warnings and errors, so this critical one writes the first crash
    // file. Its total is 3 + 2 + 1 + 1 + 1 = 8, the current exception included.
    EXPECT_EQ(SonCrashDosyasi().filter(u"  EConvertError: 3 times (First: "_s).size(), 1);
    EXPECT_EQ(SonCrashDosyasi().filter(u"  EInvalidPointer: 1 times"_s).size(), 1);
    EXPECT_EQ(SonCrashDosyasi().filter(u"Total Exceptions This Session: 8"_s).size(), 1);
}

TEST_F(IstisnaPolitikasi, ProfilesSetTheBehavioursAndOneChangeMakesTheProfileCustom) {
    using P = TExceptionProfile;
    // Reads the four behaviours in rising severity; the lists in the table below use the same
    // order.
    const auto davranislar = [] {
        return std::vector<TExceptionBehavior>{H::GetBehavior(esWarning), H::GetBehavior(esError),
                                               H::GetBehavior(esCritical), H::GetBehavior(esFatal)};
    };
    // The profile in force after Initialize, before anything is chosen.
    EXPECT_EQ(H::GetProfileName(), u"Silent"_s);
    const struct {
        P Profil;
        const char* Ad;
        std::vector<TExceptionBehavior> Davranis;
    } tablo[] = {
        {P::epDevelopment, "Development", {ebContinue, ebShowDialog, ebShowDialog, ebShowDialog}},
        {P::epProduction, "Production", {ebContinue, ebContinue, ebContinue, ebTerminate}},
        {P::epStrict, "Strict", {ebContinue, ebContinue, ebTerminate, ebTerminate}},
        {P::epSilent, "Silent", {ebContinue, ebContinue, ebContinue, ebContinue}},
    };
    for (const auto& s : tablo) {
        H::SetProfile(s.Profil);
        EXPECT_EQ(H::GetProfileName(), QString::fromLatin1(s.Ad));
        EXPECT_EQ(davranislar(), s.Davranis) << s.Ad;
    }
    // Starts from Silent, the last row of the table, so exactly one of the four behaviours differs
    // from a named profile.
    H::SetBehavior(esError, ebShowDialog);
    EXPECT_EQ(H::GetProfileName(), u"Custom"_s);
    H::SetProfile(P::epCustom);
    // Choosing the custom profile applies no table of its own: the changed behaviour and the three
    // from Silent remain.
    EXPECT_EQ(davranislar(), (std::vector{ebContinue, ebShowDialog, ebContinue, ebContinue}));
    // The log writes severity and behaviour as numbers, so the order of both enumerations shows in
    // this text.
    EXPECT_EQ(Satirlar(u"Behavior for 1 set to 1"_s).size(), 1);

    // Back to a named profile, so that the change for a single class alone has to turn the name
    // into Custom.
    H::SetProfile(P::epSilent);
    H::SetExceptionBehavior(u"EAbort"_s, ebShowDialog);
    EXPECT_EQ(H::GetProfileName(), u"Custom"_s);
    EXPECT_EQ(Satirlar(u"[EXCEPTION-HANDLER] ⚙️ Behavior for EAbort set to 1"_s).size(), 1);
}

TEST_F(IstisnaPolitikasi, TheDialogIsQueuedAfterTheHandlerWithTheSeveritysMarkAndAClassOverrideWins) {
    QStringList diyaloglar;
    // Replaces the message box with a function that collects the texts, so nothing has to be
    // clicked.
    H::SetDialog([&](const QString& AMetin) { diyaloglar << AMetin; });
    H::SetProfile(TExceptionProfile::epDevelopment);
    bool handlerBittiginde = true;
    TAtanNesne nesne([&] { throw EConvertError(u"tarih okunamadi"_s); });
    // Notes whether the dialog list was still empty when the handling ended. A dialog shown
    // directly from within the handling would already be in the list.
    H::SetOnAfterHandle(
        [&](const TYakalananIstisna&, TExceptionSeverity) { handlerBittiginde = diyaloglar.isEmpty(); });
    Firlat(nesne);
    // The helper returns once the exception is counted, but the dialog comes through the event
    // queue later, so it needs a wait of its own.
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return diyaloglar.size() == 1; }));
    EXPECT_TRUE(handlerBittiginde);
    EXPECT_EQ(diyaloglar.value(0),
              u"❌ Hata Hata Oluştu!\r\n\r\nTür: EConvertError\r\nMesaj: tarih okunamadi\r\n\r\n"
              "Uygulama devam edecek."_s);
    EXPECT_TRUE(IstisnaDiyaloguMetni(esFatal, u"A"_s, u"B"_s).startsWith(u"💀 Fatal Hata Oluştu!"_s));

    // The class's own behaviour beats the profile's.
    H::SetExceptionBehavior(u"EConvertError"_s, ebContinue);
    // This handling is the only one so far with the action Continue; the first one was logged with
    // the dialog action.
    Firlat(nesne);
    EXPECT_EQ(Satirlar(u"| Action: Continue"_s).size(), 1);
    H::ClearExceptionBehavior(u"EConvertError"_s);
    Firlat(nesne);
    // With the override cleared, the profile's dialog is back. The two collected texts belong to
    // the first and the third exception.
    ASSERT_TRUE(QtUygulamasi::Bekle([&] { return diyaloglar.size() == 2; }));
}

TEST_F(IstisnaPolitikasi, WithoutASeamTheDialogIsAMessageBoxThatDoesNotWait) {
    H::SetProfile(TExceptionProfile::epDevelopment);
    TAtanNesne nesne([] { throw EInvalidPointer(u"liste bozuk"_s); });
    Firlat(nesne);
    QMessageBox* kutu = nullptr;
    ASSERT_TRUE(QtUygulamasi::Bekle([&] {
        // The box is not handed out by the policy, so it is looked up among the visible top-level
        // windows while the loop runs.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* k = qobject_cast<QMessageBox*>(w); k && k->isVisible())
                kutu = k;
        return kutu != nullptr;
    }));
    EXPECT_EQ(kutu->text(), IstisnaDiyaloguMetni(esCritical, u"EInvalidPointer"_s, u"liste bozuk"_s));
    EXPECT_EQ(kutu->icon(), QMessageBox::Critical);
    EXPECT_EQ(kutu->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(kutu->defaultButton(), kutu->button(QMessageBox::Ok));
    // The event loop goes on while it is open; OK closes and frees it.
    Firlat(nesne);
    // The guarded pointer turns null when the box is deleted, so it can be read after the click,
    // when the plain pointer may dangle.
    QPointer<QMessageBox> izle(kutu);
    kutu->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QtUygulamasi::Bekle([&] { return izle.isNull() || !izle->isVisible(); }));
    // A deferred delete is an event too; delivering it here makes the deletion happen before the
    // next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(izle.isNull());
    // The second exception's box, closed likewise.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* k = qobject_cast<QMessageBox*>(w))
            k->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(IstisnaPolitikasi, TheFilterAndTheCallbacksMayFailWithoutStoppingTheHandling) {
    QStringList olaylar;
    // Returning false drops an exception. When the filter itself throws, the exception is handled
    // as if it had passed, so a broken filter cannot hide errors.
    H::SetExceptionFilter([](const TYakalananIstisna& E) {
        if (E.Message == u"firlatan"_s)
            throw std::runtime_error("suzgec bozuk");
        return E.Message != u"gizli"_s;
    });
    H::SetOnBeforeHandle([&](const TYakalananIstisna& E, TExceptionSeverity S) {
        olaylar << u"once "_s + E.Message + QString::number(int(S));
        throw std::runtime_error("geri cagri bozuk");
    });
    H::SetOnAfterHandle(
        [&](const TYakalananIstisna& E, TExceptionSeverity) { olaylar << u"sonra "_s + E.Message; });
    QString mesaj = u"gizli"_s;
    TAtanNesne nesne([&] { throw EAbort(mesaj); });
    // Posted directly, because a filtered exception never raises the count on which the usual
    // helper waits. The log line is the sign that it was seen.
    nesne.Tetikle();
    ASSERT_TRUE(
        QtUygulamasi::Bekle([&] { return !Satirlar(u"🚫 Exception filtered out: EAbort"_s).isEmpty(); }));
    EXPECT_EQ(H::GetExceptionCount(), 0);
    // The handler captured the text by reference, so the same object now throws a different
    // message.
    mesaj = u"firlatan"_s;
    Firlat(nesne);
    // Only the second exception reached the callbacks, and the later callback ran although the
    // earlier one threw. The 0 after the text is the number of the warning severity.
    EXPECT_EQ(olaylar, QStringList({u"once firlatan0"_s, u"sonra firlatan"_s}));
}

TEST_F(IstisnaPolitikasi, TheRetryLimitCountsEqualExceptionsWithinItsWindow) {
    SanalZaman saat;
    platform::ZamanAyarla(&saat);
    // Three equal exceptions within 10 seconds switch to the dialog behaviour; below that the
    // profile's behaviour holds.
    H::SetRetryLimit(3, ebShowDialog, 10);
    TYakalananIstisna e;
    try {
        throw EConvertError(u"tekrar"_s);
    } catch (...) {
        e = TYakalananIstisna::Simdiki();
    }
    for (int i = 0; i < 2; ++i) {
        // Calls the policy directly with one captured exception, so the four handlings are equal
        // and their times depend only on the virtual clock.
        H::DoHandleException(u"zamanlayici"_s, e);
        saat.Ilerlet(4000);
    }
    H::DoHandleException(u"zamanlayici"_s, e);
    // Three within 8 s: the limit's behaviour. Then 11 s later the window holds only the new one.
    saat.Ilerlet(11'000);
    // The handlings fall at 0, 4, 8 and 19 seconds. The third finds all three inside the window;
    // for the fourth the window begins at 9 seconds, so it counts only itself.
    H::DoHandleException(u"zamanlayici"_s, e);
    // The clock is a local object, so the platform must stop using it before the test returns.
    platform::ZamanAyarla(nullptr);
    EXPECT_EQ(Satirlar(u"| Action: "_s).replaceInStrings(QRegularExpression(u".*Action: "_s), {}),
              QStringList({u"Continue"_s, u"Continue"_s, u"ShowDialog"_s, u"Continue"_s}));
    EXPECT_EQ(Satirlar(u"⚠️ Retry limit reached for EConvertError (Count: 3, Limit: 3)"_s).size(), 1);
    // The record counts all four occurrences. The window limits only the retry decision, not the
    // statistics.
    EXPECT_EQ(H::GetExceptionHistory().value(0).Count, 4);
    H::ClearRetryHistory();
    EXPECT_TRUE(H::GetExceptionHistory().isEmpty());
}

TEST_F(IstisnaPolitikasi, AnExceptionOfAWorkerThreadsEventHandlerIsHandledOnTheMainThread) {
    QThread isci;
    isci.start();
    TAtanNesne nesne([] { throw std::runtime_error("iscide"); });
    nesne.setObjectName(u"isciNesnesi"_s);
    // From here on the object's events are delivered in the worker, so the exception escapes
    // there, while the waiting main thread runs the loop in which it is handled.
    nesne.moveToThread(&isci);
    Firlat(nesne);
    isci.quit();
    // The thread has ended before the object and the QThread are destroyed, so neither is torn
    // down while still in use.
    isci.wait();
    EXPECT_EQ(Satirlar(u"Source: isciNesnesi | Type: std::runtime_error | Message: iscide"_s).size(), 1);
    EXPECT_EQ(Satirlar(u"(Main: Yes)"_s).size(), 1);
}

TEST_F(IstisnaPolitikasi, FinalizeGivesTheStatisticsAndRemovesTheEvent) {
    TAtanNesne nesne([] { throw EInvalidPointer(u"cift serbest"_s); });
    Firlat(nesne, 2);
    H::Initialize(); // a second call changes nothing
    EXPECT_EQ(H::GetExceptionCount(), 2);
    H::Finalize();
    // Takes the last three entries with this tag, since Initialize and the setup logged others
    // before them.
    EXPECT_EQ(Satirlar(u"[EXCEPTION-HANDLER]"_s).mid(Satirlar(u"[EXCEPTION-HANDLER]"_s).size() - 3),
              QStringList({u"INFO - [EXCEPTION-HANDLER] 🔚 Finalizing Global Exception Handler..."_s,
                           u"INFO - [EXCEPTION-HANDLER] 📊 Total exceptions caught: 2"_s,
                           u"INFO - [EXCEPTION-HANDLER] ✅ Global Exception Handler finalized"_s}));
    // The repeated Initialize wrote no second start line, just as it left the count at 2.
    EXPECT_EQ(Satirlar(u"Initializing Global Exception Handler"_s).size(), 1);
    // Without the policy the application object still catches, and says so in one line.
    nesne.Tetikle();
    ASSERT_TRUE(QtUygulamasi::Bekle(
        [&] { return !Satirlar(u"[MAIN] olay isleyicisinden istisna kacti"_s).isEmpty(); }));
    EXPECT_EQ(
        Satirlar(u"[MAIN] olay isleyicisinden istisna kacti"_s),
        QStringList(kHata + u"[MAIN] olay isleyicisinden istisna kacti: EInvalidPointer: cift serbest"_s));
    // Finalize reset the count, and the exception caught after it was not counted.
    EXPECT_EQ(H::GetExceptionCount(), 0);
}

TEST_F(IstisnaPolitikasi, ACrashFileThatCannotBeWrittenIsLoggedAndHandlingGoesOn) {
    ASSERT_TRUE(QDir(CrashKlasoru()).removeRecursively());
    // Opening for writing creates an empty file under the folder's name, so neither the folder nor
    // a file inside it can be made.
    ASSERT_TRUE(QFile(CrashKlasoru()).open(QIODevice::WriteOnly)); // a file where the folder should be
    // A fatal message logged by hand writes a crash file as well, so this call accounts for the
    // first failure and the exception below for the second.
    H::LogFatal(u"TestKaynagi"_s, u"yazilamaz"_s);
    EXPECT_EQ(Satirlar(u"[FATAL] 💀"_s),
              QStringList(kHata + u"[FATAL] 💀 Source: TestKaynagi | Message: yazilamaz"_s));
    EXPECT_EQ(Satirlar(u"❌ Failed to write crash dump: "_s).size(), 1);
    TAtanNesne nesne([] { throw EAccessViolation(u"yine"_s); });
    Firlat(nesne);
    EXPECT_EQ(Satirlar(u"❌ Failed to write crash dump: "_s).size(), 2);
}

// The queued quit ends the running event loop of the application.
TEST_F(IstisnaPolitikasi, UnderStrictACriticalExceptionEndsTheProgramInOrder) {
    H::SetProfile(TExceptionProfile::epStrict);
    TAtanNesne nesne([] { throw EInvalidPointer(u"bozuk tablo"_s); });
    // The application's own event loop, as the program runs it; 99 would be the guard's end.
    QTimer bekci;
    bekci.setSingleShot(true);
    // Without the guard, a policy that failed to quit would leave the test hanging in exec; 99
    // makes that case differ from the expected 0.
    QObject::connect(&bekci, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    bekci.start(20'000);
    // Posted before the loop starts, so the exception is thrown inside exec, where a quit request
    // takes effect.
    nesne.Tetikle();
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(Satirlar(u"🛑 Terminating application due to exception"_s).size(), 1);
    EXPECT_EQ(Satirlar(u"| Action: Terminate"_s).size(), 1);
    // The crash file is complete, including the reason for the end, although the program is
    // stopping.
    EXPECT_EQ(SonCrashDosyasi().filter(u"Terminated due to: EInvalidPointer - bozuk tablo"_s).size(), 1);
}

} // namespace
} // namespace nuvra::test
