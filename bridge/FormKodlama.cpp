/*
 * Encodes and decodes form text byte by byte between two UTF-8 conversions. A literal + is written
 * as %2B, so decoding does not turn it into a space.
 */
#include "bridge/FormKodlama.h"

#include "base/HexDeger.h"
#include "base/Utf8.h"

#include <string>

namespace nuvra {

namespace {

bool AcikKalir(unsigned char AB) {
    return (AB >= 'A' && AB <= 'Z') || (AB >= 'a' && AB <= 'z') || (AB >= '0' && AB <= '9') || AB == '-' ||
           AB == '.' || AB == '_' || AB == '~' || AB == '*';
}

} // namespace

QString FormKodla(const QString& AMetin) {
    static constexpr char rakamlar[] = "0123456789ABCDEF";
    const std::string baytlar = Utf8(AMetin);
    std::string sonuc;
    sonuc.reserve(baytlar.size() * 3);
    for (const char c : baytlar) {
        // Unsigned, because a byte above 0x7F can be negative as char, and b >> 4 would then index
        // outside rakamlar. 0xC3 gives C and 3, so "ü" becomes %C3%BC.
        const auto b = static_cast<unsigned char>(c);
        if (AcikKalir(b)) {
            sonuc += c;
        } else if (b == ' ') {
            sonuc += '+';
        } else {
            sonuc += '%';
            sonuc += rakamlar[b >> 4];
            sonuc += rakamlar[b & 0xF];
        }
    }
    return Utf8Metin(sonuc);
}

QString FormCoz(const QString& AMetin) {
    // Work on bytes so that the escapes of one multi-byte character join into one UTF-8 sequence before
    // decoding.
    const std::string girdi = Utf8(AMetin);
    std::string baytlar;
    baytlar.reserve(girdi.size());
    for (size_t i = 0; i < girdi.size(); ++i) {
        const char c = girdi[i];
        if (c == '+') {
            baytlar += ' ';
            continue;
        }
        if (c == '%' && i + 2 < girdi.size()) {
            const int yuksek = HexDeger(girdi[i + 1]);
            const int alcak = HexDeger(girdi[i + 2]);
            if (yuksek >= 0 && alcak >= 0) {
                baytlar += static_cast<char>(yuksek * 16 + alcak);
                i += 2;
                continue;
            }
        }
        // A % without two hex digits is copied alone and the next character is read afresh: "%%41"
        // becomes "%A".
        baytlar += c;
    }
    return Utf8Metin(baytlar);
}

} // namespace nuvra
