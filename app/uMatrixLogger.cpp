/*
 * Turns log calls from any thread into timestamped text lines and hands each one to the list of
 * handlers, normally one file per run. The level methods and the Log* helpers build a text and go
 * through Dispatch, which starts the logger on the first line, drops what the active flag excludes
 * and calls the handlers under a shared lock. TekrarliUyari sits in front of Dispatch and folds
 * repeated warnings into one line plus a delayed count. All state lives in one object behind
 * Durum(), so location, start lines and size limit have to be set before the first line is logged.
 */
#include "app/uMatrixLogger.h"

#include "base/Gunluk.h"
#include "platform/DosyaEkle.h"
#include "platform/Klasorler.h"
#include "platform/OzelDosya.h"
#include "platform/TekKopya.h"
#include "platform/Zaman.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <atomic>
#include <cxxabi.h>
#include <shared_mutex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace nuvra {

namespace {

// Functions, not static objects, here and in the file handler: a worker may still log while the static
// destructors run, and must not meet a text that is already gone.
QString HataOneki6() {
    return QStringLiteral("❌❌❌❌❌❌ ");
}
QString HataOneki3() {
    return QStringLiteral("❌❌❌ ");
}

// Facade state. Handlers change only during initialisation (and in tests); writers read the list under
// a shared lock, so a line written while a test swaps handlers never touches a freed handler.
struct TLogDurumu {
    std::shared_mutex ListeKilidi;
    std::vector<std::unique_ptr<TMatrixLogHandler>> Handlers;
    // Guards LogKlasoru, ProgramDosyasi, KonumVerildi and IlkSatirlar, and makes start-up run
    // once. Where several locks are held together the order is BaslatmaKilidi, ListeKilidi,
    // TekrarKilidi; another order could deadlock against YenidenBaslat.
    std::mutex BaslatmaKilidi;
    std::atomic<bool> Aktif{true};
    std::atomic<bool> Baslatildi{false};
    // Set by Finalize and cleared only by YenidenBaslat; while it is set Dispatch drops every
    // line, errors included.
    std::atomic<bool> Bitti{false};
    QString LogKlasoru;
    QString ProgramDosyasi;
    // Separates "told that the program path is empty" from "never told": once true, an empty
    // ProgramDosyasi is used as it is and the platform is not asked.
    bool KonumVerildi = false;
    std::atomic<std::size_t> BoyutSiniri{kMatrixLogBoyutSiniri};
    // Repeated lines by their key: how many were held back since the key's last written line.
    struct TTekrar {
        // Tick of the key's last written line or summary; 0 means that nothing has been written
        // for it yet.
        std::uint64_t SonYazilan = 0;
        int Tutulan = 0;
        // True while a summary is scheduled, so that a burst of held lines schedules one callback
        // and not one per line.
        bool OzetBekliyor = false;
    };
    std::mutex TekrarKilidi;
    std::unordered_map<QString, TTekrar> Tekrarlar;
    QStringList IlkSatirlar;
};

TLogDurumu& Durum() {
    // Never destroyed: worker threads may still log while static destructors run.
    static TLogDurumu* durum = new TLogDurumu;
    return *durum;
}

// typeid on the reference gives the thrown object's dynamic type. The demangled name turns
// "St9bad_alloc" into "std::bad_alloc"; when demangling fails the raw name is used.
QString SinifAdi(const std::exception& AHata) {
    const char* ham = typeid(AHata).name();
    int durum = 0;
    char* cozulmus = abi::__cxa_demangle(ham, nullptr, nullptr, &durum);
    QString ad = QString::fromLatin1(durum == 0 && cozulmus ? cozulmus : ham);
    // __cxa_demangle allocates its result with malloc and leaves the release to the caller; free
    // accepts the null pointer of a failed call.
    std::free(cozulmus);
    return ad;
}

// Now in local time without a time-zone lookup per line (Qt's local time has the C library look at the
// zone file on every call, most of a line's cost). The offset from UTC is taken again at every new
// minute of each thread, which is when a zone change can take effect.
QDateTime SimdiYerel() {
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    const qint64 dakika = ms / 60000;
    // Starts at -1, which no present-day minute equals, so a thread's first call always reads the
    // offset. Later, 119999 ms is minute 1 and 120000 ms is minute 2, which reads it again.
    thread_local qint64 sonDakika = -1;
    thread_local int fark = 0;
    if (dakika != sonDakika) {
        fark = QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc();
        sonDakika = dakika;
    }
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, fark);
}

