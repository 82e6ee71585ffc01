#pragma once
// The program's single text log: a static facade over a list of handlers. The program installs one
// file handler that appends every entry as one line to "logs/<program>.log", recreated at every start
// (the previous run's file is kept as "<program>.log.1"). The log is private and bounded: its folder 0700,
// the file 0600, never written through a link or into a file of another user (a folder that cannot be had
// privately gives way to "logs" in the user's private runtime folder); a file that reaches its size limit
// during a run moves to "<program>.log.0" and a new one starts.
//
// Thread rules: every writing call may come from any thread. Initialisation runs once, on the first call
// that passes the level filter. A handler failure never reaches the caller.

#include "platform/DosyaEkle.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <exception>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace nuvra {

// The size at which the log file of a run moves aside.
inline constexpr std::size_t kMatrixLogBoyutSiniri = 8u * 1024 * 1024;
// Lines of one key beyond the first in this time are held back and summarised.
inline constexpr std::uint32_t kMatrixLogTekrarAraligiMs = 1000;

enum class TMatrixLogLevel { mllTrace, mllDebug, mllInfo, mllWarning, mllError, mllException };

QString MatrixLogLevelAdi(TMatrixLogLevel ALevel);

struct TMatrixLogEntry {
    QDateTime Timestamp;
    TMatrixLogLevel Level = TMatrixLogLevel::mllInfo;
    QString Message;
};

// "[H:N.S] LEVEL - message": hour, minute and second without leading zeros, no date, no fraction.
QString MatrixLogSatiri(const TMatrixLogEntry& AEntry);
// The same line as UTF-8 into AHedef (its old content replaced), for the file handler.
void MatrixLogSatiriYaz(const TMatrixLogEntry& AEntry, QByteArray& AHedef);

class TMatrixLogHandler {
public:
    virtual ~TMatrixLogHandler() = default;
    // Called on the logging thread; must not throw.
    virtual void Log(const TMatrixLogEntry& AEntry) = 0;
};

// Appends each entry to a UTF-8 file (byte-order mark at its start, CR LF line ends), opening and closing
// the file for every line so that nothing is lost when the process dies. Lines of concurrent threads are
// serialised by the handler's own lock, held while a line is appended.
class TMatrixFileLogHandler : public TMatrixLogHandler {
public:
    // ABoyutSiniri 0: no size limit.
    explicit TMatrixFileLogHandler(const QString& AFileName, std::size_t ABoyutSiniri = 0);
    void Log(const TMatrixLogEntry& AEntry) override;
    const QString& FileName() const { return FFileName; }

private:
    QString FFileName;
    QByteArray FYerelYol; // the file name as the operating system spells it
    std::optional<platform::TEklemeSiniri> FSinir;
    std::mutex FLock;
};

// One argument of a Delphi-style format text ("%s", "%d", "%S", "%x", "%u", "%f", "%%").
class TFormatArg {
public:
    TFormatArg(const QString& A) : FDeger(A) {}
    TFormatArg(const char* A) : FDeger(QString::fromUtf8(A)) {}
    TFormatArg(int A) : FDeger(static_cast<long long>(A)) {}
    TFormatArg(long A) : FDeger(static_cast<long long>(A)) {}
    TFormatArg(long long A) : FDeger(A) {}
    TFormatArg(unsigned A) : FDeger(static_cast<unsigned long long>(A)) {}
    TFormatArg(unsigned long A) : FDeger(static_cast<unsigned long long>(A)) {}
    TFormatArg(unsigned long long A) : FDeger(A) {}
    TFormatArg(double A) : FDeger(A) {}
    TFormatArg(bool A) : FDeger(QString::fromLatin1(A ? "True" : "False")) {}

    const std::variant<QString, long long, unsigned long long, double>& Deger() const { return FDeger; }

private:
    std::variant<QString, long long, unsigned long long, double> FDeger;
};

