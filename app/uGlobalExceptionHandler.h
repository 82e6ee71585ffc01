#pragma once
// The process-wide policy for exceptions that escape an event handler of the main thread and reach the
// application object (TNuvraUygulamasi::notify): it classifies each one (app/IstisnaSiniflari.h), logs it,
// keeps a history per kind (class name + the first 100 characters of the message), writes a crash file
// for critical and fatal ones into the crash-log folder, and then does what the profile, or an override for
// the exception's class, says: continue, show a dialog, or end the program in order. The program sets
// nothing but the defaults: profile "Silent", every exception logged and the program running on.
//
// Thread rules: class state behind one lock; DoHandleException, dialogs and termination belong to the main
// thread (an exception of another thread's event handler is queued there). Callbacks and the filter run
// on the handling thread and may call back into this class. Nothing here throws.

#include "app/IstisnaSiniflari.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class QObject;

namespace nuvra {

enum class TExceptionBehavior { ebContinue, ebShowDialog, ebTerminate, ebRestart };
enum class TExceptionProfile { epDevelopment, epProduction, epStrict, epSilent, epCustom };

// One history record, copied by value.
struct TExceptionInfo {
    QString ExceptionClass;
    QString Message;
    std::int32_t Count = 0;
    QDateTime FirstOccurrence;
    QDateTime LastOccurrence;
};

using TExceptionCallback = std::function<void(const TYakalananIstisna&, TExceptionSeverity)>;
// True: handle the exception; false: ignore it.
using TExceptionFilter = std::function<bool(const TYakalananIstisna&)>;
// Shows the exception dialog's text without waiting for it (called on the main thread, queued after the
// handler has returned). The default is a non-blocking error message box with one OK button.
using TIstisnaDiyalogu = std::function<void(const QString& AMetin)>;

class TGlobalExceptionHandler {
public:
    // Once: the initial state, the crash-log folder made when missing, the start lines.
    static void Initialize();
    // Installs the handler as the application object's exception event (the application must be a
    // TNuvraUygulamasi; otherwise one warning and no handler).
    static void SetupApplicationHandler();
    // Program end: the statistics line, the event removed, the state cleared.
    static void Finalize();

    // The handling of one exception. ASender is the object whose event handler threw (may be null).
    static void DoHandleException(const QObject* ASender, const TYakalananIstisna& E);
    static void DoHandleException(const QString& AKaynak, const TYakalananIstisna& E);

    static void SetProfile(TExceptionProfile AProfile);
    static TExceptionProfile GetProfile();
    static QString GetProfileName();
    static QString ProfileName(TExceptionProfile AProfile);
    static void ApplyProfile(TExceptionProfile AProfile);
    static void SetBehavior(TExceptionSeverity ASeverity, TExceptionBehavior ABehavior);
    static TExceptionBehavior GetBehavior(TExceptionSeverity ASeverity);
    // By class name as TYakalananIstisna names it ("EAbort", "std::bad_alloc").
    static void SetExceptionBehavior(const QString& AClassName, TExceptionBehavior ABehavior);
    static void ClearExceptionBehavior(const QString& AClassName);
    // ALimit equal exceptions within the last AWindowSeconds (0: off) make the next one's behaviour
    // ABehaviorOnLimit.
    static void SetRetryLimit(std::int32_t ALimit,
                              TExceptionBehavior ABehaviorOnLimit = TExceptionBehavior::ebTerminate,
                              std::int32_t AWindowSeconds = 60);
    static void ClearRetryHistory();
    static void SetOnBeforeHandle(TExceptionCallback ACallback);
    static void SetOnAfterHandle(TExceptionCallback ACallback);
    static void SetExceptionFilter(TExceptionFilter AFilter);
    // The dialog seam; an empty function restores the message box.
    static void SetDialog(TIstisnaDiyalogu ADiyalog);

    // Logs E as the handling does (severity and the action it would take), counts it; nothing else.
    static void LogUnhandled(const QString& ASource, const TYakalananIstisna& E);
    // The fatal line and a crash file "Fatal Error in <source>: <message>".
    static void LogFatal(const QString& ASource, const QString& AMessage);

    static std::int32_t GetExceptionCount();
    static QDateTime GetLastExceptionTime();
    // "<Documents>/NuvraM/crash_logs".
    static QString GetCrashLogPath();
    static QList<TExceptionInfo> GetExceptionHistory();

    // Raise on purpose, to try the policy: a plain error, or one of the given severity.
    [[noreturn]] static void TestCrash();
    [[noreturn]] static void TestException(TExceptionSeverity ASeverity);
};

// The dialog's text for an exception of ASeverity.
QString IstisnaDiyaloguMetni(TExceptionSeverity ASeverity, const QString& AClassName,
                             const QString& AMessage);

} // namespace nuvra