bool KlasorVarMi(const QString& AKlasor) {
    return !AKlasor.isEmpty() && QFileInfo(AKlasor).isDir();
}

// The log's folder is private: made (or narrowed to) 0700, never a link or a folder of another user's.
bool OzelKlasor(const QString& AKlasor) {
    return !AKlasor.isEmpty() && platform::OzelKlasorHazirla(AKlasor);
}

// Where the log goes when its own folder cannot be had: "logs" in the user's private runtime folder,
// never a folder that other users share.
QString OzelYedekKlasor() {
    // An empty result means there is no runtime folder either; OzelKlasor refuses an empty path,
    // and Initialize then runs without a file.
    const QString calisma = platform::KullaniciCalismaKlasoru();
    return calisma.isEmpty() ? QString() : calisma + QStringLiteral("/logs");
}

const char* SeviyeAdiAscii(TMatrixLogLevel ALevel) {
    switch (ALevel) {
    case TMatrixLogLevel::mllTrace:
        return "TRACE";
    case TMatrixLogLevel::mllDebug:
        return "DEBUG";
    case TMatrixLogLevel::mllInfo:
        return "INFO";
    case TMatrixLogLevel::mllWarning:
        return "WARN";
    case TMatrixLogLevel::mllError:
        return "ERROR";
    case TMatrixLogLevel::mllException:
        return "EXCEPT";
    }
    // Reached only for a value outside the enumerators, so a bad cast still yields a readable
    // level.
    return "INFO";
}

// Writes 0 to 99 without a leading zero: 7 gives "7" and 42 gives "42". A larger number would put
// a non-digit character in the tens place, so only clock fields belong here.
void SayiEkle(QByteArray& AHedef, int ASayi) {
    if (ASayi >= 10)
        AHedef += static_cast<char>('0' + ASayi / 10);
    AHedef += static_cast<char>('0' + ASayi % 10);
}

} // namespace

QString MatrixLogLevelAdi(TMatrixLogLevel ALevel) {
    return QString::fromLatin1(SeviyeAdiAscii(ALevel));
}

// Builds the line without its line end, replacing whatever AHedef held. An info entry at 09:05:03
// with message "ok" becomes "[9:5.3] INFO - ok".
void MatrixLogSatiriYaz(const TMatrixLogEntry& AEntry, QByteArray& AHedef) {
    // Runs for every line: the bytes are written straight into the caller's buffer, the message's ASCII
    // characters one by one, as most lines are ASCII.
    const QTime t = AEntry.Timestamp.time();
    AHedef.resize(0);
    AHedef.reserve(AEntry.Message.size() + 32);
    AHedef += '[';
    SayiEkle(AHedef, t.hour());
    AHedef += ':';
    SayiEkle(AHedef, t.minute());
    AHedef += '.';
    SayiEkle(AHedef, t.second());
    AHedef += "] ";
    AHedef += SeviyeAdiAscii(AEntry.Level);
    AHedef += " - ";
    const qsizetype bas = AHedef.size();
    const QChar* c = AEntry.Message.constData();
    const QChar* const son = c + AEntry.Message.size();
    // Makes room for one byte per UTF-16 unit, which is exactly what an ASCII character needs. The
    // pointer taken next stays valid because nothing is appended until the copy loop has ended.
    AHedef.resize(bas + AEntry.Message.size());
    char* yaz = AHedef.data() + bas;
    while (c != son && c->unicode() < 0x80)
        *yaz++ = static_cast<char>((c++)->unicode());
    // Cuts the buffer back to the bytes really written, header included. For "ab€c" the loop
    // copies "ab", and "€c" is then appended through the UTF-8 conversion. Surrogates are above
    // 0x80, so a pair is never split here.
    AHedef.resize(yaz - AHedef.constData());
    if (c != son)
        AHedef += QStringView(c, son).toUtf8();
}