// Formats like Delphi's Format: flags "-", width and precision are honoured; an unknown or missing
// argument yields its placeholder text unchanged rather than failing.
QString MatrixFormat(const QString& AFormat, std::initializer_list<TFormatArg> AArgs);

// An exception that carries a stack trace; Error(exception) writes it as a second entry.
class EIzliHata : public std::exception {
public:
    EIzliHata(QString AMesaj, QString AStackTrace);
    const char* what() const noexcept override { return FUtf8.c_str(); }
    const QString& StackTrace() const { return FStackTrace; }

private:
    std::string FUtf8;
    QString FStackTrace;
};

class TMatrixLogger {
public:
    using Args = std::initializer_list<TFormatArg>;

    static void Trace(const QString& AMessage);
    static void Trace(const QString& AFormat, Args AArgs);
    static void Debug(const QString& AMessage);
    static void Debug(const QString& AFormat, Args AArgs);
    static void LogDebug(const QString& AMessage) { Debug(AMessage); }
    static void LogDebug(const QString& AFormat, Args AArgs) { Debug(AFormat, AArgs); }
    static void Info(const QString& AMessage);
    static void Info(const QString& AFormat, Args AArgs);
    static void LogInfo(const QString& AMessage) { Info(AMessage); }
    static void LogInfo(const QString& AFormat, Args AArgs) { Info(AFormat, AArgs); }
    static void Warning(const QString& AMessage);
    static void Warning(const QString& AFormat, Args AArgs);
    static void LogWarning(const QString& AMessage) { Warning(AMessage); }
    static void LogWarning(const QString& AFormat, Args AArgs) { Warning(AFormat, AArgs); }
    // The plain form marks the text with "❌❌❌ "; the format form does not.
    static void Error(const QString& AMessage);
    static void Error(const QString& AFormat, Args AArgs);
    static void Error(const std::exception& AException);
    static void LogError(const QString& AMessage) { Error(AMessage); }
    static void LogError(const QString& AFormat, Args AArgs) { Error(AFormat, AArgs); }

    // A warning that may come in floods (a refusal of one source): of the lines of one key, the first in each
    // second is written; the ones held back meanwhile are told, at most once a second, as one line
    // "<key> ... N kez daha" (written when the second has passed, on the time seam).
    static void TekrarliUyari(const QString& AAnahtar, const QString& AMessage);

    static void LogSync(const QString& AOperation, const QString& ADetails = {});
    static void LogAPI(const QString& AMethod, const QString& AEndpoint, int AStatusCode);
    static void LogRoom(const QString& ARoomId, const QString& AOperation, const QString& ADetails = {});
    // The message content is never written, only where it came from.
    static void LogMessage(const QString& ARoomId, const QString& ASender, const QString& AContent,
                           const QString& Abilgi);

    static void SetActive(bool AActive);
    static void Clear() {}
    // The list owns the handler from then on.
    static void AddHandler(std::unique_ptr<TMatrixLogHandler> AHandler);
    static void RemoveHandler(TMatrixLogHandler* AHandler);

    // Where the log goes: the log folder of the application folders and the program file. The entry sets
    // these from the application folders before the first line; tests point them at their own folders.
    static void KonumAyarla(const QString& ALogKlasoru, const QString& AProgramDosyasi);
    // The size limit of the log file made at the next initialisation (tests).
    static void BoyutSiniriAyarla(std::size_t ABayt);
    // Lines written right after the log's own start lines (the entry names the application folders there).
    static void IlkSatirlariAyarla(const QStringList& ASatirlar);
    // Program end: frees the handlers; later calls write nothing.
    static void Finalize();
    // Returns the facade to its load-time state (active, not initialised, no handlers): for tests.
    static void YenidenBaslat();
    // The file of the first file handler, empty when there is none.
    static QString LogDosyasi();

private:
    static void Dispatch(TMatrixLogLevel ALevel, const QString& AMessage);
    static void TekrarOzetiYaz(const QString& AAnahtar);
    static void Initialize();
};

} // namespace nuvra
