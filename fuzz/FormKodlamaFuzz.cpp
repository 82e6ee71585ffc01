// Form encoding of bridge command texts: decoding never fails, and encoding is its exact inverse.
#include "bridge/FormKodlama.h"
#include "FuzzOrtak.h"

using namespace nuvra;
using namespace nuvra::fuzz;

namespace {

bool YalnizKodlanmisKarakterler(const QString& AMetin) {
    for (const QChar c : AMetin) {
        const char16_t k = c.unicode();
        const bool acik = (k >= u'A' && k <= u'Z') || (k >= u'a' && k <= u'z') || (k >= u'0' && k <= u'9') ||
                          k == u'-' || k == u'.' || k == u'_' || k == u'~' || k == u'*' || k == u'+' ||
                          k == u'%';
        if (!acik)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AVeri, size_t ABoyut) {
    return Koru([&] {
        const QString girdi = Metin(AVeri, ABoyut);

        const QString kodlu = FormKodla(girdi);
        Gerekli(YalnizKodlanmisKarakterler(kodlu), "FormKodla yalniz A-Z a-z 0-9 -._~*+% yazar", kodlu);
        Gerekli(FormCoz(kodlu) == girdi, "FormCoz(FormKodla(x)) == x", girdi);

        // Any text decodes; what it decodes to survives another round trip unchanged.
        const QString cozulen = FormCoz(girdi);
        Gerekli(FormCoz(FormKodla(cozulen)) == cozulen, "cozulen metin de gidip donmeli", girdi);
        // Decoding never makes text longer (in UTF-16 units): an escape or "+" gives at most its own length.
        Gerekli(cozulen.size() <= girdi.size(), "FormCoz metni uzatmaz", girdi);
    });
}