QString MatrixLogSatiri(const TMatrixLogEntry& AEntry) {
    QByteArray satir;
    MatrixLogSatiriYaz(AEntry, satir);
    return QString::fromUtf8(satir);
}

// Fills printf-like placeholders from typed arguments in order. A mismatch never stops it: a
// placeholder without an argument is copied as it stands, and surplus arguments are ignored. For
// example "%-5s|" with "ab" gives "ab   |" and "%5d" with 42 gives "   42".
QString MatrixFormat(const QString& AFormat, std::initializer_list<TFormatArg> AArgs) {
    QString sonuc;
    sonuc.reserve(AFormat.size() + 32);
    auto arg = AArgs.begin();
    const qsizetype n = AFormat.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AFormat[i];
        if (c != '%') {
            sonuc += c;
            continue;
        }
        if (i + 1 < n && AFormat[i + 1] == '%') {
            sonuc += '%';
            ++i;
            continue;
        }
        // %[-][width][.precision]type
        qsizetype j = i + 1;
        bool sola = false;
        if (j < n && AFormat[j] == '-') {
            sola = true;
            ++j;
        }
        int genislik = 0;
        while (j < n && AFormat[j].isDigit())
            genislik = genislik * 10 + AFormat[j++].digitValue();
        // -1 means that no precision was given, which differs from an explicit ".0": for 'f' the
        // first gives two decimals and the second none.
        int hassasiyet = -1;
        if (j < n && AFormat[j] == '.') {
            hassasiyet = 0;
            ++j;
            while (j < n && AFormat[j].isDigit())
                hassasiyet = hassasiyet * 10 + AFormat[j++].digitValue();
        }
        // The format ended inside a placeholder, or the arguments have run out. The placeholder is
        // copied including its type letter, if there is one, and the loop goes on behind it.
        if (j >= n || arg == AArgs.end()) {
            sonuc += AFormat.mid(i, j - i + (j < n ? 1 : 0));
            i = j;
            continue;
        }
        // The type letter is matched without regard to case, so "%S" works like "%s"; only the
        // hexadecimal branch looks at the original letter again, for upper-case digits.
        const QChar tur = AFormat[j].toLower();
        QString parca;
        const auto& deger = arg->Deger();
        bool tanindi = true;
        if (tur == 's') {
            if (const auto* s = std::get_if<QString>(&deger))
                parca = *s;
            else if (const auto* d = std::get_if<long long>(&deger))
                parca = QString::number(*d);
            else if (const auto* u = std::get_if<unsigned long long>(&deger))
                parca = QString::number(*u);
            else
                parca = QString::number(std::get<double>(deger));
            // For text the precision is a maximum length: "%.3s" with "abcdef" gives "abc".
            if (hassasiyet >= 0)
                parca.truncate(hassasiyet);
        } else if (tur == 'd' || tur == 'u') {
            if (const auto* d = std::get_if<long long>(&deger))
                parca = QString::number(*d);
            else if (const auto* u = std::get_if<unsigned long long>(&deger))
                parca = QString::number(*u);
            else if (const auto* f = std::get_if<double>(&deger))
                parca = QString::number(static_cast<long long>(*f));
            else
                parca = std::get<QString>(deger);
        } else if (tur == 'x') {
            // A negative number is shown as its 64-bit two's complement, so -1 prints as sixteen
            // "f".
            unsigned long long v = 0;
            if (const auto* d = std::get_if<long long>(&deger))
                v = static_cast<unsigned long long>(*d);
            else if (const auto* u = std::get_if<unsigned long long>(&deger))
                v = *u;
            parca = QString::number(v, 16);
            if (AFormat[j] == 'X')
                parca = parca.toUpper();
            // For hexadecimal the precision is a minimum number of digits, filled with zeros:
            // "%.3x" with 10 gives "00a".
            if (hassasiyet > parca.size())
                parca = QString(hassasiyet - parca.size(), '0') + parca;
        } else if (tur == 'f' || tur == 'n' || tur == 'g') {
            double v = 0;
            if (const auto* f = std::get_if<double>(&deger))
                v = *f;
            else if (const auto* d = std::get_if<long long>(&deger))
                v = static_cast<double>(*d);
            else if (const auto* u = std::get_if<unsigned long long>(&deger))
                v = static_cast<double>(*u);
            // Without a precision 'g' uses 15 significant digits, 'f' and 'n' two decimals. 'n' is
            // formatted exactly like 'f', without group separators.
            parca = tur == 'g' ? QString::number(v, 'g', hassasiyet < 0 ? 15 : hassasiyet)
                               : QString::number(v, 'f', hassasiyet < 0 ? 2 : hassasiyet);
        } else {
            tanindi = false;
        }
        // An unknown type letter is copied with its placeholder and does not use up the argument,
        // which stays for the next placeholder.
        if (!tanindi) {
            sonuc += AFormat.mid(i, j - i + 1);
            i = j;
            continue;
        }
        // The width only pads with blanks and never shortens; a longer text is kept whole.
        if (parca.size() < genislik)
            parca = sola ? parca.leftJustified(genislik) : parca.rightJustified(genislik);
        sonuc += parca;
        ++arg;
        i = j;
    }
    return sonuc;
}

