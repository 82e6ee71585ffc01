/*
 * Turns a thrown object into a class name, a message and a severity by throwing it again and
 * looking at what the catch clauses receive.
 */
#include "app/IstisnaSiniflari.h"

#include "base/HataKorumasi.h"
#include "base/Utf8.h"

#include <cstdlib>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <new>
#include <typeinfo>

namespace nuvra {

EIstisna::EIstisna(const QString& AMesaj) : std::runtime_error(Utf8(AMesaj)) {}

namespace {

QString TurAdi(const std::type_info* ATur) {
    if (!ATur)
        return QStringLiteral("Unknown");
    int durum = 0;
    char* acik = abi::__cxa_demangle(ATur->name(), nullptr, nullptr, &durum);
    QString ad = durum == 0 && acik ? QString::fromLatin1(acik) : QString::fromLatin1(ATur->name());
    // The demangled name is allocated with malloc and belongs to the caller; free accepts the null
    // of a failed call.
    std::free(acik);
    if (ad.startsWith(QStringLiteral("nuvra::")))
        ad.remove(0, 7);
    return ad;
}

TExceptionSeverity Ciddiyet(const std::exception& AHata) {
    using enum TExceptionSeverity;
    // Pointer casts give null on a mismatch instead of throwing, and they match subclasses too.
    if (dynamic_cast<const EAccessViolation*>(&AHata) || dynamic_cast<const std::bad_alloc*>(&AHata))
        return esFatal;
    if (dynamic_cast<const EInvalidPointer*>(&AHata) || dynamic_cast<const std::bad_weak_ptr*>(&AHata) ||
        dynamic_cast<const std::bad_function_call*>(&AHata))
        return esCritical;
    if (dynamic_cast<const EAbort*>(&AHata))
        return esWarning;
    // Invalid casts, conversion errors and everything else are errors alike.
    return esError;
}

} // namespace

TYakalananIstisna TYakalananIstisna::Sinifla(std::exception_ptr AHata) {
    TYakalananIstisna e;
    e.Nesne = AHata;
    // Rethrowing a null pointer is undefined, so this case returns early and keeps the default
    // severity, esError.
    if (!AHata) {
        e.ExceptionClass = QStringLiteral("Unknown");
        return e;
    }
    try {
        std::rethrow_exception(AHata);
    } catch (const std::exception& h) {
        e.ExceptionClass = TurAdi(&typeid(h));
        e.Message = HataMetni(h);
        e.Severity = Ciddiyet(h);
    } catch (...) {
        // The type is available only while the exception is being handled, so it has to be read
        // inside this block.
        e.ExceptionClass = TurAdi(abi::__cxa_current_exception_type());
        e.Message = BilinmeyenHataMetni();
        e.Severity = TExceptionSeverity::esCritical;
    }
    return e;
}

} // namespace nuvra
