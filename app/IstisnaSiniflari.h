#pragma once
// The exception classes of the exception policy and how a C++ exception maps onto them. The policy knows
// an exception by its class name, its message and its severity; this file decides all three from the
// thrown object.
//
// Classes and severities, first match (a class includes its subclasses):
//
// | class of the policy | C++ types                                              | severity |
// |---------------------|--------------------------------------------------------|----------|
// | access violation    | EAccessViolation (a memory fault raised as an exception)| fatal    |
// | out of memory       | std::bad_alloc (with std::bad_array_new_length)        | fatal    |
// | stack overflow      | none: on this platform the process diagnostics write it and the process ends by its
// signal | fatal | | invalid pointer     | EInvalidPointer, std::bad_weak_ptr, std::bad_function_call |
// critical | | external exception  | any thrown object that is no std::exception (a foreign or plain value)
// | critical | | invalid cast        | std::bad_cast (with std::bad_any_cast), std::bad_variant_access |
// error | | conversion error    | EConvertError, std::invalid_argument, a JSON reading error | error | |
// abort               | EAbort (a deliberate, silent stop of a step)           | warning  | | anything else
// | every other std::exception                              | error    |
//
// The class name is the dynamic C++ type without the program's own namespace ("EAccessViolation",
// "std::bad_alloc"); for an object that is no std::exception, its type ("int").
//
// Thread rules: none of their own.

#include <QString>

#include <exception>
#include <stdexcept>
#include <string>

namespace nuvra {

enum class TExceptionSeverity { esWarning, esError, esCritical, esFatal };

// The program's own exceptions: a message as UTF-8 text.
class EIstisna : public std::runtime_error {
public:
    explicit EIstisna(const QString& AMesaj);
};
class EAbort : public EIstisna {
    using EIstisna::EIstisna;
};
class EConvertError : public EIstisna {
    using EIstisna::EIstisna;
};
class EInvalidPointer : public EIstisna {
    using EIstisna::EIstisna;
};
class EAccessViolation : public EIstisna {
    using EIstisna::EIstisna;
};

// One caught exception as the policy sees it ("E" of its operations). Nesne is the thrown object, for a
// callback that wants to look at it (std::rethrow_exception).
struct TYakalananIstisna {
    QString ExceptionClass;
    QString Message;
    TExceptionSeverity Severity = TExceptionSeverity::esError;
    std::exception_ptr Nesne;

    // Classifies AHata; a null pointer gives an "Unknown" error.
    static TYakalananIstisna Sinifla(std::exception_ptr AHata);
    // Inside a catch block: the exception being handled.
    static TYakalananIstisna Simdiki() { return Sinifla(std::current_exception()); }
};

} // namespace nuvra