EIzliHata::EIzliHata(QString AMesaj, QString AStackTrace)
    : FUtf8(AMesaj.toUtf8().toStdString()), FStackTrace(std::move(AStackTrace)) {}

// Prepares the path and the folder but opens no file. ABoyutSiniri 0 leaves FSinir empty, which
// Log passes on as "no limit"; otherwise the limit carries the name with ".0" as the place for the
// full file.
TMatrixFileLogHandler::TMatrixFileLogHandler(const QString& AFileName, std::size_t ABoyutSiniri)
    : FFileName(AFileName), FYerelYol(AFileName.toLocal8Bit()) {
    if (ABoyutSiniri > 0)
        FSinir = platform::TEklemeSiniri{ABoyutSiniri, (AFileName + QStringLiteral(".0")).toLocal8Bit()};
    const QString klasor = QFileInfo(AFileName).absolutePath();
    if (!klasor.isEmpty())
        platform::OzelKlasorHazirla(klasor);
}

void TMatrixFileLogHandler::Log(const TMatrixLogEntry& AEntry) {
    try {
        // Must be static: fromRawData does not copy, so the byte array only points at these bytes.
        // The length 3 leaves out the terminating zero.
        static constexpr char kBom[] = "\xEF\xBB\xBF";
        const QByteArray bom = QByteArray::fromRawData(kBom, 3);
        QByteArray satir;
        MatrixLogSatiriYaz(AEntry, satir);
        satir += "\r\n";
        // A file held by another writer costs this line, never the caller's time or stability. The
        // handler's lock covers the append only: opening and closing run beside the other threads.
        platform::KilitliEkle(FYerelYol, bom, satir, &FLock, FSinir ? &*FSinir : nullptr);
    } catch (...) {
    }
}

// Has an effect only before the logger starts, because Initialize reads these values once and
// Dispatch may start it with the first line. AProgramDosyasi also gives the log file its name.
void TMatrixLogger::KonumAyarla(const QString& ALogKlasoru, const QString& AProgramDosyasi) {
    TLogDurumu& d = Durum();
    std::lock_guard<std::mutex> kilit(d.BaslatmaKilidi);
    d.LogKlasoru = ALogKlasoru;
    d.ProgramDosyasi = AProgramDosyasi;
    d.KonumVerildi = true;
}

// Replaces the earlier list rather than adding to it. Like the location, it has to be set before
// the first logged line.
void TMatrixLogger::IlkSatirlariAyarla(const QStringList& ASatirlar) {
    TLogDurumu& d = Durum();
    std::lock_guard<std::mutex> kilit(d.BaslatmaKilidi);
    d.IlkSatirlar = ASatirlar;
}

