// The JWT reader: any token is judged without throwing, the judgement follows the clock one way only, and
// a token built with a known "exp" is judged by it.
#include "app/uMatrixLogger.h"
#include "FuzzOrtak.h"
#include "session/JwtOmru.h"

#include <QByteArray>

#include <fuzzer/FuzzedDataProvider.h>

using namespace nuvra;
using namespace nuvra::fuzz;

namespace {

QString Base64Url(const QByteArray& A) {
    return QString::fromLatin1(A.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The clock-skew warning would write a log file beside the fuzzer for every such token.
    TMatrixLogger::Finalize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AVeri, size_t ABoyut) {
    return Koru([&] {
        FuzzedDataProvider veri(AVeri, ABoyut);
        // The machine's clock and the margin as callers pass them: a real time, a margin of minutes.
        const std::int64_t simdi = veri.ConsumeIntegralInRange<std::int64_t>(0, std::int64_t{1} << 40);
        const std::int64_t pay = veri.ConsumeIntegralInRange<std::int64_t>(0, 86400);
        const std::int64_t sonra = simdi + veri.ConsumeIntegralInRange<std::int64_t>(0, 1'000'000'000);
        const std::int64_t exp = veri.ConsumeIntegral<std::int64_t>();
        const std::string govde = veri.ConsumeRandomLengthString(300);
        const QString token = Kalan(veri);

        // Any token: once run out, it stays run out.
        if (JwtSuresiDoldu(token, pay, simdi))
            Gerekli(JwtSuresiDoldu(token, pay, sonra), "suresi dolan token sonra da dolmus", token);
        if (token.trimmed().isEmpty())
            Gerekli(JwtSuresiDoldu(token, pay, simdi), "bos token dolmus sayilir", token);
        if (!token.contains(u'.') && !token.trimmed().isEmpty())
            Gerekli(!JwtSuresiDoldu(token, pay, simdi), "JWT olmayan token yargilanmaz", token);

        // A token with any body: a payload the fuzzer writes.
        const QString govdeli = Base64Url("{\"alg\":\"none\"}") + QLatin1Char('.') +
                                Base64Url(QByteArray::fromStdString(govde)) + QStringLiteral(".imza");
        if (JwtSuresiDoldu(govdeli, pay, simdi))
            Gerekli(JwtSuresiDoldu(govdeli, pay, sonra), "suresi dolan govdeli token sonra da dolmus",
                    govdeli);

        // A token with a known "exp" and no "iat" is judged by its "exp" alone.
        const QString bilinen =
            Base64Url("{\"alg\":\"HS256\"}") + QLatin1Char('.') +
            Base64Url(QByteArray("{\"sub\":\"ali\",\"exp\":") + QByteArray::number(exp) + '}') +
            QStringLiteral(".imza");
        Gerekli(JwtSuresiDoldu(bilinen, pay, simdi) == (simdi + pay >= exp), "exp'e gore karar", bilinen);
    });
}