// Chooses the folder, moves the previous run's file aside and installs the file handler under
// BaslatmaKilidi, then writes the start lines after releasing it. Concurrent first callers wait at
// the lock and then return at the Baslatildi check.
void TMatrixLogger::Initialize() {
    TLogDurumu& d = Durum();
    QString dosya;
    QString program;
    QStringList ilkSatirlar;
    {
        std::lock_guard<std::mutex> kilit(d.BaslatmaKilidi);
        if (d.Baslatildi.load())
            return;
        ilkSatirlar = d.IlkSatirlar;
        program = d.KonumVerildi ? d.ProgramDosyasi : platform::ProgramDosyasi();
        const QString programKlasoru = program.isEmpty() ? QString() : QFileInfo(program).absolutePath();

        // 1. The application's log folder, else "logs" beside the program, else the private fall-back; each
        //    only as a private folder of the user's.
        QString klasor;
        // A given folder is taken only when it already exists; otherwise "logs" beside the program
        // is tried as if none had been given.
        if (d.KonumVerildi && KlasorVarMi(d.LogKlasoru))
            klasor = d.LogKlasoru;
        else
            klasor = programKlasoru.isEmpty() ? QString() : programKlasoru + "/logs";
        if (!OzelKlasor(klasor))
            klasor = OzelYedekKlasor();
        // 2. Without a private folder the log writes nowhere.
        if (!OzelKlasor(klasor))
            klasor.clear();
        // 3. One file per run: the previous run's file is kept as "<name>.log.1" (it says why a restarted run
        //    started), the one before it removed, as is the earlier part of the previous run ("<name>.log.0",
        //    where the file went when it reached its size limit); a file that cannot be moved is removed,
        //    else appended to.
        if (!klasor.isEmpty()) {
            const QString ad =
                program.isEmpty() ? QStringLiteral("Nuvra") : QFileInfo(program).completeBaseName();
            dosya = QDir(klasor).filePath(ad + ".log");
            QFile::remove(dosya + QStringLiteral(".0"));
            // exists() follows links and reports a dangling one as missing, hence the separate
            // link test; without it such a link would stay in the log file's place.
            if (QFileInfo(dosya).exists() || QFileInfo(dosya).isSymLink()) {
                const QString onceki = dosya + QStringLiteral(".1");
                // QFile::rename does not overwrite, so the older file has to go first or the move
                // would fail.
                QFile::remove(onceki);
                if (!QFile::rename(dosya, onceki))
                    QFile::remove(dosya);
            }
            // Taken in this inner block only, so that it is released before the start lines;
            // Dispatch and LogDosyasi lock the same list again on this thread.
            std::unique_lock<std::shared_mutex> liste(d.ListeKilidi);
            d.Handlers.push_back(std::make_unique<TMatrixFileLogHandler>(dosya, d.BoyutSiniri.load()));
        }
        // 4. Initialised even without a handler, so this runs once.
        d.Baslatildi.store(true);
    }
    // 5. Start lines, through the normal dispatch.
    Info(QStringLiteral("Matrix Logger initialized"));
    // Asked from the handler list and not taken from the local name, so the line appears only when
    // a file handler is really installed.
    const QString ilkDosya = LogDosyasi();
    if (!ilkDosya.isEmpty())
        Info(QStringLiteral("Log file: %s"), {ilkDosya});
    try {
        if (program.isEmpty()) {
            Info(QStringLiteral("Executable: Path not available"));
        } else {
            const QFileInfo bilgi(program);
            const QDateTime mtime = bilgi.lastModified();
            const QString zaman = mtime.isValid() ? QLocale::system().toString(mtime, QLocale::ShortFormat)
                                                  : QStringLiteral("unknown");
            Info(QStringLiteral("Executable: %s (mtime=%s)"), {program, zaman});
        }
    } catch (...) {
        Info(QStringLiteral("Executable: Error getting executable info"));
    }
    for (const QString& satir : ilkSatirlar)
        Info(satir);
}

// Gives the name held by the first file handler in the list, or an empty text when there is none.
QString TMatrixLogger::LogDosyasi() {
    TLogDurumu& d = Durum();
    std::shared_lock<std::shared_mutex> liste(d.ListeKilidi);
    for (const auto& h : d.Handlers) {
        if (const auto* f = dynamic_cast<const TMatrixFileLogHandler*>(h.get()))
            return f->FileName();
    }
    return {};
}

// The one way to the handlers. Warnings, errors and exceptions pass even when logging is switched
// off; the other levels need Aktif. Lines after Finalize are dropped.
void TMatrixLogger::Dispatch(TMatrixLogLevel ALevel, const QString& AMessage) {
    try {
        TLogDurumu& d = Durum();
        if (d.Bitti.load(std::memory_order_relaxed))
            return;
        const bool herZaman = ALevel == TMatrixLogLevel::mllWarning || ALevel == TMatrixLogLevel::mllError ||
                              ALevel == TMatrixLogLevel::mllException;
        if (!herZaman && !d.Aktif.load(std::memory_order_relaxed))
            return;
        // Starts the logger on demand. Initialize's own Info calls come back through here, which
        // is why it sets Baslatildi before making them.
        if (!d.Baslatildi.load())
            Initialize();
        TMatrixLogEntry entry;
        entry.Timestamp = SimdiYerel();
        entry.Level = ALevel;
        entry.Message = ALevel == TMatrixLogLevel::mllError ? HataOneki6() + AMessage : AMessage;
        // Held while the handlers run, so a handler must not add or remove handlers from its Log.
        // Several threads may hold it at once, so a handler has to cope with concurrent calls.
        std::shared_lock<std::shared_mutex> liste(d.ListeKilidi);
        for (const auto& h : d.Handlers) {
            // Caught per handler, so that one failing handler does not keep the line from those
            // after it.
            try {
                h->Log(entry);
            } catch (...) {
            }
        }
    } catch (...) {
        // The log never disturbs its caller.
    }
}

// The one-text overloads pass the message on unformatted, so a "%" in it is plain text; the
// overloads with arguments go through MatrixFormat.
void TMatrixLogger::Trace(const QString& AMessage) {
    Dispatch(TMatrixLogLevel::mllTrace, AMessage);
}
void TMatrixLogger::Trace(const QString& AFormat, Args AArgs) {
    Dispatch(TMatrixLogLevel::mllTrace, MatrixFormat(AFormat, AArgs));
}
void TMatrixLogger::Debug(const QString& AMessage) {
    Dispatch(TMatrixLogLevel::mllDebug, AMessage);
}
void TMatrixLogger::Debug(const QString& AFormat, Args AArgs) {
    Dispatch(TMatrixLogLevel::mllDebug, MatrixFormat(AFormat, AArgs));
}
void TMatrixLogger::Info(const QString& AMessage) {
    Dispatch(TMatrixLogLevel::mllInfo, AMessage);
}
void TMatrixLogger::Info(const QString& AFormat, Args AArgs) {
    Dispatch(TMatrixLogLevel::mllInfo, MatrixFormat(AFormat, AArgs));
}
void TMatrixLogger::Warning(const QString& AMessage) {
    Dispatch(TMatrixLogLevel::mllWarning, AMessage);
}
void TMatrixLogger::Warning(const QString& AFormat, Args AArgs) {
    Dispatch(TMatrixLogLevel::mllWarning, MatrixFormat(AFormat, AArgs));
}
void TMatrixLogger::Error(const QString& AMessage) {
    // Dispatch puts its six marks in front of every mllError line, so a line from this overload
    // carries nine; the formatting overload adds none of its own.
    Dispatch(TMatrixLogLevel::mllError, HataOneki3() + AMessage);
}
void TMatrixLogger::Error(const QString& AFormat, Args AArgs) {
    Dispatch(TMatrixLogLevel::mllError, MatrixFormat(AFormat, AArgs));
}

// Logs "class: message", then the stack trace as a second entry when the object is an EIzliHata
// that has one. Lines of other threads may fall between the two.
void TMatrixLogger::Error(const std::exception& AException) {
    QString mesaj;
    QString iz;
    try {
        mesaj = SinifAdi(AException) + ": " + QString::fromUtf8(AException.what());
        if (const auto* izli = dynamic_cast<const EIzliHata*>(&AException))
            iz = izli->StackTrace();
    } catch (...) {
        return;
    }
    Dispatch(TMatrixLogLevel::mllException, mesaj);
    if (!iz.isEmpty())
        Dispatch(TMatrixLogLevel::mllException, QStringLiteral("StackTrace: ") + iz);
}

// Writes a key's first warning at once and counts those that follow within
// kMatrixLogTekrarAraligiMs; TekrarOzetiYaz later reports the count. The texts of held lines are
// lost, so the key itself has to be meaningful to a reader.
void TMatrixLogger::TekrarliUyari(const QString& AAnahtar, const QString& AMessage) {
    try {
        TLogDurumu& d = Durum();
        const std::uint64_t simdi = platform::Zaman().Tick64();
        bool yaz = false;
        std::optional<std::uint32_t> ozetMs;
        {
            std::lock_guard<std::mutex> kilit(d.TekrarKilidi);
            TLogDurumu::TTekrar& t = d.Tekrarlar[AAnahtar];
            const std::uint64_t gecen = simdi - t.SonYazilan;
            // Once a line is held, the following ones are held too, even after the interval has
            // passed, until the summary resets the count. Otherwise a late summary would appear
            // behind newer lines.
            if (t.Tutulan == 0 && (t.SonYazilan == 0 || gecen >= kMatrixLogTekrarAraligiMs)) {
                t.SonYazilan = simdi;
                yaz = true;
            } else {
                ++t.Tutulan;
                if (!t.OzetBekliyor) {
                    t.OzetBekliyor = true;
                    // The summary is due when the interval since the last written line ends: 300
                    // ms after that line the delay is the interval minus 300. An interval already
                    // over gives 0.
                    ozetMs = gecen >= kMatrixLogTekrarAraligiMs
                                 ? 0u
                                 : static_cast<std::uint32_t>(kMatrixLogTekrarAraligiMs - gecen);
                }
            }
        }
        // Written and scheduled only after TekrarKilidi is released: TekrarOzetiYaz takes the same
        // non-recursive lock, and a slow handler would otherwise hold up every other key.
        if (yaz)
            Dispatch(TMatrixLogLevel::mllWarning, AMessage);
        if (ozetMs)
            platform::Zaman().Gecikmeli(*ozetMs, [AAnahtar] { TekrarOzetiYaz(AAnahtar); });
    } catch (...) {
    }
}

void TMatrixLogger::TekrarOzetiYaz(const QString& AAnahtar) {
    int tutulan = 0;
    {
        TLogDurumu& d = Durum();
        std::lock_guard<std::mutex> kilit(d.TekrarKilidi);
        // The entry may be gone when the callback runs, as YenidenBaslat empties the map without
        // cancelling scheduled summaries.
        const auto it = d.Tekrarlar.find(AAnahtar);
        if (it == d.Tekrarlar.end())
            return;
        tutulan = it->second.Tutulan;
        // The summary counts as the key's line of this second: what follows within it waits for the next.
        if (tutulan > 0)
            it->second = TLogDurumu::TTekrar{platform::Zaman().Tick64(), 0, false};
        else
            d.Tekrarlar.erase(it);
    }
    if (tutulan > 0)
        Dispatch(TMatrixLogLevel::mllWarning,
                 AAnahtar + QStringLiteral(" ... ") + QString::number(tutulan) + QStringLiteral(" kez daha"));
}

void TMatrixLogger::LogSync(const QString& AOperation, const QString& ADetails) {
    QString t = QStringLiteral("[SYNC] ") + AOperation;
    if (!ADetails.isEmpty())
        t += QStringLiteral(" - ") + ADetails;
    Dispatch(TMatrixLogLevel::mllInfo, t);
}

// The status picks the level: 200 is debug, 404 a warning, 503 an error, so failures are logged
// even while logging is switched off. A status of 0 or below means there is none, and the line
// ends after the endpoint.
void TMatrixLogger::LogAPI(const QString& AMethod, const QString& AEndpoint, int AStatusCode) {
    const QString t = MatrixFormat(QStringLiteral("[API] %s %s"), {AMethod, AEndpoint});
    if (AStatusCode <= 0) {
        Dispatch(TMatrixLogLevel::mllDebug, t);
        return;
    }
    const QString tam = t + MatrixFormat(QStringLiteral(" -> %d"), {AStatusCode});
    if (AStatusCode < 400)
        Dispatch(TMatrixLogLevel::mllDebug, tam);
    else if (AStatusCode < 500)
        Dispatch(TMatrixLogLevel::mllWarning, tam);
    else
        Dispatch(TMatrixLogLevel::mllError, tam);
}

void TMatrixLogger::LogRoom(const QString& ARoomId, const QString& AOperation, const QString& ADetails) {
    QString t = MatrixFormat(QStringLiteral("[ROOM] %s - %s"), {ARoomId, AOperation});
    if (!ADetails.isEmpty())
        t += QStringLiteral(" - ") + ADetails;
    Dispatch(TMatrixLogLevel::mllInfo, t);
}

// The message text is deliberately left unnamed and never reaches the log; a fixed marker stands
// in its place. Keep it so when changing the format.
void TMatrixLogger::LogMessage(const QString& ARoomId, const QString& ASender, const QString& /*AContent*/,
                               const QString& Abilgi) {
    Dispatch(
        TMatrixLogLevel::mllInfo,
        MatrixFormat(QStringLiteral("[MSG] ARoomId= %s | Asender=%s: [CONTENT_LOGGED_DISABLED] BİLGİ=%S"),
                     {ARoomId, ASender, Abilgi}));
}

void TMatrixLogger::SetActive(bool AActive) {
    Durum().Aktif.store(AActive);
}

// Takes ownership; null is ignored. Starting the logger first puts its file handler ahead of the
// new one in the list, and the start lines do not reach the new handler.
void TMatrixLogger::AddHandler(std::unique_ptr<TMatrixLogHandler> AHandler) {
    if (!AHandler)
        return;
    TLogDurumu& d = Durum();
    if (!d.Baslatildi.load())
        Initialize();
    std::unique_lock<std::shared_mutex> liste(d.ListeKilidi);
    d.Handlers.push_back(std::move(AHandler));
}

// Waits until no line is being written, then destroys the handler, so AHandler is invalid after
// the call. An unknown pointer changes nothing.
void TMatrixLogger::RemoveHandler(TMatrixLogHandler* AHandler) {
    TLogDurumu& d = Durum();
    std::unique_lock<std::shared_mutex> liste(d.ListeKilidi);
    std::erase_if(d.Handlers, [AHandler](const auto& h) { return h.get() == AHandler; });
}

// Read once, when Initialize creates the file handler; a later call does not change the limit of a
// file already in use.
void TMatrixLogger::BoyutSiniriAyarla(std::size_t ABayt) {
    Durum().BoyutSiniri.store(ABayt);
}

void TMatrixLogger::Finalize() {
    TLogDurumu& d = Durum();
    // Set before the handlers are cleared: a thread already past the check in Dispatch either
    // finishes its line before the lock is granted or finds an empty list.
    d.Bitti.store(true);
    std::unique_lock<std::shared_mutex> liste(d.ListeKilidi);
    d.Handlers.clear();
}

// Puts the facade back to its state before the first line, so the next one initialises it again.
// The location, start lines and size limit are forgotten too and have to be set anew.
void TMatrixLogger::YenidenBaslat() {
    TLogDurumu& d = Durum();
    std::lock_guard<std::mutex> kilit(d.BaslatmaKilidi);
    std::unique_lock<std::shared_mutex> liste(d.ListeKilidi);
    d.Handlers.clear();
    d.Aktif.store(true);
    d.Baslatildi.store(false);
    d.Bitti.store(false);
    d.KonumVerildi = false;
    d.LogKlasoru.clear();
    d.ProgramDosyasi.clear();
    d.IlkSatirlar.clear();
    d.BoyutSiniri.store(kMatrixLogBoyutSiniri);
    std::lock_guard<std::mutex> tekrar(d.TekrarKilidi);
    d.Tekrarlar.clear();
}

namespace {

// The layers below the logger (the operating-system layer) write through base's log interface; this
// logger is its writer from the moment the program is loaded.
void GunlukSatiri(gunluk::TSeviye ASeviye, const QString& ASatir) {
    switch (ASeviye) {
    case gunluk::TSeviye::Bilgi:
        TMatrixLogger::Info(ASatir);
        return;
    case gunluk::TSeviye::Uyari:
        TMatrixLogger::Warning(ASatir);
        return;
    case gunluk::TSeviye::Hata:
        TMatrixLogger::Error(ASatir);
        return;
    }
}

// Runs during static initialisation; the comma expression only turns the registration call into a
// value. Durum() builds its state on first use, so lines arriving this early already find it.
[[maybe_unused]] const bool kGunlukBagli = (gunluk::YaziciKur(&GunlukSatiri), true);

} // namespace

} // namespace nuvra
